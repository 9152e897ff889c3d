/*
 * Turns a small source-and-code pair into a live reading, a screen name or a stored number, and
 * keeps one such input per action for the keyboard's side and one for the gamepad's. The kActions
 * table, indexed by the action's enum value, supplies the names, the titles and the defaults that
 * the resets copy. PressedNow yields an input that Bind can take; Bind asks KeptInput, then
 * BoundTo, and writes only when both let it through. Code and FromCode mirror each other, so a
 * change to the number ranges has to be made in both.
 */
#include "kits/touch/Bindings.h"

#include <cctype>

namespace touch {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Key;
using engine::MouseButton;

namespace {

// One row per action, in the order of the Action enum, since lookups use the enum value as the row
// index. The static_assert below checks only the number of rows: two swapped rows would still
// compile and would swap names and defaults.
struct ActionInfo {
    std::string_view name;
    std::string_view title;
    Binding keyboard;
    Binding gamepad;
};

// clang-format off
const ActionInfo kActions[] = {
    {"forward",  "Move forward",  Binding::Of(Key::W),                 {}},
    {"back",     "Move back",     Binding::Of(Key::S),                 {}},
    {"left",     "Move left",     Binding::Of(Key::A),                 {}},
    {"right",    "Move right",    Binding::Of(Key::D),                 {}},
    {"fire",     "Fire",          Binding::Of(MouseButton::Left),      Binding::Trigger(true)},
    {"zoom",     "Zoom",          Binding::Of(MouseButton::Right),     Binding::Trigger(false)},
    {"reload",   "Reload",        Binding::Of(Key::R),                 Binding::Of(GamepadButton::X)},
    {"grenade",  "Grenade",       Binding::Of(Key::Q),                 Binding::Of(GamepadButton::LeftShoulder)},
    {"pick",     "Pick up",       Binding::Of(Key::E),                 Binding::Of(GamepadButton::B)},
    {"run",      "Run",           Binding::Of(Key::LeftShift),         Binding::Of(GamepadButton::LeftStick)},
    {"crouch",   "Crouch",        Binding::Of(Key::LeftCtrl),          Binding::Of(GamepadButton::RightShoulder)},
    {"jump",     "Jump",          Binding::Of(Key::Space),             Binding::Of(GamepadButton::A)},
    {"switch",   "Switch weapon", Binding::Of(Key::X),                 Binding::Of(GamepadButton::Y)},
    {"health",   "Health pack",   Binding::Of(Key::H),                 Binding::Of(GamepadButton::DpadUp)},
    {"autofire", "Auto fire",     Binding::Of(Key::F),                 Binding::Of(GamepadButton::DpadDown)},
    {"pause",    "Pause",         Binding::Of(Key::P),                 Binding::Of(GamepadButton::Back)},
};
// clang-format on
static_assert(std::size(kActions) == kActionCount);

// Store codes: keys from 1, mouse buttons from 1000, gamepad buttons from 2000, triggers from 3000.
constexpr int kMouseCodes = 1000, kPadCodes = 2000, kTriggerCodes = 3000;

// Indexed by the GamepadButton value, so the order here has to follow that enum.
constexpr std::string_view kPadNames[] = {"A",        "B",          "X",          "Y",          "LB",
                                          "RB",       "Back",       "Start",      "LS",         "RS",
                                          "D-pad up", "D-pad down", "D-pad left", "D-pad right"};

// How a key reads on screen where its console name is a word for a sign.
std::string KeyShown(Key key) {
    // Only signs need a case; other keys keep the engine's own name for them.
    switch (key) {
        case Key::Minus:
            return "-";
        case Key::Equals:
            return "=";
        case Key::LeftBracket:
            return "[";
        case Key::RightBracket:
            return "]";
        case Key::Backslash:
            return "\\";
        case Key::Semicolon:
            return ";";
        case Key::Apostrophe:
            return "'";
        case Key::Comma:
            return ",";
        case Key::Period:
            return ".";
        case Key::Slash:
            return "/";
        default:
            return std::string(engine::KeyName(key));
    }
}

}  // namespace

// The index is not checked: Action::Count is not an action and would read past the table.
std::string_view ActionName(Action action) {
    return kActions[static_cast<size_t>(action)].name;
}

std::string_view ActionTitle(Action action) {
    return kActions[static_cast<size_t>(action)].title;
}

// The code means something different for each source, so it is cast back to the enum that Of took
// it from. An empty binding is never held.
bool Binding::Held(const engine::InputState& input) const {
    switch (source) {
        case Source::Key:
            return input.GetKey(static_cast<Key>(code));
        case Source::Mouse:
            return input.GetMouseButton(static_cast<MouseButton>(code));
        case Source::PadButton:
            return input.GetButton(static_cast<GamepadButton>(code));
        case Source::Trigger:
            // A trigger is an axis, so half its travel serves as the point where it counts as
            // down; exactly 0.5 is still up.
            return input.GetAxis(code ? GamepadAxis::TriggerRight : GamepadAxis::TriggerLeft) > 0.5f;
        case Source::None:
            break;
    }
    return false;
}

bool Binding::Pressed(const engine::InputState& input) const {
    switch (source) {
        case Source::Key:
            return input.GetKeyDown(static_cast<Key>(code));
        case Source::Mouse:
            return input.GetMouseButtonDown(static_cast<MouseButton>(code));
        case Source::PadButton:
            return input.GetButtonDown(static_cast<GamepadButton>(code));
        // Only the current axis value is at hand for a trigger, so no press is reported here.
        // TouchControls finds the presses of triggers by comparing Held with the frame before.
        case Source::Trigger:
        case Source::None:
            break;
    }
    return false;
}

std::string Binding::Name() const {
    switch (source) {
        case Source::Key:
            return KeyShown(static_cast<Key>(code));
        case Source::Mouse:
            return code == static_cast<int>(MouseButton::Left)    ? "Left mouse"
                   : code == static_cast<int>(MouseButton::Right) ? "Right mouse"
                                                                  : "Middle mouse";
        case Source::PadButton:
            // A button code past the end of the name table reads as unbound instead of indexing
            // outside it.
            return code < std::size(kPadNames) ? std::string(kPadNames[code]) : "unbound";
        case Source::Trigger:
            return code ? "RT" : "LT";
        case Source::None:
            break;
    }
    return "unbound";
}

// The offsets keep the sources apart in one number: the right trigger, code 1, becomes 3000 + 1 =
// 3001. Keys go without an offset, and 0 is left to mean no binding.
int Binding::Code() const {
    switch (source) {
        case Source::Key:
            return code;
        case Source::Mouse:
            return kMouseCodes + code;
        case Source::PadButton:
            return kPadCodes + code;
        case Source::Trigger:
            return kTriggerCodes + code;
        case Source::None:
            break;
    }
    return 0;
}

std::optional<Binding> Binding::FromCode(int code) {
    // The range test has to come before the subtraction is narrowed to eight bits, or a large
    // number could wrap round to a valid code. For 3001 the trigger range matches and 3001 - 3000
    // gives 1, the right trigger; 3002 fits no range and gives nullopt.
    const auto in = [code](int from, int count) { return code >= from && code < from + count; };
    const auto at = [code](int from) { return static_cast<std::uint8_t>(code - from); };
    // A stored 0 is a valid, empty binding, unlike nullopt, which tells the caller that the number
    // is unusable.
    if (code == 0) return Binding{};
    // The count is one less than Key::Count because keys start at 1; the last number accepted is
    // Key::Count - 1.
    if (in(static_cast<int>(Key::A), static_cast<int>(Key::Count) - 1)) return Binding{Source::Key, at(0)};
    if (in(kMouseCodes, static_cast<int>(MouseButton::Count))) return Binding{Source::Mouse, at(kMouseCodes)};
    if (in(kPadCodes, static_cast<int>(GamepadButton::Count)))
        return Binding{Source::PadButton, at(kPadCodes)};
    if (in(kTriggerCodes, 2)) return Binding{Source::Trigger, at(kTriggerCodes)};
    return std::nullopt;
}

// Looks at one side only, so a rebinding for the pad ignores keys and the reverse. When several
// inputs go down in the same frame, the lowest enum value wins, and keys win over mouse buttons.
std::optional<Binding> PressedNow(const engine::InputState& input, bool gamepad) {
    if (gamepad) {
        for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
            if (input.GetButtonDown(static_cast<GamepadButton>(b)))
                return Binding::Of(static_cast<GamepadButton>(b));
        // Triggers come after the buttons and are judged by their level in this frame; with both
        // past half, the left one is returned.
        for (bool right : {false, true})
            if (input.GetAxis(right ? GamepadAxis::TriggerRight : GamepadAxis::TriggerLeft) > 0.5f)
                return Binding::Trigger(right);
        return std::nullopt;
    }
    for (int k = static_cast<int>(Key::A); k < static_cast<int>(Key::Count); ++k)
        if (input.GetKeyDown(static_cast<Key>(k))) return Binding::Of(static_cast<Key>(k));
    for (int b = 0; b < static_cast<int>(MouseButton::Count); ++b)
        if (input.GetMouseButtonDown(static_cast<MouseButton>(b)))
            return Binding::Of(static_cast<MouseButton>(b));
    return std::nullopt;
}

// Compares source and code together, so a pad button whose code happens to equal Escape's is not
// taken for Escape.
std::optional<std::string> KeptInput(Binding input) {
    if (input == Binding::Of(Key::Escape)) return "Escape is kept for pausing and going back";
    if (input == Binding::Of(Key::Backquote)) return "The backquote key is kept for the console";
    if (input == Binding::Of(GamepadButton::Start)) return "Start is kept for pausing";
    return std::nullopt;
}

// Both sides have to be filled, as a fresh Bindings holds only empty bindings.
Bindings Bindings::Defaults() {
    Bindings b;
    b.ResetKeyboard();
    b.ResetGamepad();
    return b;
}

void Bindings::ResetKeyboard() {
    for (size_t i = 0; i < kActionCount; ++i) keyboard_[i] = kActions[i].keyboard;
}

void Bindings::ResetGamepad() {
    for (size_t i = 0; i < kActionCount; ++i) gamepad_[i] = kActions[i].gamepad;
}

// The empty binding is turned away first: the four moves have no gamepad default, and an empty
// binding carries no side to search. The result is the first match in enum order, which matters
// only if Set has put one input on two actions.
std::optional<Action> Bindings::BoundTo(Binding input) const {
    if (input.none()) return std::nullopt;
    const auto& side = input.onGamepad() ? gamepad_ : keyboard_;
    for (size_t i = 0; i < kActionCount; ++i)
        if (side[i] == input) return static_cast<Action>(i);
    return std::nullopt;
}

// The checks run before the write, so a refusal leaves the old binding in place. Binding an action
// to the input it already has succeeds, because only another owner counts as taken. With the
// defaults, asking for Q on Fire returns "Q is already bound to Grenade".
std::optional<std::string> Bindings::Bind(Action action, Binding input) {
    if (input.none()) return "Nothing to bind";
    if (auto kept = KeptInput(input)) return kept;
    if (auto taken = BoundTo(input); taken && *taken != action) {
        std::string name = input.Name();
        // The name opens the sentence. The cast to unsigned char is needed because toupper is
        // undefined for negative char values.
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        return name + " is already bound to " + std::string(ActionTitle(*taken));
    }
    (input.onGamepad() ? gamepad_ : keyboard_)[Index(action)] = input;
    return std::nullopt;
}

}  // namespace touch
