#include "kits/world/WorldBuilder.h"

#include <chrono>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "kits/world/MaterialLibrary.h"
#include "kits/world/Parallel.h"
#include "kits/world/ProbeLighting.h"
#include "kits/world/PropModels.h"
#include "kits/world/Simplify.h"
#include "kits/world/SurfaceBuilder.h"

namespace world {

namespace {

using Clock = std::chrono::steady_clock;

// Faces are cut so their vertices, where the bake lights them, are at most this far apart; where the
// light turns out even, the simplification takes most of them away again.
constexpr float kBakeSpacing = 1.5f;

double MillisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

engine::MaterialRef MaterialFor(const MaterialKey& key, std::map<MaterialKey, engine::MaterialRef>& plain) {
    if (!key.material.empty())
        if (auto material = MaterialLibrary::Current().Get(key.material, key.variant, key.tint))
            return material;
    auto& material = plain[key];
    if (!material) material = engine::MakeMaterial(glm::vec4(key.tint, 1.0f));
    return material;
}

// The eight corners of a solid and its triangles, as a mesh collider takes them.
void AppendTriangles(const Solid& s, std::vector<glm::vec3>& vertices, std::vector<std::uint32_t>& indices) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    const glm::vec3 h = s.size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        glm::vec3 corner(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        // A wedge's top edge at its low end comes down to its bottom.
        if (s.shape == Solid::Shape::Wedge && (i & 2) && !(i & 4)) corner.y = -h.y;
        vertices.push_back(s.centre + s.ToWorld(corner));
    }
    static constexpr std::uint32_t kFaces[] = {2, 6, 7, 2, 7, 3, 0, 1, 5, 0, 5, 4, 0, 2, 3, 0, 3, 1,
                                               4, 5, 7, 4, 7, 6, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
    for (size_t t = 0; t < std::size(kFaces); t += 3) {
        const glm::vec3 &a = vertices[base + kFaces[t]], &b = vertices[base + kFaces[t + 1]],
                        &c = vertices[base + kFaces[t + 2]];
        if (glm::length(glm::cross(b - a, c - a)) < 1e-6f) continue;  // a wedge's end has no face
        for (size_t k = 0; k < 3; ++k) indices.push_back(base + kFaces[t + k]);
    }
}

// The colliders object; `count` is how many solids it holds.
engine::GameObject& BuildColliders(engine::Scene& scene, const WorldPlan& plan, engine::GameObject& parent,
                                   size_t& count) {
    auto& colliders = scene.CreateObject("Colliders", &parent);
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    for (const auto& s : plan.solids) {
        if (s.shape == Solid::Shape::Box && s.yaw == 0.0f) {
            auto& box = colliders.AddComponent<engine::BoxCollider>();
            box.center = s.centre;
            box.size = s.size;
        } else {
            AppendTriangles(s, vertices, indices);
        }
        ++count;
    }
    if (!indices.empty()) {
        auto& mesh = colliders.AddComponent<engine::MeshCollider>();
        mesh.vertices = std::move(vertices);
        mesh.indices = std::move(indices);
    }
    return colliders;
}

}  // namespace

// What the worker thread hands back: the batches baked and thinned, and the probes.
struct StaticWorld::Baked {
    std::vector<SurfaceBatch> batches;
    std::shared_ptr<const LightProbes> probes;
    double bakeMillis = 0, simplifyMillis = 0, probeMillis = 0;
};

namespace {

std::shared_ptr<StaticWorld::Baked> Bake(std::vector<SurfaceBatch> batches, std::vector<Solid> occluders,
                                         glm::vec4 area, glm::vec3 sunToward) {
    auto baked = std::make_shared<StaticWorld::Baked>();
    auto start = Clock::now();
    const SolidField light(std::move(occluders), area);
    BakeSettings settings;
    settings.sunToward = glm::normalize(sunToward);
    std::vector<BakeJob> jobs;
    for (auto& batch : batches) jobs.push_back({batch.mesh.vertices, batch.seeThrough});
    BakeVertices(light, jobs, settings);
    baked->bakeMillis = MillisSince(start);
    // Where the light is even, the fine grid the bake needed is thinned out again. On this one thread:
    // many threads' heaps would each keep what it let go of.
    start = Clock::now();
    for (auto& batch : batches) SimplifyUniformLight(batch.mesh, batch.seeThrough);
    baked->simplifyMillis = MillisSince(start);
    start = Clock::now();
    baked->probes = std::make_shared<LightProbes>(LightProbes::Bake(light, area, settings));
    baked->probeMillis = MillisSince(start);
    baked->batches = std::move(batches);
    return baked;
}

}  // namespace

WorldKeeper& WorldKeeper::Current() {
    auto& engine = engine::Engine::Current();
    return engine.Ensure<WorldKeeper>();
}

const WorldKeeper::Kept* WorldKeeper::Find(std::uint64_t fingerprint) const {
    return fingerprint != 0 && kept_.fingerprint == fingerprint ? &kept_ : nullptr;
}

void StaticWorld::Finish() {
    if (!pending_.valid()) return;
    const auto baked = pending_.get();
    WorldKeeper::Kept kept;
    for (size_t i = 0; i < baked->batches.size() && i < renderers_.size(); ++i) {
        auto& mesh = baked->batches[i].mesh;
        stats_.vertices += mesh.vertices.size();
        stats_.triangles += mesh.triangleCount();
        mesh.name = renderers_[i]->gameObject().name();
        renderers_[i]->mesh = engine::MakeMesh(std::move(mesh));
        kept.meshes.push_back(renderers_[i]->mesh);
        kept.batches.push_back(batches_[i]);
    }
    if (lighting) lighting->probes = baked->probes;
    stats_.probes = baked->probes->size();
    stats_.bakeMillis = baked->bakeMillis;
    stats_.simplifyMillis = baked->simplifyMillis;
    stats_.probeMillis = baked->probeMillis;
    if (fingerprint_ != 0 && engine::Engine::HasCurrent()) {
        kept.fingerprint = fingerprint_;
        kept.probes = baked->probes;
        kept.stats = stats_;
        WorldKeeper::Current().Keep(std::move(kept));
    }
}

void StaticWorld::OnDestroy() {
    // A scene left before its first frame: a bake under way still finishes before its results go; one
    // not started (no threads) never runs.
    if (pending_.valid() && pending_.wait_for(std::chrono::seconds(0)) != std::future_status::deferred)
        pending_.wait();
}

namespace {

// One surface object per batch, named after its material and chunk.
engine::MeshRenderer& AddSurface(engine::Scene& scene, engine::GameObject& root, const MaterialKey& key,
                                 glm::ivec2 chunk, std::map<MaterialKey, engine::MaterialRef>& plain) {
    auto& object = scene.CreateObject(
        (key.material.empty() ? std::string("plain") : key.material + std::to_string(key.variant)) + " " +
            std::to_string(chunk.x) + "," + std::to_string(chunk.y),
        &root);
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.sharedMaterial = MaterialFor(key, plain);
    return renderer;
}

void PrepareLooks(const std::vector<std::pair<MaterialKey, glm::ivec2>>& batches) {
    std::vector<std::pair<std::string, int>> looks;
    for (const auto& [key, chunk] : batches)
        if (!key.material.empty()) looks.emplace_back(key.material, key.variant);
    MaterialLibrary::Current().Prepare(looks);
}

}  // namespace

StaticWorld& BuildWorld(engine::Scene& scene, const WorldPlan& plan, engine::GameObject& parent) {
    auto& world = parent.AddComponent<StaticWorld>();
    world.fingerprint_ = plan.fingerprint;
    auto& root = scene.CreateObject("Surfaces", &parent);
    world.surfaces = &root;
    std::map<MaterialKey, engine::MaterialRef> plain;
    auto& lighting = parent.AddComponent<ProbeLighting>();
    lighting.staticRoot = &root;
    world.lighting = &lighting;

    if (const auto* kept = WorldKeeper::Current().Find(plan.fingerprint)) {
        // The same world again: its baked meshes and probes as they were.
        const auto start = Clock::now();
        PrepareLooks(kept->batches);
        for (size_t i = 0; i < kept->batches.size(); ++i)
            AddSurface(scene, root, kept->batches[i].first, kept->batches[i].second, plain).mesh =
                kept->meshes[i];
        lighting.probes = kept->probes;
        world.stats_ = kept->stats;
        world.stats_.textureMillis = MillisSince(start);
    } else {
        auto start = Clock::now();
        const SolidField matter(plan.solids, plan.area);
        SurfaceBuilder surfaces(matter, kBakeSpacing, plan.chunkMetres);
        AddGround(surfaces, plan.area, plan.ground, plan.patches);
        for (size_t i = 0; i < plan.pieces.size(); ++i)
            AddPieceSurfaces(surfaces, plan.pieces[i], static_cast<int>(i));
        PropModels models;
        for (size_t i = 0; i < plan.props.size(); ++i)
            AddPropSurfaces(surfaces, models, plan.props[i], static_cast<int>(plan.pieces.size() + i));
        auto batches = surfaces.TakeBatches();
        world.stats_.surfaceMillis = MillisSince(start);

        start = Clock::now();
        for (const auto& batch : batches) world.batches_.emplace_back(batch.key, batch.chunk);
        PrepareLooks(world.batches_);
        for (const auto& [key, chunk] : world.batches_)
            world.renderers_.push_back(&AddSurface(scene, root, key, chunk, plain));
        world.stats_.meshes = world.renderers_.size();
        world.stats_.textureMillis = MillisSince(start);

        std::vector<Solid> occluders = plan.solids;
        occluders.insert(occluders.end(), plan.shades.begin(), plan.shades.end());
        // On a worker thread while the scene finishes loading; where there are no threads (the browser
        // build) when the world is first needed.
        const auto policy = ThreadsCanStart() ? std::launch::async : std::launch::deferred;
        world.pending_ =
            std::async(policy, Bake, std::move(batches), std::move(occluders), plan.area, plan.sunToward);
    }
    world.colliders = &BuildColliders(scene, plan, parent, world.stats_.colliders);
    return world;
}

}  // namespace world
