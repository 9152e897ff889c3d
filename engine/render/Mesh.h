#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 tangent{1.0f, 0.0f, 0.0f, 1.0f};  // xyz along +u, w the handedness of v, for normal maps
    glm::vec2 light{1.0f, 1.0f};  // baked: x ambient occlusion, y sun visibility (1 = open, sunlit)
};

// Triangles in memory (object space, counter-clockwise seen from outside). The renderer uploads a
// mesh on first use; game code never sees the GPU side.
struct Mesh {
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    // Moved on by whoever rewrites the vertices of a mesh already drawn (particles, decals): the
    // renderer uploads it again.
    std::uint64_t revision = 0;

    size_t triangleCount() const { return indices.size() / 3; }
    // A sphere round every vertex, in the mesh's own space, for leaving out what a camera cannot see.
    // Worked out when first asked for and again once the vertices were replaced or the revision moved.
    struct Sphere {
        glm::vec3 centre{0.0f};
        float radius = 0.0f;
    };
    Sphere bounds() const;
    // A rectangle spanned by the half-axes u and v about `center`, facing `normal`, with the texture
    // rectangle `uv` (u0, v0, u1, v1) from its -u-v corner to its +u+v corner.
    void AddQuad(const glm::vec3& center, const glm::vec3& u, const glm::vec3& v, const glm::vec3& normal,
                 const glm::vec4& uv);
    // Adds another mesh's triangles, moved by `transform`.
    void Append(const Mesh& other, const glm::mat4& transform);

    // Centred on the origin.
    static Mesh Box(const glm::vec3& size = glm::vec3(1.0f));
    // In the xy plane, facing -z (towards a camera that looks along +z).
    static Mesh Quad(const glm::vec2& size = glm::vec2(1.0f));
    // Along y, centred on the origin.
    static Mesh Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 16);
    // Along y, centred on the origin; `height` includes both caps.
    static Mesh Capsule(float radius = 0.5f, float height = 2.0f, int segments = 12, int rings = 4);
    // A low-poly soldier about 1.8 units tall standing on the origin, facing +z.
    static Mesh Soldier();

    // The last bounds worked out, and the vertices and revision they were worked out for.
    struct KeptBounds {
        Sphere sphere;
        const Vertex* vertices = nullptr;
        size_t count = 0;
        std::uint64_t revision = 0;
    };
    mutable KeptBounds keptBounds_;
};

using MeshRef = std::shared_ptr<const Mesh>;

inline MeshRef MakeMesh(Mesh mesh) {
    return std::make_shared<const Mesh>(std::move(mesh));
}

}  // namespace engine
