/*
 * Cuts flat faces into small cells, drops the cells hidden by solid matter and gathers the rest as
 * indexed triangles, in one batch per material and map chunk. Quad, Triangle and Floor lay a grid
 * over their face, ask Covered about a cell and then make its vertices on first need, so kept
 * neighbours share them within a batch. Add takes a finished mesh without cutting or hiding.
 * Throughout, a batch's seeThrough list must grow in step with its vertices. TakeBatches hands the
 * result over and leaves the builder empty.
 */
#include "kits/world/SurfaceBuilder.h"

#include <algorithm>
#include <cmath>

namespace world {

namespace {

// The offset lifts the test off the face itself, so the solid a face bounds does not bury it,
// while another solid resting flush against it does.
constexpr float kBuriedProbe = 0.02f;  // how far in front of a cell its middle is tested for solid matter

// Coordinates come from the world position alone: with a tangent along +x and a tile of 2, a
// vertex at x = 3 gets u = 1.5, whichever face it belongs to. The tangent's w of 1 matches
// FrameOf, whose bitangent is cross(normal, tangent).
engine::Vertex TexturedVertex(const glm::vec3& p, const glm::vec3& n, const TextureFrame& f, float tile) {
    engine::Vertex v;
    v.position = p;
    v.normal = n;
    v.uv = {glm::dot(p, f.tangent) / tile, glm::dot(p, f.bitangent) / tile};
    v.tangent = glm::vec4(f.tangent, 1.0f);
    return v;
}

}  // namespace

TextureFrame FrameOf(const glm::vec3& n) {
    // For a nearly vertical normal the cross product with the y axis shrinks towards zero and
    // cannot be normalized, so floors and ceilings take world +x as tangent. On a floor v then
    // runs towards -z.
    if (std::abs(n.y) > 0.999f) {
        const glm::vec3 t{1.0f, 0.0f, 0.0f};
        return {t, glm::cross(n, t)};
    }
    // A wall facing +z gets tangent +x and bitangent +y.
    const glm::vec3 t = glm::normalize(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), n));
    return {t, glm::cross(n, t)};
}

// Both lengths are divisors later on, hence the lower bounds. The solids are kept by reference and
// must outlive the builder.
SurfaceBuilder::SurfaceBuilder(const SolidField& solids, float maxEdge, float chunkMetres)
    : solids_(solids), maxEdge_(std::max(maxEdge, 0.1f)), chunk_(std::max(chunkMetres, 1.0f)) {}

// Rounding down keeps chunks equal in size across the origin: with 32 m chunks, x = 5 falls in
// chunk 0 and x = -5 in chunk -1, where a plain cast would put both in 0.
std::pair<int, int> SurfaceBuilder::ChunkOf(const glm::vec3& where) const {
    return {static_cast<int>(std::floor(where.x / chunk_)), static_cast<int>(std::floor(where.z / chunk_))};
}

// The reference stays good while other batches are added, since map nodes do not move; Quad and
// Floor hold such pointers across cells. TakeBatches ends their life.
SurfaceBatch& SurfaceBuilder::BatchAt(const MaterialKey& key, const glm::vec3& where) {
    const auto chunk = ChunkOf(where);
    auto [it, added] = batches_.try_emplace({key, chunk});
    if (added) {
        it->second.key = key;
        it->second.chunk = {chunk.first, chunk.second};
    }
    return it->second;
}

// The middle is tested first, which settles most open cells with one probe. Corners are then drawn
// 2% towards the middle, so that a cell ending exactly at the edge of its cover is not judged on
// the boundary itself. The list must not be empty, as its size is a divisor.
bool SurfaceBuilder::Covered(std::initializer_list<glm::vec3> corners, const glm::vec3& normal) const {
    glm::vec3 middle{0.0f};
    for (const auto& c : corners) middle += c;
    middle /= static_cast<float>(corners.size());
    if (!Buried(middle, normal)) return false;
    // A cell only partly under something stays, or a hole would open beside it.
    for (const auto& c : corners)
        if (!Buried(c + (middle - c) * 0.02f, normal)) return false;
    return true;
}

bool SurfaceBuilder::Buried(const glm::vec3& point, const glm::vec3& normal) const {
    const glm::vec3 probe = point + normal * kBuriedProbe;
    // Below the ground, beyond the map's edge (the outside of its outer walls) or inside something
    // solid: no one sees it.
    const glm::vec4 area = solids_.area();
    // The underside of a box standing on the ground probes at y = -0.02 and is dropped, while the
    // ground itself probes at +0.02 and is left to the solids. The area holds min x, min z, max x,
    // max z, so its y and w are compared with z.
    return probe.y < 0.0f || probe.x < area.x || probe.z < area.y || probe.x > area.z || probe.z > area.w ||
           solids_.InsideAny(probe);
}

void SurfaceBuilder::Quad(const MaterialKey& key, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                          const glm::vec3& d, float tileMetres, int seeThrough) {
    const glm::vec3 u = b - a, v = d - a;
    const glm::vec3 cross = glm::cross(u, v);
    // A face without area has no normal to compute, so it adds nothing.
    if (glm::length(cross) < 1e-8f) return;
    const glm::vec3 n = glm::normalize(cross);
    const TextureFrame frame = FrameOf(n);
    // The small slack stops rounding error from adding a row: an edge of 3.00001 with a maxEdge of
    // 1 gives 3 cells, one of 2.5 also gives 3.
    const int cu = std::max(1, static_cast<int>(std::ceil(glm::length(u) / maxEdge_ - 1e-4f)));
    const int cv = std::max(1, static_cast<int>(std::ceil(glm::length(v) / maxEdge_ - 1e-4f)));
    auto corner = [&](int i, int j) {
        const float s = static_cast<float>(i) / static_cast<float>(cu),
                    t = static_cast<float>(j) / static_cast<float>(cv);
        // Bilinear, so a face that is not quite a parallelogram still meets its corners.
        return (a * (1.0f - s) + b * s) * (1.0f - t) + (d * (1.0f - s) + c * s) * t;
    };
    // A big face is shared out among the chunks its cells lie in; in each, the vertex of grid corner
    // (i, j) is made when a kept cell first needs it.
    struct Part {
        std::pair<int, int> chunk;
        SurfaceBatch* batch;
        std::vector<std::uint32_t> index;
    };
    std::vector<Part> parts;
    // The returned reference holds only until another chunk grows the vector, so each cell fetches
    // its part anew. A corner on the border of two chunks is made once in each, because indices
    // count within one batch.
    auto partAt = [&](const glm::vec3& middle) -> Part& {
        const auto chunk = ChunkOf(middle);
        for (auto& p : parts)
            if (p.chunk == chunk) return p;
        parts.push_back({chunk, &BatchAt(key, middle),
                         std::vector<std::uint32_t>(static_cast<size_t>((cu + 1) * (cv + 1)), UINT32_MAX)});
        return parts.back();
    };
    for (int j = 0; j < cv; ++j)
        for (int i = 0; i < cu; ++i) {
            const glm::vec3 middle = (corner(i, j) + corner(i + 1, j + 1)) * 0.5f;
            // Tested before the part is fetched, so a hidden cell leaves behind neither a batch
            // nor a vertex.
            if (Covered({corner(i, j), corner(i + 1, j), corner(i + 1, j + 1), corner(i, j + 1)}, n))
                continue;
            Part& part = partAt(middle);
            auto vertex = [&](int ci, int cj) {
                // Row by row: with 3 cells along u, corner (2, 1) sits in slot 1 * 4 + 2 = 6.
                auto& slot = part.index[static_cast<size_t>(cj * (cu + 1) + ci)];
                if (slot == UINT32_MAX) {
                    slot = static_cast<std::uint32_t>(part.batch->mesh.vertices.size());
                    part.batch->mesh.vertices.push_back(TexturedVertex(corner(ci, cj), n, frame, tileMetres));
                    part.batch->seeThrough.push_back(seeThrough);
                }
                return slot;
            };
            const std::uint32_t p00 = vertex(i, j), p10 = vertex(i + 1, j), p11 = vertex(i + 1, j + 1),
                                p01 = vertex(i, j + 1);
            for (auto k : {p00, p10, p11, p00, p11, p01}) part.batch->mesh.indices.push_back(k);
        }
}

// Listing the corners as a, d, c, b walks the same outline backwards, which flips the normal Quad
// computes. A face edge-on to `facing` keeps the order given.
void SurfaceBuilder::QuadFacing(const MaterialKey& key, const glm::vec3& a, const glm::vec3& b,
                                const glm::vec3& c, const glm::vec3& d, const glm::vec3& facing,
                                float tileMetres, int seeThrough) {
    if (glm::dot(glm::cross(b - a, d - a), facing) >= 0.0f)
        Quad(key, a, b, c, d, tileMetres, seeThrough);
    else
        Quad(key, a, d, c, b, tileMetres, seeThrough);
}

// Swapping b and c reverses the winding, and with it the normal.
void SurfaceBuilder::TriangleFacing(const MaterialKey& key, const glm::vec3& a, const glm::vec3& b,
                                    const glm::vec3& c, const glm::vec3& facing, float tileMetres,
                                    int seeThrough) {
    if (glm::dot(glm::cross(b - a, c - a), facing) >= 0.0f)
        Triangle(key, a, b, c, tileMetres, seeThrough);
    else
        Triangle(key, a, c, b, tileMetres, seeThrough);
}

// Unlike Quad, the whole triangle goes to the chunk of its centroid, even where it reaches into
// others. One division count k serves all three sides, taken from the longest: 2.5 m with a
// maxEdge of 1 gives k = 3 and so 9 small triangles.
void SurfaceBuilder::Triangle(const MaterialKey& key, const glm::vec3& a, const glm::vec3& b,
                              const glm::vec3& c, float tileMetres, int seeThrough) {
    const glm::vec3 cross = glm::cross(b - a, c - a);
    if (glm::length(cross) < 1e-8f) return;
    const glm::vec3 n = glm::normalize(cross);
    const TextureFrame frame = FrameOf(n);
    const float longest = std::max({glm::distance(a, b), glm::distance(b, c), glm::distance(c, a)});
    const int k = std::max(1, static_cast<int>(std::ceil(longest / maxEdge_ - 1e-4f)));
    SurfaceBatch& batch = BatchAt(key, (a + b + c) / 3.0f);
    engine::Mesh& mesh = batch.mesh;
    // Rows of a triangular grid: point (i, j) with i + j <= k lies at a + (b - a) i/k + (c - a) j/k.
    auto at = [&](int i, int j) {
        return a + (b - a) * (static_cast<float>(i) / static_cast<float>(k)) +
               (c - a) * (static_cast<float>(j) / static_cast<float>(k));
    };
    // A full square of slots keeps the indexing simple; those with i + j > k stay unused.
    std::vector<std::uint32_t> index(static_cast<size_t>((k + 1) * (k + 1)), UINT32_MAX);
    auto vertex = [&](int i, int j) {
        auto& slot = index[static_cast<size_t>(j * (k + 1) + i)];
        if (slot == UINT32_MAX) {
            slot = static_cast<std::uint32_t>(mesh.vertices.size());
            mesh.vertices.push_back(TexturedVertex(at(i, j), n, frame, tileMetres));
            batch.seeThrough.push_back(seeThrough);
        }
        return slot;
    };
    auto emit = [&](int i0, int j0, int i1, int j1, int i2, int j2) {
        if (Covered({at(i0, j0), at(i1, j1), at(i2, j2)}, n)) return;
        for (auto v : {vertex(i0, j0), vertex(i1, j1), vertex(i2, j2)}) mesh.indices.push_back(v);
    };
    for (int j = 0; j < k; ++j)
        for (int i = 0; i + j < k; ++i) {
            emit(i, j, i + 1, j, i, j + 1);
            // The second triangle fills the gap between upright ones and exists only short of the
            // slanted edge: for k = 3 there are 6 upright and 3 inverted.
            if (i + j + 1 < k) emit(i + 1, j, i + 1, j + 1, i, j + 1);
        }
}

void SurfaceBuilder::Floor(const glm::vec4& area, const std::function<MaterialKey(const glm::vec3&)>& pick,
                           const std::function<float(const MaterialKey&)>& tileMetres) {
    const glm::vec3 up{0.0f, 1.0f, 0.0f};
    const TextureFrame frame = FrameOf(up);
    // Rounding outwards covers the whole area, and the clamp in `at` trims the overhang: from x =
    // -2.5 with cells of 1, the first corner is lattice -3 moved to -2.5, leaving a cell half a
    // metre wide.
    const int i0 = static_cast<int>(std::floor(area.x / maxEdge_)),
              i1 = static_cast<int>(std::ceil(area.z / maxEdge_));
    const int j0 = static_cast<int>(std::floor(area.y / maxEdge_)),
              j1 = static_cast<int>(std::ceil(area.w / maxEdge_));
    auto at = [&](int i, int j) {
        return glm::vec3(std::clamp(static_cast<float>(i) * maxEdge_, area.x, area.z), 0.0f,
                         std::clamp(static_cast<float>(j) * maxEdge_, area.y, area.w));
    };
    // Per batch, the vertex of each lattice corner once made.
    std::map<SurfaceBatch*, std::map<std::pair<int, int>, std::uint32_t>> corners;
    for (int j = j0; j < j1; ++j)
        for (int i = i0; i < i1; ++i) {
            const glm::vec3 a = at(i, j), c = at(i + 1, j + 1);
            // Clamping can leave a border cell with next to no width, which is skipped.
            if (c.x - a.x < 1e-4f || c.z - a.z < 1e-4f) continue;
            const glm::vec3 middle = (a + c) * 0.5f;
            if (Covered({a, glm::vec3(c.x, 0.0f, a.z), c, glm::vec3(a.x, 0.0f, c.z)}, up)) continue;
            const MaterialKey key = pick(middle);
            SurfaceBatch& batch = BatchAt(key, middle);
            // Sharing stops at the batch: where material or chunk changes, both sides make their
            // own vertex at the same place.
            auto& made = corners[&batch];
            const float tile = tileMetres(key);
            auto vertex = [&](int ci, int cj) {
                auto [it, added] = made.try_emplace({ci, cj}, 0u);
                if (added) {
                    it->second = static_cast<std::uint32_t>(batch.mesh.vertices.size());
                    batch.mesh.vertices.push_back(TexturedVertex(at(ci, cj), up, frame, tile));
                    batch.seeThrough.push_back(-1);
                }
                return it->second;
            };
            // Counter-clockwise seen from above: +x, then towards -z.
            const std::uint32_t p00 = vertex(i, j + 1), p10 = vertex(i + 1, j + 1), p11 = vertex(i + 1, j),
                                p01 = vertex(i, j);
            for (auto k : {p00, p10, p11, p00, p11, p01}) batch.mesh.indices.push_back(k);
        }
}

// The mesh is filed whole under the chunk of the transform's translation, wherever its vertices
// reach.
void SurfaceBuilder::Add(const MaterialKey& key, const engine::Mesh& part, const glm::mat4& transform,
                         int seeThrough) {
    if (part.vertices.empty()) return;
    SurfaceBatch& batch = BatchAt(key, glm::vec3(transform[3]));
    batch.mesh.Append(part, transform);
    // Growing the list fills only the new entries, so earlier parts in the batch keep their
    // owners.
    batch.seeThrough.resize(batch.mesh.vertices.size(), seeThrough);
}

std::vector<SurfaceBatch> SurfaceBuilder::TakeBatches() {
    std::vector<SurfaceBatch> out;
    // Batches without triangles are left out, such as one Triangle opened before finding all its
    // cells covered. The rest come out in map order, by material key and then chunk.
    for (auto& [key, batch] : batches_)
        if (!batch.mesh.indices.empty()) out.push_back(std::move(batch));
    batches_.clear();
    return out;
}

}  // namespace world
