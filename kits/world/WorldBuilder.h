#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Scene.h"
#include "kits/world/Architecture.h"
#include "kits/world/ArchitectureSurfaces.h"
#include "kits/world/LightBake.h"
#include "kits/world/PropCatalogue.h"
#include "kits/world/Solid.h"

namespace world {

class ProbeLighting;

// Everything static in a map: its pieces (owners 0 .. n - 1), its props (owners n ...), their solid
// matter and shadow-only boxes, its floors, and where its sun is.
struct WorldPlan {
    glm::vec4 area{0.0f};  // min x, min z, max x, max z
    std::vector<Piece> pieces;
    std::vector<PropPlacement> props;
    std::vector<Solid> solids;  // what blocks movement, shots and light
    std::vector<Solid> shades;  // what only blocks light
    Look ground;
    std::vector<FloorPatch> patches;
    glm::vec3 sunToward{0.0f, 1.0f, 0.0f};
    float chunkMetres = 32.0f;  // static meshes are merged per material within squares this wide
};

struct WorldStats {
    size_t meshes = 0, vertices = 0, triangles = 0, colliders = 0, probes = 0;
    double surfaceMillis = 0, bakeMillis = 0, simplifyMillis = 0, probeMillis = 0, textureMillis = 0;
};

struct BuiltWorld {
    engine::GameObject* surfaces = nullptr;   // the merged, baked static meshes hang under it
    engine::GameObject* colliders = nullptr;  // the solids as colliders
    ProbeLighting* lighting = nullptr;
    WorldStats stats;
};

// Builds the static world under `parent`: the surfaces of every piece, prop and floor merged per
// material and chunk, with their light baked per vertex; the solids as colliders (boxes, and one
// triangle mesh for the turned and sloping ones); and the light probes for what moves.
BuiltWorld BuildWorld(engine::Scene& scene, const WorldPlan& plan, engine::GameObject& parent);

}  // namespace world
