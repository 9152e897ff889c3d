#include "kits/touch/TouchControls.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/ui/UiEventSystem.h"
#include "kits/touch/TouchStick.h"

namespace touch {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Key;
using engine::MouseButton;

TouchControls* FindControls() {
    return engine::Engine::HasCurrent() ? engine::Engine::Current().Find<TouchControls>() : nullptr;
}

void TouchControls::BeginFrame(engine::Engine& engine) {
    auto* input = engine.Find<engine::Input>();
    std::array<bool, static_cast<size_t>(Control::Count)> held{}, tapped{};
    move_ = look_ = glm::vec2(0.0f);
    slotRequested_ = -1;
    weaponStep_ = 0;

    if (input) {
        // The click that takes the mouse does not fire.
        const bool wasCaptured = captured_;
        UpdateMouseCapture(engine);
        const bool mouseHeld = wasCaptured && captured_;
        const auto key = [&](Key k) { return input->GetKey(k); };
        move_.x += (key(Key::D) ? 1.0f : 0.0f) - (key(Key::A) ? 1.0f : 0.0f);
        move_.y += (key(Key::W) ? 1.0f : 0.0f) - (key(Key::S) ? 1.0f : 0.0f);
        move_.x += input->GetAxis(GamepadAxis::LeftX);
        move_.y -= input->GetAxis(GamepadAxis::LeftY);  // pads report forward as negative

        if (mouseHeld) {
            const glm::vec2 mouse = input->mouseDelta();
            look_ += glm::vec2(mouse.x, -mouse.y) * mouseDegreesPerPixel;
        }
        const glm::vec2 pad{input->GetAxis(GamepadAxis::RightX), -input->GetAxis(GamepadAxis::RightY)};
        look_ += pad * padDegreesPerSecond * engine.time.unscaledDeltaTime;

        const auto set = [&](Control c, bool on) { held[Index(c)] = held[Index(c)] || on; };
        set(Control::Fire, (mouseHeld && input->GetMouseButton(MouseButton::Left)) ||
                               input->GetAxis(GamepadAxis::TriggerRight) > 0.5f);
        set(Control::Zoom, (mouseHeld && input->GetMouseButton(MouseButton::Right)) ||
                               input->GetAxis(GamepadAxis::TriggerLeft) > 0.5f);
        set(Control::Reload, key(Key::R) || input->GetButton(GamepadButton::X));
        set(Control::Grenade, key(Key::Q) || input->GetButton(GamepadButton::LeftShoulder));
        set(Control::Pick, key(Key::E) || input->GetButton(GamepadButton::B));
        set(Control::Run, key(Key::LeftShift) || input->GetButton(GamepadButton::LeftStick));
        set(Control::Crouch, key(Key::LeftCtrl) || input->GetButton(GamepadButton::RightShoulder));
        set(Control::Jump, key(Key::Space) || input->GetButton(GamepadButton::A));
        set(Control::Switch, input->GetButton(GamepadButton::Y));
        set(Control::Pause, key(Key::Escape) || input->GetButton(GamepadButton::Start));

        for (int n = 0; n <= 9; ++n)
            if (input->GetKeyDown(static_cast<Key>(static_cast<int>(Key::Num0) + n))) slotRequested_ = n;
        if (input->mouseWheel() > 0.0f) weaponStep_ = 1;
        if (input->mouseWheel() < 0.0f) weaponStep_ = -1;
    }

    ReadScreenControls(held, tapped);
    if (glm::length(move_) > 1.0f) move_ = glm::normalize(move_);
    look_ *= lookSensitivity;

    for (size_t i = 0; i < held.size(); ++i) {
        pressed_[i] = (held[i] && !wasHeld_[i]) || tapped[i];
        wasHeld_[i] = held[i];
        held_[i] = held[i];
    }
    if (pressed_[Index(Control::Switch)] && weaponStep_ == 0) weaponStep_ = 1;
    if (pressed_[Index(Control::Pause)]) ClickPause(engine);
}

void TouchControls::ReadScreenControls(Flags& held, Flags& tapped) {
    for (auto& handle : buttons_) {
        TouchButton* button = handle.get();
        if (!button) continue;
        const size_t i = Index(button->control);
        held[i] = held[i] || button->held();
        if (button->TakePresses() > 0) tapped[i] = true;
    }
    for (auto& handle : sticks_) {
        TouchStick* stick = handle.get();
        if (!stick) continue;
        if (stick->kind == TouchStick::Kind::Move) {
            move_ += stick->value();
        } else {
            const glm::vec2 d = stick->TakeLookDelta();
            look_ += glm::vec2(d.x, -d.y) * touchDegreesPerUnit;
        }
    }
}

namespace {
template <typename T>
void JoinOnce(std::vector<engine::Handle<T>>& list, T& control) {
    if (std::find(list.begin(), list.end(), control.template HandleAs<T>()) == list.end())
        list.push_back(control.template HandleAs<T>());
}
template <typename T>
void LeaveList(std::vector<engine::Handle<T>>& list, T& control) {
    std::erase_if(list, [&control](const engine::Handle<T>& h) { return !h || h.get() == &control; });
}
}  // namespace

void TouchControls::Join(TouchButton& button) {
    JoinOnce(buttons_, button);
}
void TouchControls::Leave(TouchButton& button) {
    LeaveList(buttons_, button);
}
void TouchControls::Join(TouchStick& stick) {
    JoinOnce(sticks_, stick);
}
void TouchControls::Leave(TouchStick& stick) {
    LeaveList(sticks_, stick);
}

void TouchControls::UpdateMouseCapture(engine::Engine& engine) {
    auto& input = *engine.Find<engine::Input>();
    const bool frozen = engine.time.timeScale <= 0.0f;
    if (captured_ && (frozen || input.GetKeyDown(Key::Escape) || !captureMouse)) {
        ReleaseMouse(engine);
    } else if (!captured_ && captureMouse && !frozen && input.GetMouseButtonDown(MouseButton::Left) &&
               !engine::UiEventSystem::ControlAt(input.mousePosition())) {
        captured_ = true;
        input.SetRelativeMouse(true);
    }
}

void TouchControls::ReleaseMouse(engine::Engine& engine) {
    if (!captured_) return;
    captured_ = false;
    if (auto* input = engine.Find<engine::Input>()) input->SetRelativeMouse(false);
}

// Escape pauses through the scene's own pause button, and resumes through its resume button.
void TouchControls::ClickPause(engine::Engine& engine) {
    for (const char* name : {"Resume", "Pause"})
        if (auto* object = engine.Find(name))
            if (auto* button = object->GetComponent<engine::Button>(); button && button->Click()) return;
}

void TouchControls::SceneUnloading(engine::Engine& engine, engine::Scene&) {
    ReleaseMouse(engine);
}

}  // namespace touch
