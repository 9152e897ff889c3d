/*
 * Turns a triangle soup into a single-tile Detour mesh and answers path, nearest-point, ray and
 * movement queries on it. Build runs the Recast stages in a fixed order, each working on what came
 * before: heightfield, compact heightfield, regions, contours, polygons, detail heights, then the
 * packed Detour data. The result moves into impl_ only once it is complete, so a failed build
 * leaves the mesh empty. Queries check impl_ first, then find a starting polygon, as a rule
 * through Impl::Nearest, and share one filter that admits polygons carrying the walk flag.
 */
#include "engine/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace engine {

namespace {

// Also caps the length of a route: one that crosses more polygons comes back cut short of the
// goal's polygon, and FindPath then returns no corners.
constexpr int kMaxPathPolys = 512;
// The grid the walkable surface is rasterised into. Narrower than a few cells leaves nothing to walk
// once the agent's radius is taken off (and Recast fails on an empty field); far larger takes Recast
// minutes and hundreds of MB.
constexpr int kMinGridCells = 3;
constexpr int kMaxGridSide = 4096;
// Tighter than the side limit alone: 4096 x 1024 cells just fit, while 4096 x 1025 are refused.
constexpr long long kMaxGridCells = 4LL << 20;
constexpr int kVertsPerPoly = 6;
constexpr unsigned short kWalkFlag = 1;

// Objects from the Recast and Detour allocators must go back through their matching free
// functions, not through delete.
struct MeshDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
    void operator()(rcHeightfield* h) const { rcFreeHeightField(h); }
    void operator()(rcCompactHeightfield* h) const { rcFreeCompactHeightfield(h); }
    void operator()(rcContourSet* c) const { rcFreeContourSet(c); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* d) const { rcFreePolyMeshDetail(d); }
};
template <typename T>
using Owned = std::unique_ptr<T, MeshDeleter>;

glm::vec3 ToGlm(const float* v) {
    return {v[0], v[1], v[2]};
}

}  // namespace

// The query keeps a pointer to the mesh, so it is declared after it and is destroyed first.
struct NavMesh::Impl {
    Owned<dtNavMesh> mesh;
    Owned<dtNavMeshQuery> query;
    dtQueryFilter filter;
    float extents[3] = {2.0f, 4.0f, 2.0f};

    Impl() {
        filter.setIncludeFlags(kWalkFlag);
        filter.setExcludeFlags(0);
    }

    // Snaps p to the closest polygon the filter admits within a box reaching `ext` to each side of
    // it. Detour reports success even when the box holds no polygon, so the reference is tested as
    // well; on 0, onMesh is left unset.
    dtPolyRef Nearest(const glm::vec3& p, glm::vec3& onMesh, const float* ext = nullptr) const {
        dtPolyRef ref = 0;
        float nearest[3];
        if (dtStatusFailed(query->findNearestPoly(&p.x, ext ? ext : extents, &filter, &ref, nearest)) || !ref)
            return 0;
        onMesh = ToGlm(nearest);
        return ref;
    }
};

// These are defaulted here because unique_ptr needs the complete Impl to destroy it.
NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

void NavMesh::Clear() {
    impl_.reset();
}
bool NavMesh::empty() const {
    return !impl_;
}

int NavMesh::polygonCount() const {
    if (!impl_) return 0;
    const dtNavMesh& mesh = *impl_->mesh;
    const dtMeshTile* tile = mesh.getTile(0);
    return tile && tile->header ? tile->header->polyCount : 0;
}

// Triangles with an index out of range are dropped, as are one or two leftover indices at the end.
// settings_ keeps the values even when the build fails, and buildError_ stays empty unless a
// vertex is not finite or the grid size is refused.
bool NavMesh::Build(const std::vector<glm::vec3>& vertices, const std::vector<std::uint32_t>& indices,
                    const NavMeshSettings& s) {
    Clear();
    settings_ = s;
    buildError_.clear();
    std::vector<int> tris;
    tris.reserve(indices.size());
    const auto count = static_cast<std::uint32_t>(vertices.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
        if (indices[i] < count && indices[i + 1] < count && indices[i + 2] < count)
            for (int k = 0; k < 3; ++k) tris.push_back(static_cast<int>(indices[i + k]));
    // The negated comparisons also turn away NaN sizes. A surviving triangle proves there is at
    // least one vertex, which the next line relies on.
    if (tris.empty() || !(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f)) return false;
    const float* verts = &vertices[0].x;
    const int nv = static_cast<int>(vertices.size());
    const int nt = static_cast<int>(tris.size() / 3);

    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Recast wants these in whole cells, rounded so that the agent is never taken for smaller or
    // more able than it is: height and radius up, climb down. With the defaults, 1.8 / 0.2 gives 9
    // cells of height, 0.4 / 0.2 gives 2 of climb and 0.4 / 0.3 gives 2 of radius.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = s.maxSimplificationError;
    cfg.minRegionArea = s.minRegionSize * s.minRegionSize;
    cfg.mergeRegionArea = s.mergeRegionSize * s.mergeRegionSize;
    cfg.maxVertsPerPoly = kVertsPerPoly;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    // A NaN bound would pass both grid checks below, since comparisons with NaN are false, so such
    // vertices are refused first.
    const auto finite = [](const glm::vec3& v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    };
    if (!std::all_of(vertices.begin(), vertices.end(), finite)) {
        buildError_ = "a vertex is not a finite point";
        return false;
    }
    // The bounds take in vertices that no triangle uses, so a stray one widens the grid.
    rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
    // Rounds as rcCalcGridSize does, but in double, so that a huge extent is caught before it is
    // turned into an int. 30 m at 0.3 m a cell makes 100 columns.
    const double columns = std::floor((double{cfg.bmax[0]} - cfg.bmin[0]) / cfg.cs + 0.5);
    const double rows = std::floor((double{cfg.bmax[2]} - cfg.bmin[2]) / cfg.cs + 0.5);
    const auto cellCount = [](double cells) {
        return std::to_string(static_cast<long long>(std::min(cells, 1e15)));
    };
    if (columns < kMinGridCells || rows < kMinGridCells) {
        buildError_ = "the ground is " + cellCount(columns) + " x " + cellCount(rows) +
                      " cells, narrower than " + std::to_string(kMinGridCells) + " cells";
        return false;
    }
    if (columns > kMaxGridSide || rows > kMaxGridSide ||
        columns * rows > static_cast<double>(kMaxGridCells)) {
        buildError_ = "the ground is " + cellCount(columns) + " x " + cellCount(rows) + " cells, more than " +
                      std::to_string(kMaxGridSide) + " a side or " + std::to_string(kMaxGridCells) +
                      " in all";
        return false;
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    Owned<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return false;
    // Areas start at 0, unwalkable; the call below marks triangles whose upward normal is within
    // the slope limit, so winding matters and a floor wound face down is not walkable.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, tris.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nv, tris.data(), areas.data(), nt, *solid, cfg.walkableClimb))
        return false;
    // The order counts: this filter makes low obstacles such as kerbs walkable, and the ledge and
    // headroom filters must then be able to overrule it.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    Owned<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return false;
    solid.reset();
    // Pulls the walkable area in from walls and drops by the agent's radius, so queries can treat
    // the agent as a point. The distance field that follows must exist before the regions are
    // grown from it.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return false;
    if (!rcBuildDistanceField(&ctx, *chf)) return false;
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return false;

    Owned<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return false;
    Owned<rcPolyMesh> poly(rcAllocPolyMesh());
    if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) return false;
    Owned<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return false;
    if (poly->npolys == 0) return false;
    // The query filter looks at flags, not areas; with the flags left at zero no query would find
    // a polygon.
    for (int i = 0; i < poly->npolys; ++i)
        poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // World units here, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return false;

    auto impl = std::make_unique<Impl>();
    impl->mesh.reset(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA the mesh takes over the data and frees it with the tile; without a
    // mesh it must be freed here.
    if (!impl->mesh || dtStatusFailed(impl->mesh->init(data, size, DT_TILE_FREE_DATA))) {
        if (!impl->mesh) dtFree(data);
        return false;
    }
    impl->query.reset(dtAllocNavMeshQuery());
    // 2048 is the size of the search's node pool; a search that runs out of nodes gives only a
    // partial path, which FindPath rejects.
    if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh.get(), 2048))) return false;
    impl->extents[0] = impl->extents[2] = std::max(2.0f, s.agentRadius * 4.0f);
    impl->extents[1] = std::max(4.0f, s.agentHeight * 2.0f);
    impl_ = std::move(impl);
    return true;
}

std::vector<glm::vec3> NavMesh::FindPath(const glm::vec3& from, const glm::vec3& to) const {
    std::vector<glm::vec3> corners;
    if (!impl_) return corners;
    glm::vec3 start, end;
    const dtPolyRef startRef = impl_->Nearest(from, start);
    const dtPolyRef endRef = impl_->Nearest(to, end);
    if (!startRef || !endRef) return corners;
    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int count = 0;
    impl_->query->findPath(startRef, endRef, &start.x, &end.x, &impl_->filter, polys.data(), &count,
                           kMaxPathPolys);
    // A partial path ends somewhere else: the goal is not connected to the start.
    if (count == 0 || polys[static_cast<size_t>(count - 1)] != endRef) return corners;
    std::vector<float> straight(kMaxPathPolys * 3);
    int n = 0;
    impl_->query->findStraightPath(&start.x, &end.x, polys.data(), count, straight.data(), nullptr, nullptr,
                                   &n, kMaxPathPolys);
    for (int i = 0; i < n; ++i) corners.push_back(ToGlm(&straight[static_cast<size_t>(i) * 3]));
    return corners;
}

std::optional<glm::vec3> NavMesh::SamplePosition(const glm::vec3& position, float maxDistance) const {
    if (!impl_ || !(maxDistance > 0.0f)) return std::nullopt;
    // The search box reaches past the distance at its corners, hence the check on true distance
    // below: with a limit of 1, a point off by 0.9 in both x and z is about 1.27 away and is
    // refused.
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    glm::vec3 onMesh;
    if (!impl_->Nearest(position, onMesh, ext)) return std::nullopt;
    if (glm::distance(onMesh, position) > maxDistance) return std::nullopt;
    return onMesh;
}

std::optional<glm::vec3> NavMesh::Raycast(const glm::vec3& from, const glm::vec3& to) const {
    if (!impl_) return std::nullopt;
    glm::vec3 start;
    const dtPolyRef ref = impl_->Nearest(from, start);
    // Off the mesh the ray is blocked where it stands.
    if (!ref) return from;
    float t = 0.0f;
    float normal[3];
    std::vector<dtPolyRef> path(kMaxPathPolys);
    int count = 0;
    impl_->query->raycast(ref, &start.x, &to.x, &impl_->filter, &t, normal, path.data(), &count,
                          kMaxPathPolys);
    // Detour sets t to FLT_MAX when the ray reaches its end; otherwise t is the fraction
    // travelled, so 0.25 of an 8 m ray stops it 2 m along.
    if (t == FLT_MAX) return std::nullopt;
    return start + (to - start) * t;
}

// Without a mesh the move is unrestricted and gives `to`; with no polygon near `from` the walker
// stays put.
glm::vec3 NavMesh::MoveAlongSurface(const glm::vec3& from, const glm::vec3& to, Place* place) const {
    if (!impl_) return to;
    glm::vec3 start = from;
    dtPolyRef ref = 0;
    // The point must match exactly: a walker moved by other means since then may stand over
    // another polygon and has to be looked up again.
    if (place && place->polygon && place->point == from &&
        impl_->mesh->isValidPolyRef(static_cast<dtPolyRef>(place->polygon)))
        ref = static_cast<dtPolyRef>(place->polygon);
    else
        ref = impl_->Nearest(from, start);
    // Cleared before the early returns, so a failed move leaves no outdated polygon behind.
    if (place) place->polygon = 0;
    if (!ref) return from;
    float result[3];
    dtPolyRef visited[16];
    int count = 0;
    if (dtStatusFailed(impl_->query->moveAlongSurface(ref, &start.x, &to.x, &impl_->filter, result, visited,
                                                      &count, 16)) ||
        count == 0)
        return start;
    // moveAlongSurface does not fit the height to the surface, so it is read from the polygon the
    // move ended on; if that fails, the height stays as it was.
    float h = result[1];
    if (dtStatusSucceed(impl_->query->getPolyHeight(visited[count - 1], result, &h))) result[1] = h;
    if (place) *place = {ToGlm(result), visited[count - 1]};
    return ToGlm(result);
}

}  // namespace engine
