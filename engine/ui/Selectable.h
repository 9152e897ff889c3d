#pragma once
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Texture.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A control the player can press. Its look follows its state: normal, pressed, disabled.
class Selectable : public Component {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    bool pressed() const { return pressed_; }

    Graphic* targetGraphic = nullptr;  // the image whose tint shows the state; the object's own by default
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.55f, 0.55f, 0.55f, 0.5f};
    glm::vec4 highlightedColor{1.3f, 1.3f, 1.3f, 1.0f};  // while it has the keyboard and gamepad focus
    glm::vec4 tint() const;

    // For the keyboard and the gamepad (UiFocus): the control a screen focuses first, the one that
    // goes back from it (Escape, B), and a key and a pad button that press it while the game is
    // played (when the keys are the game's and the focus rests).
    bool focusFirst = false;
    bool goesBack = false;
    Key hotkey = Key::Unknown;
    GamepadButton padHotkey = GamepadButton::Count;
    bool highlighted() const { return highlighted_; }
    void SetHighlighted(bool on) { highlighted_ = on; }

    // Called by the event system.
    virtual void PointerDown(glm::vec2) { pressed_ = true; }
    virtual void PointerDrag(glm::vec2) {}
    virtual void PointerUp(glm::vec2, bool over);
    // What a tap does (a click, a switch), when interactable and active in the hierarchy.
    void Submit();

protected:
    virtual void Activate() {}

private:
    bool interactable_ = true;
    bool pressed_ = false;
    bool highlighted_ = false;
};

class Button final : public Selectable {
public:
    void AddListener(std::function<void()> handler) { onClick_.push_back(std::move(handler)); }
    void RemoveAllListeners() { onClick_.clear(); }
    // Clicks as a tap would: only when interactable and active in the hierarchy. False otherwise.
    bool Click();

private:
    void Activate() override { Click(); }
    std::vector<std::function<void()>> onClick_;
};

class Toggle final : public Selectable {
public:
    GameObject* checkmark = nullptr;  // shown while on

    bool isOn() const { return isOn_; }
    // Setting the value from code raises the changed handlers when it changes, as a tap does.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void AddListener(std::function<void(bool)> handler) { onChanged_.push_back(std::move(handler)); }

private:
    void Activate() override { SetIsOn(!isOn_); }
    void OnCreate() override { SetIsOnWithoutNotify(isOn_); }
    bool isOn_ = false;
    std::vector<std::function<void(bool)>> onChanged_;
};

class Scrollbar final : public Selectable {
public:
    enum class Direction { BottomToTop, TopToBottom, LeftToRight };
    Direction direction = Direction::BottomToTop;
    float handleSize = 0.2f;  // fraction of the track

    float value() const { return value_; }
    void SetValue(float v);
    void AddListener(std::function<void(float)> handler) { onChanged_.push_back(std::move(handler)); }

    void PointerDown(glm::vec2 p) override;
    void PointerDrag(glm::vec2 p) override;

private:
    void SetFromPoint(glm::vec2 p);
    float value_ = 1.0f;
    std::vector<std::function<void(float)>> onChanged_;
};

}  // namespace engine
