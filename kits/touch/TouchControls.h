#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "kits/touch/Bindings.h"
#include "kits/touch/TouchButton.h"
#include "kits/touch/TouchStick.h"

namespace touch {

// When the on-screen sticks and buttons are drawn: while touch is the input in use, always or never.
enum class TouchShown : std::uint8_t { Automatic, Always, Never };

// How the player likes the controls; the game keeps them in its settings.
struct ControlSettings {
    float mouseSensitivity = 1.0f;  // times mouseDegreesPerPixel
    bool invertLook = false;        // mouse and right stick: pushing up looks down
    float padDeadZone = 0.2f;       // of a stick's travel, ignored around the middle
    float padSensitivity = 1.0f;    // times padDegreesPerSecond
    TouchShown touchShown = TouchShown::Automatic;
    Bindings bindings = Bindings::Defaults();
};

// The virtual controls of one frame: the keyboard and mouse, a gamepad and the on-screen sticks and
// buttons of the active scene all drive the same moves, looks and actions. Add it after the input
// and the UI event system, so it sees this frame's touches.
//
// Keys and buttons follow `settings.bindings` (by default: WASD move, left mouse button fire, right
// zoom, R reload, Q grenade, E pick up, Shift run, Ctrl crouch, Space jump, X switch, H health pack,
// F auto-fire, P pause; on a gamepad the right trigger fires, the left zooms, X reloads, LB throws,
// B picks up, the left stick's press runs, RB crouches, A jumps, Y switches, D-pad up heals, down
// auto-fires, Back pauses). The mouse looks, the left stick moves and the right stick looks; 0-9 and
// the wheel pick weapons; Escape and Start always pause.
// The mouse looks and fires only while the game holds it: a click in the game view (on nothing or on
// the look pad) takes it without firing; Escape or a frozen game (time scale 0, a panel up) lets it go,
// and play going on after that (Resume) takes it back, as Resume does after any pause. With the mouse
// free, its clicks touch the UI.
class TouchControls final : public engine::Subsystem {
public:
    float lookSensitivity = 1.0f;  // multiplies every look source
    float mouseDegreesPerPixel = 0.15f;
    float padDegreesPerSecond = 140.0f;
    float touchDegreesPerUnit = 0.25f;
    bool captureMouse = true;  // off: the mouse stays free and never looks or fires
    ControlSettings settings;
    // The scene's buttons that the pause, health and auto-fire actions press, by object name.
    std::string resumeButton = "Resume", pauseButton = "Pause", healthButton = "MoreHealthAdd",
                autoFireToggle = "AutoFire";

    bool mouseCaptured() const { return captured_; }
    void ReleaseMouse(engine::Engine& engine);

    // The game is being played: time runs and nothing but the look pad lies over the middle of the view
    // (no panel, no menu). Menus take the keys and the pad's buttons otherwise.
    bool InPlay(engine::Engine& engine) const;
    // A pause or resume button is on screen, so Escape and the pause action work it.
    bool PausesNow(engine::Engine& engine) const;
    // A point of the game view itself: no widget there, or only the look pad.
    static bool InGameView(glm::vec2 point);
    // Whether the on-screen controls are drawn and can be touched, by the setting and the input in use.
    bool touchShown() const;
    // While the game is played with the mouse free: a hint tells how to take it.
    bool mouseHintShown() const { return mouseHint_; }

    // x strafes right, y walks forward; length at most 1.
    glm::vec2 move() const { return move_; }
    // Degrees to turn this frame: x to the right, y up.
    glm::vec2 look() const { return look_; }
    bool Held(Control c) const { return held_[Index(c)]; }
    bool Pressed(Control c) const { return pressed_[Index(c)]; }
    // The same from the keys, the mouse and the gamepad only, without the on-screen controls.
    glm::vec2 moveByInput() const { return inputMove_; }
    glm::vec2 lookByInput() const { return inputLook_; }
    bool PressedByInput(Control c) const { return inputPressed_[Index(c)]; }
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
    void ReadDevices(engine::Engine& engine, const engine::InputState& input, Flags& held);
    void ReadScreenControls(Flags& held, Flags& tapped);
    void UpdateMouseCapture(engine::Engine& engine, engine::Input& input);
    void Capture(engine::Input& input);
    bool InPlayNow(engine::Engine& engine);
    void ClickPause(engine::Engine& engine);
    bool ResumeOnScreen(engine::Engine& engine) const;
    void ClickNamed(engine::Engine& engine, const std::string& name);

    glm::vec2 move_{0.0f}, look_{0.0f}, inputMove_{0.0f}, inputLook_{0.0f};
    Flags held_{}, pressed_{}, wasHeld_{}, inputPressed_{}, inputWasHeld_{};
    int slotRequested_ = -1;
    int weaponStep_ = 0;
    bool captured_ = false;
    // InPlay for this frame, looked up at its first use: it searches the widgets shown.
    std::optional<bool> inPlay_;
    bool mouseHint_ = false;
    // The click that took the mouse is held: it fires nothing until it is let go.
    bool swallowClick_ = false;
    // Let go by Escape in the last frame: if that paused the game, play going on takes the mouse back.
    bool releasedByEscape_ = false;
    bool takeBackOnResume_ = false;
    std::vector<engine::Handle<TouchButton>> buttons_;
    std::vector<engine::Handle<TouchStick>> sticks_;
};

// The current engine's controls, or nullptr when the kit is not installed.
TouchControls* FindControls();

}  // namespace touch
