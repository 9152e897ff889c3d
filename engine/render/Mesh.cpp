/*
 * Builds simple shapes as indexed triangle lists and measures a bounding sphere around them. Flat
 * shapes go through AddQuad, round ones through Revolve, with AddCap closing the cylinder's ends.
 * Soldier then joins finished shapes into one mesh with Append. Each helper adds to the end of the
 * vertex list and offsets its indices to match, so one mesh can be built from several calls.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// The face shows the whole texture once; u and v are half-edges, as in AddQuad.
void AddFace(Mesh& mesh, const glm::vec3& center, const glm::vec3& u, const glm::vec3& v,
             const glm::vec3& normal) {
    mesh.AddQuad(center, u, v, normal, {0, 0, 1, 1});
}

// A ring-by-ring surface of revolution about y; `profile` gives (radius, y) from bottom to top.
Mesh Revolve(const std::vector<glm::vec2>& profile, const std::vector<glm::vec3>& normals, int segments) {
    // Needs at least two profile points, since the texture v divides by size - 1, one normal per
    // point, and segments above zero.
    Mesh mesh;
    // The first column is repeated at the end of each ring: same position, but texture u is 1
    // instead of 0, so the texture does not run backwards across the seam.
    const auto columns = static_cast<std::uint32_t>(segments + 1);
    for (size_t r = 0; r < profile.size(); ++r) {
        for (int s = 0; s <= segments; ++s) {
            const float a = kTau * static_cast<float>(s) / static_cast<float>(segments);
            const float c = std::cos(a), sn = std::sin(a);
            const glm::vec3 n = normals[r];
            mesh.vertices.push_back({{profile[r].x * c, profile[r].y, profile[r].x * sn},
                                     glm::normalize(glm::vec3(n.x * c, n.y, n.x * sn)),
                                     {static_cast<float>(s) / static_cast<float>(segments),
                                      static_cast<float>(r) / static_cast<float>(profile.size() - 1)}});
        }
    }
    for (std::uint32_t r = 0; r + 1 < profile.size(); ++r) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            // With 8 segments a ring has 9 columns, so r = 1, s = 2 gives a = 11, b = 12, c = 20,
            // d = 21. The order a, c, b is counter-clockwise seen from outside, provided the
            // profile runs bottom to top.
            const std::uint32_t a = r * columns + s, b = a + 1, c = a + columns, d = c + 1;
            for (std::uint32_t i : {a, c, b, b, c, d}) mesh.indices.push_back(i);
        }
    }
    return mesh;
}

void AddCap(Mesh& mesh, float radius, float y, bool up, int segments) {
    const glm::vec3 normal(0, up ? 1.0f : -1.0f, 0);
    // The cap has vertices of its own, because its flat normal differs from that of the side wall
    // at the same rim.
    const auto center = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({{0, y, 0}, normal, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        const float a = kTau * static_cast<float>(s) / static_cast<float>(segments);
        mesh.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)},
                                 normal,
                                 {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        const std::uint32_t a = center + 1 + s, b = a + 1;
        // Angles run from +x towards +z, which is clockwise seen from above, so the upper cap
        // takes the rim backwards to face up.
        if (up)
            for (std::uint32_t i : {center, b, a}) mesh.indices.push_back(i);
        else
            for (std::uint32_t i : {center, a, b}) mesh.indices.push_back(i);
    }
}

}  // namespace

Mesh::Sphere Mesh::bounds() const {
    KeptBounds& kept = keptBounds_;
    // The kept sphere is reused while the vertex storage, count and revision are unchanged. Moving
    // vertices in place alters only their contents, so revision must change too or the old sphere
    // is returned.
    if (kept.vertices == vertices.data() && kept.count == vertices.size() && kept.revision == revision)
        return kept.sphere;
    glm::vec3 low(0.0f), high(0.0f);
    if (!vertices.empty()) low = high = vertices.front().position;
    for (const Vertex& v : vertices) low = glm::min(low, v.position), high = glm::max(high, v.position);
    // The centre is the middle of the bounding box, so the sphere holds every vertex but need not
    // be the smallest one. An empty mesh gives radius 0 at the origin.
    const glm::vec3 centre = (low + high) * 0.5f;
    float radius = 0.0f;
    for (const Vertex& v : vertices) radius = std::max(radius, glm::distance(v.position, centre));
    kept = {{centre, radius}, vertices.data(), vertices.size(), revision};
    return kept.sphere;
}

void Mesh::AddQuad(const glm::vec3& center, const glm::vec3& u, const glm::vec3& v, const glm::vec3& normal,
                   const glm::vec4& uv) {
    // Corners run counter-clockwise about u x v; when that points against the normal, the
    // triangles are reversed so the front side still follows the normal. Callers may thus pass u
    // and v in either order.
    const bool flip = glm::dot(glm::cross(u, v), normal) < 0.0f;
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back({center - u - v, normal, {uv.x, uv.y}});
    vertices.push_back({center + u - v, normal, {uv.z, uv.y}});
    vertices.push_back({center + u + v, normal, {uv.z, uv.w}});
    vertices.push_back({center - u + v, normal, {uv.x, uv.w}});
    if (flip)
        for (std::uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) indices.push_back(base + i);
    else
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
}

void Mesh::Append(const Mesh& other, const glm::mat4& transform) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // Inverse transpose keeps normals perpendicular under uneven scale: doubling x turns the slope
    // (1, -1, 0) into (2, -1, 0) and its normal (1, 1, 0) into (0.5, 1, 0), whose dot product is
    // still 0. The transform must be invertible.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    const glm::mat3 linear(transform);
    const float mirrored = glm::determinant(linear) < 0.0f ? -1.0f : 1.0f;  // a mirror turns v over
    for (const Vertex& v : other.vertices) {
        // Tangents lie in the surface, so they follow the plain linear part, not the normal
        // matrix.
        const glm::vec3 tangent = glm::normalize(linear * glm::vec3(v.tangent));
        vertices.push_back({glm::vec3(transform * glm::vec4(v.position, 1.0f)),
                            glm::normalize(normalMatrix * v.normal), v.uv,
                            glm::vec4(tangent, v.tangent.w * mirrored), v.light});
    }
    for (std::uint32_t i : other.indices) indices.push_back(base + i);
}

Mesh Mesh::Box(const glm::vec3& size) {
    Mesh mesh;
    mesh.name = "Box";
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 x(h.x, 0, 0), y(0, h.y, 0), z(0, 0, h.z);
    // Opposite faces share the same half-edges; AddQuad sorts out the winding from the normal.
    AddFace(mesh, x, z, y, {1, 0, 0});
    AddFace(mesh, -x, z, y, {-1, 0, 0});
    AddFace(mesh, y, x, z, {0, 1, 0});
    AddFace(mesh, -y, x, z, {0, -1, 0});
    AddFace(mesh, z, x, y, {0, 0, 1});
    AddFace(mesh, -z, x, y, {0, 0, -1});
    return mesh;
}

Mesh Mesh::Quad(const glm::vec2& size) {
    Mesh mesh;
    mesh.name = "Quad";
    // The quad faces -z, centred on the origin.
    AddFace(mesh, {0, 0, 0}, {size.x * 0.5f, 0, 0}, {0, size.y * 0.5f, 0}, {0, 0, -1});
    return mesh;
}

Mesh Mesh::Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    // Both normals point straight out, so the wall shades as round but not as tapering.
    Mesh mesh = Revolve({{radius, -h}, {radius, h}}, {{1, 0, 0}, {1, 0, 0}}, segments);
    AddCap(mesh, radius, h, true, segments);
    AddCap(mesh, radius, -h, false, segments);
    mesh.name = "Cylinder";
    return mesh;
}

Mesh Mesh::Capsule(float radius, float height, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);
    // Half the length of the straight part. Height counts the round ends, so 0.3 with radius 0.13
    // leaves 0.02; anything under two radii becomes a sphere.
    const float half = std::max(height * 0.5f - radius, 0.0f);
    std::vector<glm::vec2> profile;
    std::vector<glm::vec3> normals;
    // Bottom pole to the equator, the straight part, then the top hemisphere.
    for (int i = 0; i <= rings; ++i) {
        const float a = -std::numbers::pi_v<float> / 2 +
                        std::numbers::pi_v<float> / 2 * static_cast<float>(i) / static_cast<float>(rings);
        profile.push_back({radius * std::cos(a), -half + radius * std::sin(a)});
        normals.push_back({std::cos(a), std::sin(a), 0});
    }
    // The equator is added again at the upper height; the strip between the two equator rings
    // forms the straight wall.
    for (int i = 0; i <= rings; ++i) {
        const float a = std::numbers::pi_v<float> / 2 * static_cast<float>(i) / static_cast<float>(rings);
        profile.push_back({radius * std::cos(a), half + radius * std::sin(a)});
        normals.push_back({std::cos(a), std::sin(a), 0});
    }
    Mesh mesh = Revolve(profile, normals, segments);
    mesh.name = "Capsule";
    return mesh;
}

Mesh Mesh::Soldier() {
    Mesh mesh;
    mesh.name = "Soldier";
    auto part = [&mesh](const Mesh& shape, glm::vec3 at) {
        mesh.Append(shape, glm::translate(glm::mat4(1.0f), at));
    };
    // The origin is on the ground between the feet: legs span y 0 to 0.8, the torso 0.8 to 1.42,
    // and the head ends at 1.73.
    part(Box({0.22f, 0.8f, 0.24f}), {-0.13f, 0.4f, 0});  // legs
    part(Box({0.22f, 0.8f, 0.24f}), {0.13f, 0.4f, 0});
    part(Box({0.56f, 0.62f, 0.3f}), {0, 1.11f, 0});       // torso
    part(Box({0.16f, 0.62f, 0.18f}), {-0.37f, 1.1f, 0});  // arms
    part(Box({0.16f, 0.62f, 0.18f}), {0.37f, 1.1f, 0});
    part(Capsule(0.13f, 0.3f, 8, 2), {0, 1.58f, 0});         // head
    // Reaches from z 0 to 0.5 at the lower end of the +x arm, so the figure faces +z.
    part(Box({0.08f, 0.08f, 0.5f}), {0.37f, 0.85f, 0.25f});  // rifle
    return mesh;
}

}  // namespace engine
