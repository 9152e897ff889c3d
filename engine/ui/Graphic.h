#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Texture.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Lets a component veto the UI raycaster's hit on its object (for example to let touches through).
class RaycastFilter {
public:
    virtual ~RaycastFilter() = default;
    virtual bool IsRaycastLocationValid(glm::vec2 point) const = 0;
};

// A drawn UI element: colour, raycast target flag and an opacity cross-fade.
class Graphic : public Component {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    // Fades the drawn opacity (a multiplier on the colour's alpha) to `alpha` over `duration` seconds.
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    float drawnAlpha() const { return fadeAlpha_; }
    void SetDrawnAlpha(float alpha) { fadeAlpha_ = fadeTarget_ = alpha; }

    RectTransform* rectTransform() const { return gameObject().GetComponent<RectTransform>(); }
    Rect WorldRect() const;
    // Under the point, and no filter on the object objects to it.
    bool Raycast(glm::vec2 point) const;

protected:
    void OnUpdate() override;

private:
    float fadeAlpha_ = 1.0f;
    float fadeFrom_ = 1.0f;
    float fadeTarget_ = 1.0f;
    float fadeDuration_ = 0.0f;
    float fadeElapsed_ = 0.0f;
    bool fadeUnscaled_ = false;
};

class Image final : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    Image() = default;
    explicit Image(glm::vec4 c, TextureRef s = nullptr) : sprite(std::move(s)) { color = c; }

    TextureRef sprite;  // none: a plain coloured rectangle
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

private:
    float fillAmount_ = 1.0f;
};

class Text final : public Graphic {
public:
    enum class Align { Left, Center, Right };

    Text() = default;
    explicit Text(std::string t, float size = 28.0f, Align a = Align::Center) : fontSize(size), align(a) {
        text_ = std::move(t);
    }

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    float fontSize = 28.0f;
    Align align = Align::Center;
    bool bold = false;
    bool wrap = false;  // break lines between words to fit the rectangle's width

private:
    std::string text_;
};

}  // namespace engine
