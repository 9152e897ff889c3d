#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/Input.h"
#include "kits/touch/Action.h"

namespace touch {

// "forward", "fire", "autofire", ...: the action's name in settings keys.
std::string_view ActionName(Action action);
// "Move forward", "Fire", "Auto fire", ...: as the settings screen shows it.
std::string_view ActionTitle(Action action);

// One input an action is bound to: a key or a mouse button (the keyboard's side), a gamepad button or
// trigger (the gamepad's side), or nothing.
struct Binding {
    enum class Source : std::uint8_t { None, Key, Mouse, PadButton, Trigger };
    Source source = Source::None;
    std::uint8_t code = 0;  // the Key, MouseButton, GamepadButton, or 0 left / 1 right trigger

    static Binding Of(engine::Key key) { return {Source::Key, static_cast<std::uint8_t>(key)}; }
    static Binding Of(engine::MouseButton b) { return {Source::Mouse, static_cast<std::uint8_t>(b)}; }
    static Binding Of(engine::GamepadButton b) { return {Source::PadButton, static_cast<std::uint8_t>(b)}; }
    static Binding Trigger(bool right) { return {Source::Trigger, static_cast<std::uint8_t>(right ? 1 : 0)}; }

    bool none() const { return source == Source::None; }
    bool onGamepad() const { return source == Source::PadButton || source == Source::Trigger; }
    bool onMouse() const { return source == Source::Mouse; }
    // Down this frame (a trigger past half its travel).
    bool Held(const engine::InputState& input) const;
    // Went down in this frame.
    bool Pressed(const engine::InputState& input) const;
    // "W", "Shift", "Left mouse", "RT", "D-pad up", or "unbound".
    std::string Name() const;

    // How the settings store keeps it: 0 for nothing, else a number that says source and code.
    int Code() const;
    // Nothing for a number that names no input.
    static std::optional<Binding> FromCode(int code);

    friend bool operator==(const Binding&, const Binding&) = default;
};

// The first key, mouse or gamepad button pressed in this frame, on the keyboard's side or the pad's.
std::optional<Binding> PressedNow(const engine::InputState& input, bool gamepad);

// What every action is bound to, on the keyboard and on the gamepad. Escape and Start always pause
// as well (and lead out of menus), and the backquote opens the console: no action takes them.
class Bindings {
public:
    static Bindings Defaults();

    const Binding& keyboard(Action a) const { return keyboard_[Index(a)]; }
    const Binding& gamepad(Action a) const { return gamepad_[Index(a)]; }
    const Binding& Of(Action a, bool onGamepad) const { return onGamepad ? gamepad(a) : keyboard(a); }

    // Binds `action` to `input` on its side, unless the input is kept or taken by another action:
    // then nothing changes and the reason is returned ("Q is already bound to Grenade").
    std::optional<std::string> Bind(Action action, Binding input);
    // Binds without the checks Bind makes (what a store held, checked as a whole by its reader).
    void Set(Action action, bool onGamepad, Binding input) {
        (onGamepad ? gamepad_ : keyboard_)[Index(action)] = input;
    }
    // The action already bound to this input, if any.
    std::optional<Action> BoundTo(Binding input) const;
    // Puts one side back to its defaults.
    void ResetKeyboard();
    void ResetGamepad();

    friend bool operator==(const Bindings&, const Bindings&) = default;

private:
    static size_t Index(Action a) { return static_cast<size_t>(a); }
    std::array<Binding, kActionCount> keyboard_{};
    std::array<Binding, kActionCount> gamepad_{};
};

// Why an input can't be bound at all, or nothing when it can.
std::optional<std::string> KeptInput(Binding input);

}  // namespace touch
