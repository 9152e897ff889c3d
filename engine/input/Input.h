#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"

namespace engine {

// clang-format off
enum class Key : std::uint8_t {
    Unknown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Space, Escape, Enter, Tab, Left, Right, Up, Down,
    LeftShift, LeftCtrl, Backquote, Backspace, Delete, Home, End, F1,
    // Added later: new keys go at the end, since settings store a key by its number.
    LeftAlt, Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Apostrophe, Comma, Period, Slash,
    Insert, PageUp, PageDown, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};
// clang-format on

// Key of a name as the console writes it ("A".."Z", "0".."9", "Space", "Escape", "Shift", ...); Unknown
// otherwise.
Key KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

// The player's inputs, by what they were last seen using: the keyboard (with the mouse), a gamepad or
// the touch screen.
enum class InputDevice : std::uint8_t { Keyboard, Gamepad, Touch };
// "keyboard", "gamepad" or "touch".
std::string_view DeviceName(InputDevice device);

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

// A touch in reference-canvas coordinates (1280 x 720, origin top left, y down).
struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

enum class MouseButton : std::uint8_t { Left, Right, Middle, Count };
enum class GamepadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };
// clang-format off
enum class GamepadButton : std::uint8_t {
    A, B, X, Y, LeftShoulder, RightShoulder, Back, Start, LeftStick, RightStick, DpadUp, DpadDown, DpadLeft,
    DpadRight, Count
};
// clang-format on

// Button names as the console and the settings write them: "A", "B", "X", "Y", "LB", "RB", "Back",
// "Start", "LS", "RS", "Up", "Down", "Left", "Right"; Count for anything else.
GamepadButton GamepadButtonFromName(std::string_view name);
std::string_view GamepadButtonName(GamepadButton button);

// A gamepad that code drives in place of a player: the console's gamepad commands and tests. The
// engine's own feeds the input queue; a windowed run plugs in one the platform sees as a device.
class VirtualGamepad {
public:
    virtual ~VirtualGamepad() = default;
    virtual void SetButton(GamepadButton button, bool down) = 0;
    virtual void SetAxis(GamepadAxis axis, float value) = 0;
};

// What one frame's input reads as: keys, touches, mouse, typed text and gamepad.
class InputState {
public:
    bool GetKey(Key key) const { return held_[Index(key)]; }
    bool GetKeyDown(Key key) const { return down_[Index(key)]; }
    bool GetKeyUp(Key key) const { return up_[Index(key)]; }
    bool anyKeyDown() const;

    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
    const std::vector<Touch>& touches() const { return touches_; }

    glm::vec2 mousePosition() const { return mousePosition_; }
    glm::vec2 mouseDelta() const { return mouseDelta_; }
    bool GetMouseButton(MouseButton b) const { return mouseHeld_[Index(b)]; }
    bool GetMouseButtonDown(MouseButton b) const { return mouseDown_[Index(b)]; }
    bool GetMouseButtonUp(MouseButton b) const { return mouseUp_[Index(b)]; }
    float mouseWheel() const { return wheel_; }
    const std::string& textInput() const { return text_; }

    float GetAxis(GamepadAxis axis) const { return axes_[Index(axis)]; }
    bool GetButton(GamepadButton b) const { return padHeld_[Index(b)]; }
    bool GetButtonDown(GamepadButton b) const { return padDown_[Index(b)]; }

private:
    friend class Input;
    template <typename E>
    static size_t Index(E e) {
        return static_cast<size_t>(e);
    }

    std::array<bool, static_cast<size_t>(Key::Count)> held_{}, down_{}, up_{};
    std::vector<Touch> touches_;
    glm::vec2 mousePosition_{0.0f}, mouseDelta_{0.0f};
    std::array<bool, static_cast<size_t>(MouseButton::Count)> mouseHeld_{}, mouseDown_{}, mouseUp_{};
    float wheel_ = 0.0f;
    std::string text_;
    std::array<float, static_cast<size_t>(GamepadAxis::Count)> axes_{};
    std::array<bool, static_cast<size_t>(GamepadButton::Count)> padHeld_{}, padDown_{};
};

// The input state of the current frame. The platform and the console queue events between frames;
// they take effect when the next frame begins. Its queries are what the game reads; `raw()` is the
// same frame before any block.
class Input : public Subsystem, public InputState {
public:
    void QueueKey(Key key, bool down);
    void QueueTouch(int fingerId, glm::vec2 position, TouchPhase phase);
    // A touch that begins in the next frame and ends in the frame after.
    void QueueTap(glm::vec2 position);
    void QueueMouseMove(glm::vec2 position, glm::vec2 delta);
    void QueueMouseButton(MouseButton button, bool down);
    void QueueWheel(float steps);
    void QueueText(std::string text);
    void QueueGamepadAxis(GamepadAxis axis, float value);
    void QueueGamepadButton(GamepadButton button, bool down);
    // The mouse as the platform reports it: with the cursor free (no relative mode) its left button is
    // also a touch, so the UI receives clicks as taps; that touch does not count as using a touch screen.
    void QueuePointerMove(glm::vec2 position, glm::vec2 delta);
    void QueuePointerButton(MouseButton button, bool down, glm::vec2 position);

    // The input the player used last (a key, a mouse button or motion, a gamepad button or a stick
    // pushed past a third of its travel, a finger). Before anything is seen it is touch, as on a phone:
    // on-screen controls show until a key, the mouse or a pad is used.
    InputDevice device() const { return device_; }

    // The gamepad the console drives: the one plugged in with UseVirtualGamepad, else one that queues
    // its changes here like a real pad's events.
    VirtualGamepad& virtualGamepad();
    void UseVirtualGamepad(std::unique_ptr<VirtualGamepad> pad) { virtualPad_ = std::move(pad); }

    // Asked at the start of every frame: while it holds, the game reads no input at all (something
    // covers the screen). Events still arrive, so the state is right when it lifts; keys, buttons,
    // touches and sticks held under the block stay hidden until they are released.
    void BlockWhile(std::function<bool()> blocked) { blocker_ = std::move(blocked); }
    bool blocked() const { return blocked_; }
    // This frame's input for the parts that work over whatever blocks the game (the overlays' tap
    // filters, the console).
    const InputState& raw() const { return raw_; }

    // Forgets held keys and touches, as after a focus loss.
    void ReleaseAll();
    // Takes this frame's keys from the game (something else, the console, reads them raw): a key held
    // or pressed now stays hidden from the game until it is released.
    void HideKeysUntilReleased();

    // Relative mouse mode, as the game's controls ask for it: the cursor hidden and its motion turning
    // the view (a running mission), or free to point at the UI. The platform applies it when the next
    // frame begins; a headless run has no cursor.
    void SetRelativeMouse(bool on);
    bool relativeMouseWanted() const { return relativeMouse_; }

    void BeginFrame(Engine&) override;
    // Whether any event reached this frame (a key, button, touch, mouse or stick moved, text typed),
    // blocked or not: the frame pacer wakes a resting screen for it.
    bool tookEvents() const { return tookEvents_; }

private:
    struct Event {
        enum class Kind { Key, Touch, MouseMove, MouseButton, Wheel, Text, Axis, PadButton } kind = Kind::Key;
        int code = 0;
        bool down = false;
        bool pointer = false;  // a mouse event that may also be a touch (see QueuePointerButton)
        glm::vec2 a{0.0f}, b{0.0f};
        float value = 0.0f;
        std::string text;
        TouchPhase phase = TouchPhase::Began;
    };
    static Event Make(Event::Kind kind, int code = 0, bool down = false) {
        Event e;
        e.kind = kind;
        e.code = code;
        e.down = down;
        return e;
    }
    static Event TouchEvent(int fingerId, glm::vec2 position, TouchPhase phase);
    void ApplyFrameEvents(std::vector<Event> events);
    bool ReleasesAPressOfThisFrame(const Event& e) const;
    void Apply(const Event& e);
    void ApplyPointerTouch(const Event& e);
    void NoteDevice(const Event& e);
    // Makes what the game reads from the raw state.
    void Publish();

    std::vector<Event> queued_;
    std::vector<Event> nextFrame_;  // the ends of taps
    InputState raw_;
    std::function<bool()> blocker_;
    bool blocked_ = false;
    bool tookEvents_ = false;
    bool relativeMouse_ = false;
    bool mouseTouching_ = false;  // the free cursor's left button is down as a touch
    InputDevice device_ = InputDevice::Touch;
    std::unique_ptr<VirtualGamepad> virtualPad_;
    std::unique_ptr<VirtualGamepad> queuedPad_;
    // Presses that began while blocked, hidden until released.
    std::array<bool, static_cast<size_t>(Key::Count)> hiddenKeys_{};
    std::array<bool, static_cast<size_t>(MouseButton::Count)> hiddenMouse_{};
    std::array<bool, static_cast<size_t>(GamepadButton::Count)> hiddenPad_{};
    std::array<bool, static_cast<size_t>(GamepadAxis::Count)> hiddenAxes_{};  // until the stick is centred
    std::vector<int> hiddenFingers_;
};

// The current engine's input; every engine made by the runners has one.
Input& GetInput();

}  // namespace engine
