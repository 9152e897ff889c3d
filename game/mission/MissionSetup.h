#pragma once

namespace engine {
class Engine;
}

// Puts the mission's rules into a game engine: the shooter kit (added when the engine has none) with
// the game's seams, and the mission's console values and commands when the engine has a console.
void InstallMissionRules(engine::Engine& engine);
