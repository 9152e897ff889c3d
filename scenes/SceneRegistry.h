#pragma once
#include "engine/core/Engine.h"

namespace scenes {

// Registers every scene of the game with the engine. The boot scene is "Splash".
void RegisterAll(engine::Engine& engine);
inline constexpr const char* kBootScene = "Splash";

}  // namespace scenes
