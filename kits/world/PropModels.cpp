/*
 * Builds the triangles of each prop part, caches them by kind, and gives the matrices that place
 * them. PartMesh picks a builder by shape: boxes and prism sides are made of Face grids, cylinders
 * and cones share RoundMesh, balls and rocks share FacetedMesh, and prism ends go through
 * Triangulate. Pieces are appended to one Mesh, so each offsets its indices by the vertices
 * already there. Meshes stay in the part's own frame, so a vertex goes through PartTransform first
 * and PlacementTransform second.
 */
#include "kits/world/PropModels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "kits/world/MaterialLibrary.h"
#include "kits/world/SurfaceBuilder.h"

namespace world {

namespace {

using engine::Mesh;
using engine::Vertex;
using glm::vec2;
using glm::vec3;

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
constexpr float kMaxEdge = 1.5f;  // as the static world's faces, for the bake

// `handedness` is -1 where v runs opposite to cross(normal, tangent).
Vertex Make(const vec3& p, const vec3& n, const vec2& uv, const vec3& tangent, float handedness = 1.0f) {
    Vertex v;
    v.position = p;
    v.normal = n;
    v.uv = uv;
    v.tangent = glm::vec4(tangent, handedness);
    return v;
}

// A flat rectangle from `corner` along u and v (counter-clockwise seen from the front), cut into a grid;
// texture coordinates by metres, or once across it with `faceUv`.
void Face(Mesh& mesh, const vec3& corner, const vec3& u, const vec3& v, float tile, bool faceUv) {
    const vec3 n = glm::normalize(glm::cross(u, v));
    const TextureFrame frame = FrameOf(n);
    // The small allowance keeps rounding from adding a cell when an edge is an exact multiple of
    // the limit: 3 m gives ceil(2 - 0.0001) = 2 cells, 3.1 m gives 3.
    const int cu = std::max(1, static_cast<int>(std::ceil(glm::length(u) / kMaxEdge - 1e-4f)));
    const int cv = std::max(1, static_cast<int>(std::ceil(glm::length(v) / kMaxEdge - 1e-4f)));
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    const vec3 tangent = faceUv ? glm::normalize(u) : frame.tangent;
    for (int j = 0; j <= cv; ++j)
        for (int i = 0; i <= cu; ++i) {
            const float s = static_cast<float>(i) / static_cast<float>(cu),
                        t = static_cast<float>(j) / static_cast<float>(cv);
            const vec3 p = corner + u * s + v * t;
            const vec2 uv =
                faceUv ? vec2(s, t) : vec2(glm::dot(p, frame.tangent), glm::dot(p, frame.bitangent)) / tile;
            mesh.vertices.push_back(Make(p, n, uv, tangent));
        }
    const auto row = static_cast<std::uint32_t>(cu + 1);
    for (int j = 0; j < cv; ++j)
        for (int i = 0; i < cu; ++i) {
            const std::uint32_t a =
                base + static_cast<std::uint32_t>(j) * row + static_cast<std::uint32_t>(i);
            for (auto k : {a, a + 1, a + row + 1, a, a + row + 1, a + row}) mesh.indices.push_back(k);
        }
}

// Each side starts at the corner from which cross(u, v) points outwards, because Face takes its
// normal and winding from that product; swapping the two vectors would turn the side inside out.
// On the four walls v is y, so a texture laid once across the face stands upright.
Mesh BoxMesh(const vec3& size, float tile, bool faceUv) {
    Mesh mesh;
    const vec3 h = size * 0.5f;
    const vec3 x{size.x, 0, 0}, y{0, size.y, 0}, z{0, 0, size.z};
    Face(mesh, {-h.x, -h.y, h.z}, x, y, tile, faceUv);   // +z
    Face(mesh, {h.x, -h.y, -h.z}, -x, y, tile, faceUv);  // -z
    Face(mesh, {h.x, -h.y, h.z}, -z, y, tile, faceUv);   // +x
    Face(mesh, {-h.x, -h.y, -h.z}, z, y, tile, faceUv);  // -x
    Face(mesh, {-h.x, h.y, h.z}, x, -z, tile, faceUv);   // +y
    Face(mesh, {-h.x, -h.y, -h.z}, x, z, tile, faceUv);  // -y
    return mesh;
}

// A cylinder or cone along y: `top` is the top radius as a share of the bottom's.
Mesh RoundMesh(const vec3& size, float top, float tile) {
    Mesh mesh;
    const float rx = size.x * 0.5f, rz = size.z * 0.5f, h = size.y;
    // About one side per half metre of the wider circumference: a diameter of 2 m gives
    // ceil(12.57) = 13 sides, while 0.5 m gives 4, raised to 8.
    const int segments = std::clamp(static_cast<int>(std::ceil(kTau * std::max(rx, rz) / 0.5f)), 8, 20);
    const int rings = std::max(1, static_cast<int>(std::ceil(h / kMaxEdge)));
    // Whole repeats around, so the texture meets itself at the seam.
    const float around = std::max(1.0f, std::round(kTau * std::max(rx, rz) / tile));
    // A cone of radius 0.5 and height 1 gets 0.5, and the normal (1, 0.5) is square to its side's
    // line (-0.5, 1). A cylinder gets 0. The height must not be zero.
    const float slope = (1.0f - top) * std::max(rx, rz) / h;  // outward lean of the side's normal
    // The seam column is stored twice, with u at 0 and at `around`; a shared vertex would squeeze
    // the whole texture backwards into the last segment.
    const auto columns = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r <= rings; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(rings);
        const float scale = 1.0f + (top - 1.0f) * t;
        for (int s = 0; s <= segments; ++s) {
            const float a = kTau * static_cast<float>(s) / static_cast<float>(segments);
            const float c = std::cos(a), sn = std::sin(a);
            const vec3 p{rx * scale * c, -h * 0.5f + h * t, rz * scale * sn};
            const vec3 n = glm::normalize(vec3(c, slope, sn));
            mesh.vertices.push_back(
                Make(p, n, {around * static_cast<float>(s) / static_cast<float>(segments), h * t / tile},
                     vec3(-sn, 0.0f, c), -1.0f));
        }
    }
    for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rings); ++r)
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            const std::uint32_t a = r * columns + s, b = a + 1, c = a + columns, d = c + 1;
            // c lies above a, and b is the next one round, so a, c, b is counter-clockwise seen
            // from outside. At a cone's tip c and d coincide, which leaves the second triangle
            // without area.
            for (auto k : {a, c, b, b, c, d}) mesh.indices.push_back(k);
        }
    for (int cap = 0; cap < 2; ++cap) {
        const float scale = cap == 0 ? 1.0f : top;
        if (scale <= 0.0f) continue;
        const float y = cap == 0 ? -h * 0.5f : h * 0.5f;
        const vec3 n{0.0f, cap == 0 ? -1.0f : 1.0f, 0.0f};
        const auto centre = static_cast<std::uint32_t>(mesh.vertices.size());
        mesh.vertices.push_back(Make({0, y, 0}, n, {0, 0}, {1, 0, 0}));
        for (int s = 0; s <= segments; ++s) {
            const float a = kTau * static_cast<float>(s) / static_cast<float>(segments);
            const vec3 p{rx * scale * std::cos(a), y, rz * scale * std::sin(a)};
            // v changes sign between the caps so that it keeps following cross(normal, tangent),
            // which is +z on the bottom and -z on the top.
            mesh.vertices.push_back(Make(p, n, vec2(p.x, cap == 0 ? p.z : -p.z) / tile, {1, 0, 0}));
        }
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            const std::uint32_t a = centre + 1 + s, b = a + 1;
            if (cap == 0)
                for (auto k : {centre, a, b}) mesh.indices.push_back(k);
            else
                for (auto k : {centre, b, a}) mesh.indices.push_back(k);
        }
    }
    return mesh;
}

// Triangles of a faceted ball (a once-divided icosahedron), flat shaded; `lumps` knocks its corners
// in and out by up to that share, the same way for the same seed.
Mesh FacetedMesh(const vec3& size, float lumps, std::uint32_t seed, float tile) {
    const float g = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<vec3> points = {{-1, g, 0},  {1, g, 0},  {-1, -g, 0}, {1, -g, 0}, {0, -1, g},  {0, 1, g},
                                {0, -1, -g}, {0, 1, -g}, {g, 0, -1},  {g, 0, 1},  {-g, 0, -1}, {-g, 0, 1}};
    std::vector<std::array<std::uint32_t, 3>> faces = {
        {0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
        {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
        {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    for (auto& p : points) p = glm::normalize(p);
    // One division: each face into four, sharing midpoints.
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> middles;
    // The smaller index comes first in the key, so both faces along an edge get the same midpoint.
    // The 30 edges add 30 points to the 12, and 20 faces become 80.
    auto middle = [&](std::uint32_t a, std::uint32_t b) {
        const auto key = std::minmax(a, b);
        if (auto it = middles.find(key); it != middles.end()) return it->second;
        points.push_back(glm::normalize(points[a] + points[b]));
        return middles[key] = static_cast<std::uint32_t>(points.size() - 1);
    };
    std::vector<std::array<std::uint32_t, 3>> divided;
    for (const auto& f : faces) {
        const auto ab = middle(f[0], f[1]), bc = middle(f[1], f[2]), ca = middle(f[2], f[0]);
        divided.push_back({f[0], ab, ca});
        divided.push_back({f[1], bc, ab});
        divided.push_back({f[2], ca, bc});
        divided.push_back({ab, bc, ca});
    }
    // Shared corners are moved, once each, before they are copied out per face, so neighbouring
    // faces still meet and no crack opens.
    for (size_t i = 0; i < points.size(); ++i) {
        std::uint32_t h = static_cast<std::uint32_t>(i) * 0x9e3779b9u ^ seed * 0x85ebca6bu;
        h ^= h >> 15;
        h *= 0x2c1b3c6du;
        h ^= h >> 12;
        // h % 1000 maps 0 to 999 onto -1 to 1. With `lumps` at 0.22 the factor runs from 0.78 to
        // 1.22, which puts the corners of a 1 m rock 0.39 to 0.61 m from its centre.
        const float knock = 1.0f + lumps * (static_cast<float>(h % 1000u) / 999.0f * 2.0f - 1.0f);
        points[i] *= knock;
    }
    Mesh mesh;
    for (const auto& f : divided) {
        const vec3 a = points[f[0]] * size * 0.5f, b = points[f[1]] * size * 0.5f,
                   c = points[f[2]] * size * 0.5f;
        vec3 n = glm::normalize(glm::cross(b - a, c - a));
        // The shape surrounds the origin, so a normal pointing against the sum of the corners
        // faces inwards. Normal and index order are then reversed together, or shading and winding
        // would disagree.
        const bool inward = glm::dot(n, a + b + c) < 0.0f;
        if (inward) n = -n;
        const TextureFrame frame = FrameOf(n);
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        for (const vec3& p : {a, b, c})
            mesh.vertices.push_back(Make(
                p, n, vec2(glm::dot(p, frame.tangent), glm::dot(p, frame.bitangent)) / tile, frame.tangent));
        if (inward)
            for (auto k : {base, base + 2, base + 1}) mesh.indices.push_back(k);
        else
            for (auto k : {base, base + 1, base + 2}) mesh.indices.push_back(k);
    }
    return mesh;
}

// Ear clipping of a simple polygon, counter-clockwise: triangles as index triples.
std::vector<std::uint32_t> Triangulate(const std::vector<vec2>& polygon) {
    std::vector<std::uint32_t> left(polygon.size());
    for (std::uint32_t i = 0; i < left.size(); ++i) left[i] = i;
    std::vector<std::uint32_t> out;
    auto cross = [](vec2 a, vec2 b, vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
    // A round that finds no ear leaves `left` unchanged, so without this count an outline that
    // crosses itself could loop for ever. When it runs out, the triangles clipped so far are
    // returned.
    size_t guard = 0;
    while (left.size() > 3 && guard++ < polygon.size() * polygon.size()) {
        for (size_t i = 0; i < left.size(); ++i) {
            const auto a = left[(i + left.size() - 1) % left.size()], b = left[i],
                       c = left[(i + 1) % left.size()];
            if (cross(polygon[a], polygon[b], polygon[c]) <= 0.0f) continue;  // a reflex corner
            bool empty = true;
            for (auto p : left)
                if (p != a && p != b && p != c && cross(polygon[a], polygon[b], polygon[p]) >= 0.0f &&
                    cross(polygon[b], polygon[c], polygon[p]) >= 0.0f &&
                    cross(polygon[c], polygon[a], polygon[p]) >= 0.0f)
                    empty = false;
            if (!empty) continue;
            for (auto k : {a, b, c}) out.push_back(k);
            // The erase shifts the positions in `left`, so the search starts afresh. A square 0,
            // 1, 2, 3 clips 3, 0, 1 here and leaves 1, 2, 3 as the last triangle.
            left.erase(left.begin() + static_cast<long>(i));
            break;
        }
    }
    if (left.size() == 3)
        for (auto k : left) out.push_back(k);
    return out;
}

Mesh PrismMesh(const std::vector<vec2>& profile, float length, float tile) {
    Mesh mesh;
    const float h = length * 0.5f;
    for (size_t i = 0; i < profile.size(); ++i) {
        // The modulo closes the outline, so a profile must not repeat its first point at the end:
        // that edge would have no length, and Face could not take a normal from it.
        const vec2 a = profile[i], b = profile[(i + 1) % profile.size()];
        // Counter-clockwise profile: the outside of edge a -> b is to its right.
        Face(mesh, {a.x, a.y, -h}, vec3(b - a, 0.0f), {0.0f, 0.0f, length}, tile, false);
    }
    const auto caps = Triangulate(profile);
    for (int side = 0; side < 2; ++side) {
        const float z = side == 0 ? h : -h;
        const vec3 n{0.0f, 0.0f, side == 0 ? 1.0f : -1.0f};
        const TextureFrame frame = FrameOf(n);
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        for (const vec2& p : profile) {
            const vec3 at{p.x, p.y, z};
            mesh.vertices.push_back(
                Make(at, n, vec2(glm::dot(at, frame.tangent), glm::dot(at, frame.bitangent)) / tile,
                     frame.tangent));
        }
        // Seen from behind the profile runs clockwise, so the -z end reads each triple backwards.
        for (size_t i = 0; i + 2 < caps.size(); i += 3) {
            if (side == 0)
                for (size_t k = 0; k < 3; ++k) mesh.indices.push_back(base + caps[i + k]);
            else
                for (size_t k = 3; k-- > 0;) mesh.indices.push_back(base + caps[i + k]);
        }
    }
    return mesh;
}

}  // namespace

// The part's centre and turn are not applied here. A prism takes only its length from `size`, and
// `faceUv` has an effect on boxes alone.
engine::Mesh PartMesh(const PropPart& part) {
    const float tile = MaterialLibrary::TileMetres(part.material);
    switch (part.shape) {
        case PropPart::Shape::Box:
            return BoxMesh(part.size, tile, part.faceUv);
        case PropPart::Shape::Cylinder:
            return RoundMesh(part.size, 1.0f, tile);
        case PropPart::Shape::Cone:
            return RoundMesh(part.size, 0.0f, tile);
        case PropPart::Shape::Ball:
            return FacetedMesh(part.size, 0.08f, 7u, tile);
        case PropPart::Shape::Rock:
            // The part's variant shifts the seed, so rocks of one size differ by variant, while
            // balls share a fixed seed.
            return FacetedMesh(part.size, 0.22f, 31u + static_cast<std::uint32_t>(part.variant), tile);
        case PropPart::Shape::Prism:
            return PrismMesh(part.profile, part.size.z, tile);
    }
    return {};
}

// The turn acts first, about the part's own centre; in the other order it would swing the part
// round the prop's origin.
glm::mat4 PartTransform(const PropPart& part) {
    return glm::translate(glm::mat4(1.0f), part.centre) *
           glm::mat4_cast(engine::EulerDegrees(part.turn.x, part.turn.y, part.turn.z));
}

// Yaw turns the same way as Solid::ToWorld: 90 degrees brings the prop's +z to world +x.
glm::mat4 PlacementTransform(const PropPlacement& prop) {
    return glm::translate(glm::mat4(1.0f), prop.position) *
           glm::rotate(glm::mat4(1.0f), glm::radians(prop.yaw), vec3(0.0f, 1.0f, 0.0f));
}

// Only a name not met before adds a list, so meshes are built on the first call for it. Entry i
// belongs to kind.parts[i] and needs that part's PartTransform. Two kinds with one name would
// share the first one's meshes. The map keeps a view of the name, so its characters must outlive
// this object. Returned references survive later additions, as map nodes do not move.
const std::vector<engine::MeshRef>& PropModels::PartsOf(const PropKind& kind) {
    auto [it, added] = parts_.try_emplace(kind.name);
    if (added)
        for (const auto& part : kind.parts) it->second.push_back(engine::MakeMesh(PartMesh(part)));
    return it->second;
}

}  // namespace world
