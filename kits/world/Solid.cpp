/*
 * Answers point, standing and ray questions about boxes and wedges that may be turned about y. A
 * Solid moves the question into its own frame, where it is an upright box centred on the origin,
 * with a sloping top if a wedge. SolidField sorts solid indices into a grid over x and z when it
 * is built, and its queries then test just the buckets they touch. Blocked and Nearest share Walk,
 * which steps along a ray and lets their callbacks shorten it. The indices point into solids_, so
 * that list must keep its order once the grid is filled.
 */
#include "kits/world/Solid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace world {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

glm::vec2 CosSin(float yawDegrees) {
    const float a = glm::radians(yawDegrees);
    return {std::cos(a), std::sin(a)};
}

}  // namespace

glm::vec3 Solid::ToLocal(const glm::vec3& world) const {
    return TurnToLocal(world - centre);
}

// Turns without shifting, so it suits directions as well as offsets from the centre. At yaw 90
// world +x becomes local +z.
glm::vec3 Solid::TurnToLocal(const glm::vec3& d) const {
    if (yaw == 0.0f) return d;
    const glm::vec2 cs = CosSin(yaw);
    return {d.x * cs.x - d.z * cs.y, d.y, d.x * cs.y + d.z * cs.x};
}

// Undoes TurnToLocal only: the centre is not added, so a caller that wants a position adds it, as
// Footprint does.
glm::vec3 Solid::ToWorld(const glm::vec3& local) const {
    if (yaw == 0.0f) return local;
    const glm::vec2 cs = CosSin(yaw);
    return {local.x * cs.x + local.z * cs.y, local.y, -local.x * cs.y + local.z * cs.x};
}

std::optional<glm::vec2> Solid::SpanAt(glm::vec2 xz) const {
    const glm::vec3 p = ToLocal({xz.x, centre.y, xz.y});
    const glm::vec3 h = size * 0.5f;
    if (std::abs(p.x) > h.x || std::abs(p.z) > h.z) return std::nullopt;
    const float bottom = centre.y - h.y;
    if (shape == Shape::Box) return glm::vec2(bottom, centre.y + h.y);
    // The wedge rises from nothing at local -z to full height at +z: 2 m high and 4 m long, at p.z
    // = 1 its top is 2 * (1 + 2) / 4 = 1.5 m above the bottom.
    return glm::vec2(bottom, bottom + size.y * (p.z + h.z) / size.z);
}

bool Solid::Contains(const glm::vec3& point) const {
    const glm::vec3 p = ToLocal(point);
    const glm::vec3 h = size * 0.5f;
    if (std::abs(p.x) > h.x || std::abs(p.y) > h.y || std::abs(p.z) > h.z) return false;
    return shape == Shape::Box || p.y + h.y <= size.y * (p.z + h.z) / size.z;
}

// Clips the ray against the three pairs of box sides, keeping the stretch from `near` to `far`
// that lies inside all of them. Distances count in lengths of `direction`, which turning does not
// change. An origin inside the solid gives 0.
std::optional<float> Solid::Hit(const glm::vec3& origin, const glm::vec3& direction,
                                float maxDistance) const {
    const glm::vec3 o = ToLocal(origin);
    const glm::vec3 dir = TurnToLocal(direction);
    const glm::vec3 h = size * 0.5f;
    float near = 0.0f, far = maxDistance;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to these sides never crosses them, so it misses unless it starts between
        // them; this also avoids dividing by zero.
        if (std::abs(dir[axis]) < 1e-12f) {
            if (o[axis] < -h[axis] || o[axis] > h[axis]) return std::nullopt;
            continue;
        }
        float t0 = (-h[axis] - o[axis]) / dir[axis], t1 = (h[axis] - o[axis]) / dir[axis];
        if (t0 > t1) std::swap(t0, t1);
        near = std::max(near, t0);
        far = std::min(far, t1);
        if (near > far) return std::nullopt;
    }
    if (shape == Shape::Wedge) {
        // Below the slope: y - s z <= -h.y + s h.z, with s the rise per run.
        const float s = size.y / size.z;
        const float limit = -h.y + s * h.z;
        const float along = dir.y - s * dir.z, at = o.y - s * o.z;
        if (std::abs(along) < 1e-12f) {
            if (at > limit) return std::nullopt;
        } else {
            // A ray climbing relative to the slope leaves the wedge here, any other enters. With
            // the wedge 2 m high and 4 m long, straight down from o = (0, 3, 1): at = 3 - 0.5 =
            // 2.5, along = -1, t = 2.5, which ends at y = 0.5, or 1.5 m above the base.
            const float t = (limit - at) / along;
            if (along > 0.0f)
                far = std::min(far, t);
            else
                near = std::max(near, t);
        }
        if (near > far) return std::nullopt;
    }
    return near;
}

// World bounds as min x, min z, max x, max z. A 1 m square turned by 45 degrees needs about 1.41 m
// each way.
glm::vec4 Solid::Footprint() const {
    glm::vec4 box{kInfinity, kInfinity, -kInfinity, -kInfinity};
    for (float sx : {-0.5f, 0.5f})
        for (float sz : {-0.5f, 0.5f}) {
            const glm::vec3 c = centre + ToWorld({size.x * sx, 0.0f, size.z * sz});
            box = {std::min(box.x, c.x), std::min(box.y, c.z), std::max(box.z, c.x), std::max(box.w, c.z)};
        }
    return box;
}

// Each solid goes into every bucket its footprint bounds touch, and anything beyond the area into
// the nearest edge buckets. BucketAt clamps in the same way, so points outside still find those
// solids. An area 10 m wide with 4 m buckets gets ceil(2.5) = 3 across.
SolidField::SolidField(std::vector<Solid> solids, glm::vec4 area, float bucketMetres)
    : solids_(std::move(solids)), area_(area), bucket_(std::max(bucketMetres, 0.5f)) {
    const glm::vec2 extent{std::max(area.z - area.x, bucket_), std::max(area.w - area.y, bucket_)};
    buckets_ = glm::max(glm::ivec2(glm::ceil(extent / bucket_)), glm::ivec2(1));
    cells_.resize(static_cast<size_t>(buckets_.x) * static_cast<size_t>(buckets_.y));
    for (std::uint32_t i = 0; i < solids_.size(); ++i) {
        const Solid& s = solids_[i];
        top_ = std::max(top_, s.centre.y + s.size.y * 0.5f);
        const glm::vec4 f = s.Footprint();
        auto bucketOf = [this](float v, float from, int count) {
            return std::clamp(static_cast<int>(std::floor((v - from) / bucket_)), 0, count - 1);
        };
        const int x0 = bucketOf(f.x, area_.x, buckets_.x), x1 = bucketOf(f.z, area_.x, buckets_.x);
        const int z0 = bucketOf(f.y, area_.y, buckets_.y), z1 = bucketOf(f.w, area_.y, buckets_.y);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                cells_[static_cast<size_t>(z) * static_cast<size_t>(buckets_.x) + static_cast<size_t>(x)]
                    .push_back(i);
    }
}

const std::vector<std::uint32_t>& SolidField::BucketAt(glm::vec2 xz) const {
    const int x = std::clamp(static_cast<int>(std::floor((xz.x - area_.x) / bucket_)), 0, buckets_.x - 1);
    const int z = std::clamp(static_cast<int>(std::floor((xz.y - area_.y) / bucket_)), 0, buckets_.y - 1);
    return cells_[static_cast<size_t>(z) * static_cast<size_t>(buckets_.x) + static_cast<size_t>(x)];
}

// Climbs through the solids over one spot, lowest bottom first, keeping the highest top so far as
// the floor. With headroom 1.8 and ground at 0, a slab from 3 to 3.2 gives both 0 and 3.2, but one
// from 1 to 1.2 gives only 1.2. The last floor has nothing above it and is always added, so the
// result is never empty.
std::vector<SolidField::Level> SolidField::StandingLevels(glm::vec2 xz, float headroom) const {
    struct Span {
        glm::vec2 span;
        int owner;
    };
    std::vector<Span> spans;
    for (auto i : BucketAt(xz))
        if (auto span = solids_[i].SpanAt(xz)) spans.push_back({*span, solids_[i].owner});
    std::sort(spans.begin(), spans.end(), [](auto& a, auto& b) { return a.span.x < b.span.x; });
    std::vector<Level> levels;
    Level floor;  // the ground, then the top of each span in turn
    for (const auto& [span, owner] : spans) {
        if (span.y <= floor.height) continue;  // wholly below the current floor
        // The small margin treats solids that touch as one stack, even when no headroom is asked
        // for.
        if (span.x > floor.height + 1e-4f && span.x - floor.height >= headroom) levels.push_back(floor);
        floor = {span.y, owner};
    }
    levels.push_back(floor);
    return levels;
}

bool SolidField::InsideAny(const glm::vec3& point) const {
    const auto& bucket = BucketAt({point.x, point.z});
    return std::any_of(bucket.begin(), bucket.end(), [&](auto i) { return solids_[i].Contains(point); });
}

// Tests against upright bounds grown by `radius`, not true distance, so it can say yes a little
// early: with radius 1, a point 0.9 m off a corner in both x and z counts, though it is 1.27 m
// away.
bool SolidField::AnyNear(const glm::vec3& point, float radius) const {
    const int x0 =
        std::clamp(static_cast<int>(std::floor((point.x - radius - area_.x) / bucket_)), 0, buckets_.x - 1);
    const int x1 =
        std::clamp(static_cast<int>(std::floor((point.x + radius - area_.x) / bucket_)), 0, buckets_.x - 1);
    const int z0 =
        std::clamp(static_cast<int>(std::floor((point.z - radius - area_.y) / bucket_)), 0, buckets_.y - 1);
    const int z1 =
        std::clamp(static_cast<int>(std::floor((point.z + radius - area_.y) / bucket_)), 0, buckets_.y - 1);
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x)
            for (auto i :
                 cells_[static_cast<size_t>(z) * static_cast<size_t>(buckets_.x) + static_cast<size_t>(x)]) {
                const Solid& s = solids_[i];
                const glm::vec4 f = s.Footprint();
                const float bottom = s.centre.y - s.size.y * 0.5f, top = s.centre.y + s.size.y * 0.5f;
                if (point.x >= f.x - radius && point.x <= f.z + radius && point.z >= f.y - radius &&
                    point.z <= f.w + radius && point.y >= bottom - radius && point.y <= top + radius)
                    return true;
            }
    return false;
}

template <typename Visit>
void SolidField::Walk(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      Visit&& visit) const {
    // Steps through the buckets under the ray's ground track (Amanatides and Woo), nearest first;
    // `visit` returns the distance beyond which nothing more is wanted.
    glm::vec2 p{(origin.x - area_.x) / bucket_, (origin.z - area_.y) / bucket_};
    const glm::vec2 d{direction.x / bucket_, direction.z / bucket_};
    glm::ivec2 cell{std::clamp(static_cast<int>(std::floor(p.x)), 0, buckets_.x - 1),
                    std::clamp(static_cast<int>(std::floor(p.y)), 0, buckets_.y - 1)};
    const glm::ivec2 step{d.x > 0 ? 1 : -1, d.y > 0 ? 1 : -1};
    glm::vec2 next, delta;
    for (int a = 0; a < 2; ++a) {
        if (std::abs(d[a]) < 1e-12f) {
            next[a] = delta[a] = kInfinity;
            continue;
        }
        const float boundary = static_cast<float>(cell[a] + (step[a] > 0 ? 1 : 0));
        // Ray distance to the first boundary on this axis: with 4 m buckets, direction.x = 1 and
        // p.x = 0.5, it is 0.5 / 0.25 = 2, then 4 more per bucket. A start clamped into an edge
        // bucket can have the boundary behind it, hence the floor of 0.
        next[a] = std::max((boundary - p[a]) / d[a], 0.0f);
        delta[a] = std::abs(1.0f / d[a]);
    }
    float limit = maxDistance;
    float entered = 0.0f;
    while (entered <= limit) {
        limit = std::min(limit, visit(cells_[static_cast<size_t>(cell.y) * static_cast<size_t>(buckets_.x) +
                                             static_cast<size_t>(cell.x)]));
        const int a = next.x < next.y ? 0 : 1;
        entered = next[a];
        next[a] += delta[a];
        cell[a] += step[a];
        if (cell[a] < 0 || cell[a] >= buckets_[a]) break;  // solids beyond the edge sit in its buckets
    }
}

bool SolidField::Blocked(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                         int ignoreOwner) const {
    if (direction.y > 0.0f && origin.y >= top_) return false;
    // Nothing rises above top_, so an upward ray can stop there: from y = 1 with direction.y = 0.5
    // and top_ = 6, that is at 10.
    if (direction.y > 0.0f) maxDistance = std::min(maxDistance, (top_ - origin.y) / direction.y);
    bool blocked = false;
    Walk(origin, direction, maxDistance, [&](const std::vector<std::uint32_t>& bucket) {
        for (auto i : bucket) {
            const Solid& s = solids_[i];
            // A negative owner is never skipped, even when ignoreOwner holds the same negative
            // number.
            if (s.owner >= 0 && s.owner == ignoreOwner) continue;
            // The test is whether there is a hit at all, so a distance of 0, from an origin inside
            // the solid, also blocks.
            if (s.Hit(origin, direction, maxDistance)) {
                blocked = true;
                // A negative limit ends the walk at once, since one hit settles the answer.
                return -1.0f;
            }
        }
        return maxDistance;
    });
    return blocked;
}

std::optional<float> SolidField::Nearest(const glm::vec3& origin, const glm::vec3& direction,
                                         float maxDistance, int ignoreOwner) const {
    std::optional<float> best;
    Walk(origin, direction, maxDistance, [&](const std::vector<std::uint32_t>& bucket) {
        for (auto i : bucket) {
            const Solid& s = solids_[i];
            if (s.owner >= 0 && s.owner == ignoreOwner) continue;
            if (auto t = s.Hit(origin, direction, best.value_or(maxDistance)); t && (!best || *t < *best))
                best = t;
        }
        // A hit may lie in a later bucket than the one that listed its solid, so the walk goes on
        // until buckets start beyond the best distance; stopping at the first hit could miss a
        // nearer solid.
        return best.value_or(maxDistance);
    });
    return best;
}

}  // namespace world
