#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace world {

// A piece of the world's solid matter, as colliders, the navigation mesh, the light bake and the map
// reader see it: a box, or a wedge whose top rises along its local +z from its bottom at the -z end
// to its full height at the +z end (ramps, stairs). Turned by `yaw` degrees about y (0: local axes
// are the world's; 90: local +z is world +x).
struct Solid {
    enum class Shape : std::uint8_t { Box, Wedge };
    Shape shape = Shape::Box;
    glm::vec3 centre{0.0f};  // of the bounding box, world space
    glm::vec3 size{1.0f};    // full extents along the local axes
    float yaw = 0.0f;
    int owner = -1;  // the piece or prop it belongs to; the bake lets a piece's surfaces see through it

    glm::vec3 ToLocal(const glm::vec3& world) const;      // relative to the centre, in the local axes
    glm::vec3 ToWorld(const glm::vec3& local) const;      // turns a vector from the local axes to the world's
    glm::vec3 TurnToLocal(const glm::vec3& world) const;  // and back
    // Its vertical span over a world point (x, z): bottom and top, or nothing beside it.
    std::optional<glm::vec2> SpanAt(glm::vec2 xz) const;
    bool Contains(const glm::vec3& point) const;
    // Distance along a ray (unit `direction`) to where it enters the solid, within [0, maxDistance].
    std::optional<float> Hit(const glm::vec3& origin, const glm::vec3& direction, float maxDistance) const;
    // The world-space rectangle it covers on the ground: min x, min z, max x, max z.
    glm::vec4 Footprint() const;
};

// The solids of a map in a coarse grid of ground cells, for fast point and ray questions.
class SolidField {
public:
    // `area` is the ground rectangle (min x, min z, max x, max z) the questions are asked in.
    SolidField(std::vector<Solid> solids, glm::vec4 area, float bucketMetres = 4.0f);

    float top() const { return top_; }  // the highest point of any solid
    const glm::vec4& area() const { return area_; }

    // A floor one can stand on: its height and the owner of the solid whose top it is (-1: the ground).
    struct Level {
        float height = 0.0f;
        int owner = -1;
    };
    // Where one can stand over (x, z): every floor (the ground at 0 or the top of a solid) with at
    // least `headroom` of free space above it, lowest first.
    std::vector<Level> StandingLevels(glm::vec2 xz, float headroom) const;
    bool InsideAny(const glm::vec3& point) const;
    // Whether any solid comes within `radius` of a point (by its bounding box).
    bool AnyNear(const glm::vec3& point, float radius) const;
    // Whether a ray meets a solid (other than `ignoreOwner`'s) within `maxDistance`. The ground is
    // not a solid here; callers add it when they need it.
    bool Blocked(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 int ignoreOwner = -1) const;
    // The nearest hit along the ray, if any.
    std::optional<float> Nearest(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                 int ignoreOwner = -1) const;

private:
    template <typename Visit>
    void Walk(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, Visit&& visit) const;
    const std::vector<std::uint32_t>& BucketAt(glm::vec2 xz) const;

    std::vector<Solid> solids_;
    glm::vec4 area_;
    float bucket_;
    glm::ivec2 buckets_{0};
    std::vector<std::vector<std::uint32_t>> cells_;
    std::vector<std::uint32_t> outside_;  // solids reaching beyond the area
    float top_ = 0.0f;
};

}  // namespace world
