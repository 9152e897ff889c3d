#pragma once
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"
#include "kits/world/Solid.h"

namespace world {

// How the static light is baked: a few rays per vertex against the map's solids (and the ground).
struct BakeSettings {
    int occlusionRays = 10;                 // over the hemisphere above a surface
    float occlusionReach = 2.5f;            // metres; nearer hits darken more
    glm::vec3 sunToward{0.0f, 1.0f, 0.0f};  // unit direction to the sun
    float sunSpread = 3.0f;  // degrees: rays round the sun's direction soften the shadows' edges; 0: one ray
    int threads = 0;         // 0: as many as the machine has, up to 8
};

// What lights one point: x ambient occlusion (1 open .. 0 shut in), y sun visibility (1 in the sun).
glm::vec2 LightAt(const SolidField& solids, const glm::vec3& point, const glm::vec3& normal, int seeThrough,
                  const BakeSettings& settings);

// A run of vertices to bake; `seeThrough[i]` names the owner whose solids vertex i looks through (a
// prop's own collider boxes enclose its rounder surfaces).
struct BakeJob {
    std::span<engine::Vertex> vertices;
    std::span<const int> seeThrough;
};
// Bakes Vertex::light of every vertex of every job, shared out among threads.
void BakeVertices(const SolidField& solids, std::span<const BakeJob> jobs, const BakeSettings& settings);

// Baked light for things that move: a grid of points over the map each holding ambient occlusion
// and sun visibility, sampled between its points (points inside solids are left out).
class LightProbes {
public:
    LightProbes() = default;
    // Probes every `spacing` metres over `area` (min x, min z, max x, max z), in layers from
    // `firstHeight` up every `layerHeight` metres to just above the highest solid or `ceiling`,
    // whichever is lower (nothing moves over the tops of towers).
    static LightProbes Bake(const SolidField& solids, const glm::vec4& area, const BakeSettings& settings,
                            float spacing = 2.0f, float firstHeight = 0.9f, float layerHeight = 1.5f,
                            float ceiling = 10.0f);

    // The light at a point (beyond the grid, at its edge); (1, 1) where no probe near it is in the open.
    glm::vec2 Sample(const glm::vec3& point) const;
    size_t size() const { return light_.size(); }

private:
    glm::vec3 origin_{0.0f};
    glm::vec3 step_{1.0f};
    glm::ivec3 count_{0};
    std::vector<glm::vec2> light_;
    std::vector<std::uint8_t> open_;  // 1 where the probe is in the open
};

}  // namespace world
