#include "kits/world/WorldBuilder.h"

#include <chrono>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "kits/world/MaterialLibrary.h"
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

void BuildColliders(engine::Scene& scene, const WorldPlan& plan, BuiltWorld& built,
                    engine::GameObject& parent) {
    auto& colliders = scene.CreateObject("Colliders", &parent);
    built.colliders = &colliders;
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
        ++built.stats.colliders;
    }
    if (!indices.empty()) {
        auto& mesh = colliders.AddComponent<engine::MeshCollider>();
        mesh.vertices = std::move(vertices);
        mesh.indices = std::move(indices);
    }
}

}  // namespace

BuiltWorld BuildWorld(engine::Scene& scene, const WorldPlan& plan, engine::GameObject& parent) {
    BuiltWorld built;
    auto start = Clock::now();
    const SolidField matter(plan.solids, plan.area);
    std::vector<Solid> occluders = plan.solids;
    occluders.insert(occluders.end(), plan.shades.begin(), plan.shades.end());
    const SolidField light(std::move(occluders), plan.area);

    SurfaceBuilder surfaces(matter, kBakeSpacing, plan.chunkMetres);
    AddGround(surfaces, plan.area, plan.ground, plan.patches);
    for (size_t i = 0; i < plan.pieces.size(); ++i)
        AddPieceSurfaces(surfaces, plan.pieces[i], static_cast<int>(i));
    PropModels models;
    for (size_t i = 0; i < plan.props.size(); ++i)
        AddPropSurfaces(surfaces, models, plan.props[i], static_cast<int>(plan.pieces.size() + i));
    auto batches = surfaces.TakeBatches();
    built.stats.surfaceMillis = MillisSince(start);

    start = Clock::now();
    BakeSettings settings;
    settings.sunToward = glm::normalize(plan.sunToward);
    std::vector<BakeJob> jobs;
    for (auto& batch : batches) jobs.push_back({batch.mesh.vertices, batch.seeThrough});
    BakeVertices(light, jobs, settings);
    built.stats.bakeMillis = MillisSince(start);
    start = Clock::now();
    // Where the light is even, the fine grid the bake needed is thinned out again.
    // On this thread: the allocations of worker threads would leave the process larger after every
    // map load (each thread's heap keeps what it once held).
    for (auto& batch : batches) SimplifyUniformLight(batch.mesh, batch.seeThrough);
    built.stats.simplifyMillis = MillisSince(start);

    start = Clock::now();
    auto probes = std::make_shared<LightProbes>(LightProbes::Bake(light, plan.area, settings));
    built.stats.probeMillis = MillisSince(start);
    built.stats.probes = probes->size();

    start = Clock::now();
    std::vector<std::pair<std::string, int>> looks;
    for (const auto& batch : batches)
        if (!batch.key.material.empty()) looks.emplace_back(batch.key.material, batch.key.variant);
    MaterialLibrary::Current().Prepare(looks);
    auto& root = scene.CreateObject("Surfaces", &parent);
    built.surfaces = &root;
    std::map<MaterialKey, engine::MaterialRef> plain;
    for (auto& batch : batches) {
        auto& object = scene.CreateObject(
            (batch.key.material.empty() ? std::string("plain")
                                        : batch.key.material + std::to_string(batch.key.variant)) +
                " " + std::to_string(batch.chunk.x) + "," + std::to_string(batch.chunk.y),
            &root);
        auto& renderer = object.AddComponent<engine::MeshRenderer>();
        built.stats.vertices += batch.mesh.vertices.size();
        built.stats.triangles += batch.mesh.triangleCount();
        batch.mesh.name = object.name();
        renderer.mesh = engine::MakeMesh(std::move(batch.mesh));
        renderer.sharedMaterial = MaterialFor(batch.key, plain);
        ++built.stats.meshes;
    }
    built.stats.textureMillis = MillisSince(start);

    BuildColliders(scene, plan, built, parent);
    auto& lighting = parent.AddComponent<ProbeLighting>();
    lighting.probes = std::move(probes);
    lighting.staticRoot = &root;
    built.lighting = &lighting;
    return built;
}

}  // namespace world
