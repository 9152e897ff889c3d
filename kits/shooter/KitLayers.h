#pragma once
#include "engine/core/Layers.h"

namespace engine {
class LayerNames;
}

// The shooter kit's own layers: the player, the enemies and a killed enemy's body. The player's shots
// and aiming ray pass through the player and the dead (PlayerShotMask).
namespace kit::layers {
inline constexpr int Dead = 10;
inline constexpr int Player = 11;
inline constexpr int Enemy = 12;

// Gives the kit's layers their names ("Dead", "Player", "Enemy").
void Name(engine::LayerNames& names);
}  // namespace kit::layers
