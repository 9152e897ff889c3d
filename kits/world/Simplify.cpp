#include "kits/world/Simplify.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <queue>

namespace world {

namespace {

std::uint64_t EdgeKey(std::uint32_t a, std::uint32_t b) {
    return a < b ? (std::uint64_t{a} << 32) | b : (std::uint64_t{b} << 32) | a;
}

bool Alike(const engine::Vertex& a, const engine::Vertex& b, float tolerance) {
    return glm::dot(a.normal, b.normal) > 0.9999f && std::abs(a.light.x - b.light.x) <= tolerance &&
           std::abs(a.light.y - b.light.y) <= tolerance;
}

}  // namespace

void SimplifyUniformLight(engine::Mesh& mesh, std::vector<int>& perVertex, float tolerance) {
    const size_t vertexCount = mesh.vertices.size();
    const size_t triangleCount = mesh.indices.size() / 3;
    std::vector<std::array<std::uint32_t, 3>> triangles(triangleCount);
    std::vector<glm::vec3> facing(triangleCount);
    std::vector<bool> alive(triangleCount, true);
    std::vector<std::vector<std::uint32_t>> around(vertexCount);
    std::vector<std::uint64_t> edges;  // every triangle edge, to find the ones only one triangle has
    edges.reserve(triangleCount * 3);
    for (size_t t = 0; t < triangleCount; ++t) {
        for (int k = 0; k < 3; ++k)
            triangles[t][static_cast<size_t>(k)] = mesh.indices[t * 3 + static_cast<size_t>(k)];
        const auto& [a, b, c] = triangles[t];
        facing[t] = glm::cross(mesh.vertices[b].position - mesh.vertices[a].position,
                               mesh.vertices[c].position - mesh.vertices[a].position);
        for (auto v : triangles[t]) around[v].push_back(static_cast<std::uint32_t>(t));
        edges.push_back(EdgeKey(a, b));
        edges.push_back(EdgeKey(b, c));
        edges.push_back(EdgeKey(c, a));
    }
    // A vertex on an edge only one triangle has lies on a border: it stays.
    std::sort(edges.begin(), edges.end());
    std::vector<bool> fixed(vertexCount, false);
    for (size_t i = 0; i < edges.size();) {
        size_t j = i + 1;
        while (j < edges.size() && edges[j] == edges[i]) ++j;
        if (j - i == 1) fixed[edges[i] >> 32] = fixed[edges[i] & 0xffffffffu] = true;
        i = j;
    }
    // Small faces (a prop's, a step's) are mostly border: nothing much to gain.
    if (static_cast<size_t>(std::count(fixed.begin(), fixed.end(), false)) * 4 < vertexCount) return;

    auto turnsOver = [&](std::uint32_t from, std::uint32_t onto) {
        for (auto t : around[from]) {
            auto tri = triangles[t];
            if (std::find(tri.begin(), tri.end(), onto) != tri.end()) continue;  // folds away
            for (auto& v : tri)
                if (v == from) v = onto;
            const glm::vec3 n = glm::cross(mesh.vertices[tri[1]].position - mesh.vertices[tri[0]].position,
                                           mesh.vertices[tri[2]].position - mesh.vertices[tri[0]].position);
            if (glm::dot(n, facing[t]) <= 0.02f * glm::dot(facing[t], facing[t])) return true;
        }
        return false;
    };
    std::vector<std::uint32_t> ringBuffer;  // the neighbours of the vertex in hand, reused
    auto ringOf = [&](std::uint32_t v) -> std::vector<std::uint32_t>& {
        ringBuffer.clear();
        for (auto t : around[v])
            for (auto w : triangles[t])
                if (w != v && std::find(ringBuffer.begin(), ringBuffer.end(), w) == ringBuffer.end())
                    ringBuffer.push_back(w);
        return ringBuffer;
    };
    auto uniform = [&](std::uint32_t v, const std::vector<std::uint32_t>& ring) {
        return std::all_of(ring.begin(), ring.end(),
                           [&](auto w) { return Alike(mesh.vertices[v], mesh.vertices[w], tolerance); });
    };
    // Shortest edges first, so the triangles left stay well shaped; a vertex's stamp moves on whenever
    // its neighbourhood changes, which retires the candidates queued for it before.
    struct Candidate {
        float length;
        std::uint32_t from, onto, stamp;
        bool operator>(const Candidate& o) const { return length > o.length; }
    };
    std::priority_queue<Candidate, std::vector<Candidate>, std::greater<>> queue;
    std::vector<std::uint32_t> stamp(vertexCount, 0);
    // Each vertex offers its one best fold: onto its nearest neighbour that turns no triangle over.
    auto offer = [&](std::uint32_t v) {
        if (fixed[v] || around[v].empty()) return;
        auto& neighbours = ringOf(v);
        if (!uniform(v, neighbours)) return;
        const glm::vec3 at = mesh.vertices[v].position;
        std::sort(neighbours.begin(), neighbours.end(), [&](auto a, auto b) {
            return glm::distance(at, mesh.vertices[a].position) <
                   glm::distance(at, mesh.vertices[b].position);
        });
        for (auto w : neighbours)
            if (!turnsOver(v, w)) {
                queue.push({glm::distance(at, mesh.vertices[w].position), v, w, stamp[v]});
                return;
            }
    };
    for (std::uint32_t v = 0; v < vertexCount; ++v) offer(v);
    while (!queue.empty()) {
        const Candidate c = queue.top();
        queue.pop();
        const std::uint32_t v = c.from, onto = c.onto;
        // A stamp that has not moved means nothing round the vertex changed since its offer.
        if (c.stamp != stamp[v] || around[v].empty() || around[onto].empty()) continue;
        const std::vector<std::uint32_t> touched = ringOf(v);
        for (auto t : around[v]) {
            auto& tri = triangles[t];
            if (std::find(tri.begin(), tri.end(), onto) != tri.end()) {
                alive[t] = false;  // its edge to `onto` shrinks to nothing
                for (auto w : tri)
                    if (w != v) std::erase(around[w], t);
                continue;
            }
            for (auto& w : tri)
                if (w == v) w = onto;
            around[onto].push_back(t);
        }
        around[v].clear();
        for (auto w : touched) {
            ++stamp[w];
            offer(w);
        }
    }

    // The vertices still in use, in their old order.
    std::vector<std::uint32_t> renumber(vertexCount, UINT32_MAX);
    std::vector<engine::Vertex> vertices;
    std::vector<int> kept;
    std::vector<std::uint32_t> indices;
    for (size_t t = 0; t < triangleCount; ++t) {
        if (!alive[t]) continue;
        for (auto v : triangles[t]) {
            if (renumber[v] == UINT32_MAX) {
                renumber[v] = static_cast<std::uint32_t>(vertices.size());
                vertices.push_back(mesh.vertices[v]);
                kept.push_back(v < perVertex.size() ? perVertex[v] : -1);
            }
            indices.push_back(renumber[v]);
        }
    }
    mesh.vertices = std::move(vertices);
    mesh.indices = std::move(indices);
    perVertex = std::move(kept);
}

}  // namespace world
