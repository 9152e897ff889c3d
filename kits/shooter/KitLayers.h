#pragma once
#include "engine/core/GameObject.h"

// The layers the shooter kit draws and casts on.
namespace kit::layers {

inline constexpr int Default = engine::layers::Default;
inline constexpr int IgnoreRaycast = engine::layers::IgnoreRaycast;
inline constexpr int Dead = engine::layers::Dead;
inline constexpr int Player = engine::layers::Player;
inline constexpr int Enemy = engine::layers::Enemy;
// The first-person weapon: the main camera draws it last, over its own depth range.
inline constexpr int ViewModel = 13;
// Particles, decals and short-lived lights: drawn, never hit by shots.
inline constexpr int Effects = 14;

inline constexpr unsigned Mask(int layer) {
    return engine::layers::Mask(layer);
}

}  // namespace kit::layers
