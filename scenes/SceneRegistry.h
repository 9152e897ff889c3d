#pragma once

namespace engine {
class Engine;
}

namespace scenes {

// The scene every run starts in.
inline constexpr const char* kBootScene = "Splash";

// Registers a builder for every scene of the game by name.
void RegisterAll(engine::Engine& engine);

}  // namespace scenes
