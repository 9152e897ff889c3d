#pragma once
#include "kits/shooter/KitLayers.h"

namespace engine {
class LayerNames;
}

// The radar's layers: its markers sit on "Radar" while the radar view shows them, on "Invisible" while
// it does not, and on "Dead" (the kit's layer of killed enemies) once their enemy is dead.
namespace mission::layers {
inline constexpr int Radar = 8;
inline constexpr int Invisible = 9;
inline constexpr int Dead = kit::layers::Dead;

// Gives the radar's layers their names ("Radar", "Invisible").
void Name(engine::LayerNames& names);
}  // namespace mission::layers
