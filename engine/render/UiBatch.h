#pragma once
#include <string>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Texture.h"

namespace engine {

class Font;

// 2D drawing in canvas units (the 1280 x 720 reference widened or heightened to the window's shape,
// origin top left, y down), in the order the commands were added. The renderer draws it on top of every
// camera.
struct UiQuad {
    enum class Fill { None, Horizontal, Vertical, Radial360 };

    glm::vec4 rect{0.0f};  // x, y, width, height
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
    glm::vec4 color{1.0f};
    TextureRef texture;      // none draws the colour alone
    glm::mat3 matrix{1.0f};  // applied to the corners (the GUI's rotations about pivots)
    Fill fill = Fill::None;
    float fillAmount = 1.0f;
    bool fillFromEnd = false;  // right, top, or counter-clockwise for the radial fill
};

struct UiText {
    enum class Align {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    std::string text;
    glm::vec4 rect{0.0f};
    float fontSize = 24.0f;  // canvas units
    glm::vec4 color{1.0f};
    Align align = Align::UpperLeft;
    bool bold = false;
    Font* font = nullptr;  // the renderer's default (or bold) font when none
    bool wrap = false;     // break lines between words to fit the rectangle's width
};

class UiBatch {
public:
    using Command = std::variant<UiQuad, UiText>;

    void Add(UiQuad quad) { commands_.emplace_back(std::move(quad)); }
    void Add(UiText text) { commands_.emplace_back(std::move(text)); }
    void Rect(glm::vec4 rect, glm::vec4 color) {
        UiQuad quad;
        quad.rect = rect;
        quad.color = color;
        Add(std::move(quad));
    }
    void Text(std::string text, glm::vec4 rect, float fontSize, glm::vec4 color,
              UiText::Align align = UiText::Align::UpperLeft) {
        Add(UiText{std::move(text), rect, fontSize, color, align, false, nullptr});
    }
    const std::vector<Command>& commands() const { return commands_; }
    void Clear() { commands_.clear(); }

private:
    std::vector<Command> commands_;
};

}  // namespace engine
