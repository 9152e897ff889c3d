#pragma once

namespace engine {

class Console;

// The commands every console has: loading and stepping, pressing and tapping, the store, the log,
// expectations, values, help and quit.
void RegisterBuiltinCommands(Console& console);

}  // namespace engine
