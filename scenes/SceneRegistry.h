#pragma once
#include "engine/core/Engine.h"

namespace scenes {

// Registers every scene of the game with the engine. The boot scene is "Splash".
void RegisterAll(engine::Engine& engine);

// Back to a fresh process for every class-wide value of the game and its kits: each library's own
// reset, for harnesses that run the game more than once in one process.
void ResetGameClassWideState();
inline constexpr const char* kBootScene = "Splash";

}  // namespace scenes
