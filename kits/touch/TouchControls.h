#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "kits/touch/TouchButton.h"
#include "kits/touch/TouchStick.h"

namespace touch {

// The virtual controls of one frame: the keyboard and mouse, a gamepad and the on-screen sticks and
// buttons of the active scene all drive the same moves, looks and actions. Add it after the input
// and the UI event system, so it sees this frame's touches.
//
// Keys: WASD move, mouse look, left button fire, right button zoom, R reload, Q grenade, E pick up,
// Shift run, Ctrl crouch, Space jump, 0-9 and the wheel switch weapons, Escape pause.
// The mouse looks and fires only while the game holds it: a click on the game view (not on a widget)
// takes it, Escape or a frozen game (time scale 0, a panel up) lets it go. With the mouse free, the
// platform hands its clicks to the UI as touches, so it presses the on-screen controls like a finger.
// Gamepad: left stick move, right stick look, right trigger fire, left trigger zoom, X reload,
// left shoulder grenade, B pick up, left stick press run, right shoulder crouch, A jump, Y switch,
// Start pause.
class TouchControls final : public engine::Subsystem {
public:
    float lookSensitivity = 1.0f;  // multiplies every look source
    float mouseDegreesPerPixel = 0.15f;
    float padDegreesPerSecond = 140.0f;
    float touchDegreesPerUnit = 0.25f;
    bool captureMouse = true;  // off: the mouse stays free and never looks or fires

    bool mouseCaptured() const { return captured_; }
    void ReleaseMouse(engine::Engine& engine);

    // x strafes right, y walks forward; length at most 1.
    glm::vec2 move() const { return move_; }
    // Degrees to turn this frame: x to the right, y up.
    glm::vec2 look() const { return look_; }
    bool Held(Control c) const { return held_[Index(c)]; }
    bool Pressed(Control c) const { return pressed_[Index(c)]; }
    // The weapon slot a number key asked for this frame, or -1.
    int slotRequested() const { return slotRequested_; }
    // +1 or -1 when the wheel (or the switch button) asks for the next or previous weapon, else 0.
    int weaponStep() const { return weaponStep_; }

    void BeginFrame(engine::Engine& engine) override;
    void SceneUnloading(engine::Engine&, engine::Scene&) override;

    // The on-screen controls that are switched on, kept from when they are enabled to when they are
    // disabled (the buttons and sticks call these), so no frame looks for them.
    void Join(TouchButton& button);
    void Leave(TouchButton& button);
    void Join(TouchStick& stick);
    void Leave(TouchStick& stick);

private:
    static size_t Index(Control c) { return static_cast<size_t>(c); }
    using Flags = std::array<bool, static_cast<size_t>(Control::Count)>;
    void ReadScreenControls(Flags& held, Flags& tapped);
    void UpdateMouseCapture(engine::Engine& engine);
    void ClickPause(engine::Engine& engine);

    glm::vec2 move_{0.0f}, look_{0.0f};
    std::array<bool, static_cast<size_t>(Control::Count)> held_{}, pressed_{}, wasHeld_{};
    int slotRequested_ = -1;
    int weaponStep_ = 0;
    bool captured_ = false;
    std::vector<engine::Handle<TouchButton>> buttons_;
    std::vector<engine::Handle<TouchStick>> sticks_;
};

// The current engine's controls, or nullptr when the kit is not installed.
TouchControls* FindControls();

}  // namespace touch
