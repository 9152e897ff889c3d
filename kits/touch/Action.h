#pragma once
#include <cstddef>
#include <cstdint>

namespace touch {

// The player's actions, which the keyboard, the mouse, a gamepad and the on-screen controls share and
// the player can bind keys and buttons to. New actions go at the end: settings keep them by name, and
// a binding's action by its place here.
enum class Action : std::uint8_t {
    Forward,
    Back,
    Left,
    Right,
    Fire,
    Zoom,
    Reload,
    Grenade,
    Pick,
    Run,
    Crouch,
    Jump,
    Switch,
    Health,
    AutoFire,
    Pause,
    Count
};
inline constexpr size_t kActionCount = static_cast<size_t>(Action::Count);
// What the game's code reads: an action held or pressed this frame (the four moves read as the move
// vector instead).
using Control = Action;

}  // namespace touch
