#pragma once
// SDL's game controllers as the engine's gamepad, shared by the window's event loop and the headless
// gamepad; for this folder's sources only (it names SDL's types).
#include <SDL.h>

#include "engine/input/Input.h"

namespace engine::sdl {

SDL_GameControllerButton ButtonOf(GamepadButton button);
SDL_GameControllerAxis AxisOf(GamepadAxis axis);
// A value for SDL's virtual joystick: a trigger reads the whole raw range as 0..1, so a trigger at
// rest sits at its bottom; a stick spans both ways from the middle.
Sint16 RawAxis(GamepadAxis axis, float value);
// Queues a controller's button or axis event into `input`; false for any other event.
bool QueueControllerEvent(const SDL_Event& e, Input& input);
// Attaches SDL's virtual joystick, made as a game controller with every button and axis, its triggers
// at rest; its device index, or -1 with the reason in SDL_GetError.
int AttachVirtualController();

}  // namespace engine::sdl
