#pragma once
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"
#include "kits/world/Solid.h"

namespace world {

// Which material a surface takes: a material of the set in one variant with a tint, or (no material)
// a plain colour.
struct MaterialKey {
    std::string material;
    int variant = 0;
    glm::vec3 tint{1.0f};

    auto tied() const { return std::tie(material, variant, tint.r, tint.g, tint.b); }
    bool operator<(const MaterialKey& o) const { return tied() < o.tied(); }
    bool operator==(const MaterialKey& o) const { return tied() == o.tied(); }
};

// A run of static triangles of one material in one chunk of the map, ready for the bake.
struct SurfaceBatch {
    MaterialKey key;
    glm::ivec2 chunk{0};
    engine::Mesh mesh;
    std::vector<int> seeThrough;  // per vertex: the owner whose solids the bake looks through (-1: none)
};

// Collects the map's static surfaces. Flat faces are cut into cells at most `maxEdge` metres across
// (so a bake per vertex has vertices to light), cells buried in solid matter are dropped, and every
// face takes texture coordinates from its place in the world (`tileMetres` a repeat), so any block,
// wall or ramp tiles without stretching and neighbouring faces continue one another.
class SurfaceBuilder {
public:
    SurfaceBuilder(const SolidField& solids, float maxEdge = 1.0f, float chunkMetres = 32.0f);

    // A flat four-cornered face, corners counter-clockwise seen from the front (a parallelogram).
    void Quad(const MaterialKey& key, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
              const glm::vec3& d, float tileMetres, int seeThrough = -1);
    // The same, its corners turned round if need be so that it faces `facing`.
    void QuadFacing(const MaterialKey& key, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                    const glm::vec3& d, const glm::vec3& facing, float tileMetres, int seeThrough = -1);
    // A flat triangle, counter-clockwise seen from the front.
    void Triangle(const MaterialKey& key, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                  float tileMetres, int seeThrough = -1);
    void TriangleFacing(const MaterialKey& key, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                        const glm::vec3& facing, float tileMetres, int seeThrough = -1);
    // The ground over `area` (min x, min z, max x, max z): square cells `maxEdge` wide on a lattice
    // from the world's origin (clipped at the area's edge), each taking the material `pick` gives
    // the middle of the cell, neighbouring cells of one material sharing their corners.
    void Floor(const glm::vec4& area, const std::function<MaterialKey(const glm::vec3&)>& pick,
               const std::function<float(const MaterialKey&)>& tileMetres);
    // A finished mesh (a prop's part) moved by `transform`, its texture coordinates kept.
    void Add(const MaterialKey& key, const engine::Mesh& mesh, const glm::mat4& transform,
             int seeThrough = -1);

    std::vector<SurfaceBatch> TakeBatches();

private:
    SurfaceBatch& BatchAt(const MaterialKey& key, const glm::vec3& where);
    std::pair<int, int> ChunkOf(const glm::vec3& where) const;
    bool Buried(const glm::vec3& point, const glm::vec3& normal) const;
    // Whether a cell (its corners) lies wholly under solid matter, out of sight.
    bool Covered(std::initializer_list<glm::vec3> corners, const glm::vec3& normal) const;

    const SolidField& solids_;
    float maxEdge_;
    float chunk_;
    std::map<std::pair<MaterialKey, std::pair<int, int>>, SurfaceBatch> batches_;
};

// The world-aligned texture frame of a flat face with normal `n`: tangent (along u) and bitangent
// (along v), both unit, with v running up walls and slopes.
struct TextureFrame {
    glm::vec3 tangent, bitangent;
};
TextureFrame FrameOf(const glm::vec3& n);

}  // namespace world
