#pragma once
#include "engine/core/Layers.h"

namespace engine {
class LayerNames;
}

// The layers the shooter kit draws and casts on: the engine's own, and the kit's for the player, the
// enemies, a killed enemy's body, the first-person weapon and the effects. The player's shots and aiming
// ray pass through the player, the dead and the effects (PlayerShotMask).
namespace kit::layers {

inline constexpr int Default = engine::layers::Default;
inline constexpr int IgnoreRaycast = engine::layers::IgnoreRaycast;
inline constexpr int Dead = 10;
inline constexpr int Player = 11;
inline constexpr int Enemy = 12;
// The first-person weapon: the main camera draws it last, over its own depth range.
inline constexpr int ViewModel = 13;
// Particles, decals and short-lived lights: drawn, never hit by shots.
inline constexpr int Effects = 14;

inline constexpr unsigned Mask(int layer) {
    return engine::layers::Mask(layer);
}

// Gives the kit's layers their names ("Dead", "Player", "Enemy", "ViewModel", "Effects").
void Name(engine::LayerNames& names);

}  // namespace kit::layers
