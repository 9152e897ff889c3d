#pragma once
#include "engine/core/Engine.h"

namespace kit {

// Installs the kit in an engine: the touch-and-keys controls (after the input and UI event system the
// engine already has), the kit's rule hooks, its effects (with the engine's particle system and decal
// set) and, when the engine has a console, the values
// "enemies.alive" (enemies of the active scene still standing), "player.weapon" (the kit slot in
// hand, -1 without a player) and "player.ammo" (rounds in the weapon in hand). Installing twice
// changes nothing.
void Install(engine::Engine& engine);

}  // namespace kit
