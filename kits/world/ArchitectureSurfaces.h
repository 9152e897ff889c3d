#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "kits/world/Architecture.h"
#include "kits/world/PropModels.h"
#include "kits/world/SurfaceBuilder.h"

namespace world {

// The material a look gives its upward faces (`top`) or the others, in the variant its owner's place
// chooses when the look leaves it open.
MaterialKey KeyOf(const Look& look, bool top, int owner);

// The visible faces of a piece of architecture.
void AddPieceSurfaces(SurfaceBuilder& builder, const Piece& piece, int owner);

// The ground over `area` (min x, min z, max x, max z): its own look, and where a patch lies over a
// cell's middle, the last such patch's.
struct FloorPatch {
    glm::vec4 area{0.0f};
    Look look;
};
void AddGround(SurfaceBuilder& builder, const glm::vec4& area, const Look& ground,
               const std::vector<FloorPatch>& patches);

// The parts of a placed prop, its surfaces seeing through its own solids in the bake.
void AddPropSurfaces(SurfaceBuilder& builder, PropModels& models, const PropPlacement& prop, int owner);

}  // namespace world
