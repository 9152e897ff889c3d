#pragma once
#include <cstdint>
#include <future>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "kits/world/Architecture.h"
#include "kits/world/ArchitectureSurfaces.h"
#include "kits/world/LightBake.h"
#include "kits/world/PropCatalogue.h"
#include "kits/world/Solid.h"
#include "kits/world/SurfaceBuilder.h"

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
    float chunkMetres = 32.0f;      // static meshes are merged per material within squares this wide
    std::uint64_t fingerprint = 0;  // the same number for the same world: built once, kept for a reload
};

struct WorldStats {
    size_t meshes = 0, vertices = 0, triangles = 0, colliders = 0, probes = 0;
    double surfaceMillis = 0, bakeMillis = 0, simplifyMillis = 0, probeMillis = 0, textureMillis = 0;
};

// The static world of a map on its root object. Its light is baked on a worker thread while the
// scene finishes loading (the navigation mesh builds meanwhile); before the first frame the surfaces
// take their baked meshes and the probes their light.
class StaticWorld final : public engine::Component {
public:
    engine::GameObject* surfaces = nullptr;   // the merged, baked static meshes hang under it
    engine::GameObject* colliders = nullptr;  // the solids as colliders
    ProbeLighting* lighting = nullptr;

    // Waits for the bake and hands out its meshes and probes; later calls do nothing.
    void Finish();
    // Complete once finished.
    const WorldStats& stats() const { return stats_; }

    struct Baked;  // what the bake hands back

private:
    friend StaticWorld& BuildWorld(engine::Scene&, const WorldPlan&, engine::GameObject&);
    std::uint64_t fingerprint_ = 0;
    void OnStart() override { Finish(); }
    void OnDestroy() override;

    std::future<std::shared_ptr<Baked>> pending_;
    std::vector<engine::MeshRenderer*> renderers_;             // one per batch, in the bake's order
    std::vector<std::pair<MaterialKey, glm::ivec2>> batches_;  // their material and chunk
    WorldStats stats_;
};

// The last static world finished, kept so that the same map loaded again (a mission restarted, the
// next level) takes its meshes and probes instead of baking them again.
class WorldKeeper final : public engine::Subsystem {
public:
    struct Kept {
        std::uint64_t fingerprint = 0;
        std::vector<std::pair<MaterialKey, glm::ivec2>> batches;  // material and chunk of each mesh
        std::vector<engine::MeshRef> meshes;
        std::shared_ptr<const LightProbes> probes;
        WorldStats stats;
    };
    static WorldKeeper& Current();
    const Kept* Find(std::uint64_t fingerprint) const;
    void Keep(Kept kept) { kept_ = std::move(kept); }

private:
    Kept kept_;
};

// Builds the static world under `parent`: the surfaces of every piece, prop and floor merged per
// material and chunk, with their light baked per vertex; the solids as colliders (boxes, and one
// triangle mesh for the turned and sloping ones); and the light probes for what moves.
StaticWorld& BuildWorld(engine::Scene& scene, const WorldPlan& plan, engine::GameObject& parent);

}  // namespace world
