#pragma once
#include <memory>

#include "engine/core/Logbook.h"
#include "engine/input/Input.h"

namespace engine {

// The gamepad the console drives in a run without a window: SDL's virtual joystick, attached and opened
// as a game controller at its first use, each change read back at once through SDL's controller events
// into `input` (no window, so no event loop pumps them). When SDL's controllers cannot start, after one
// log line, the changes go into `input` straight.
std::unique_ptr<VirtualGamepad> MakeHeadlessGamepad(Input& input, Logbook& log);

}  // namespace engine
