#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct NavMeshSettings {
    float cellSize = 0.3f;
    float cellHeight = 0.2f;
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float agentClimb = 0.4f;
    float agentMaxSlope = 45.0f;  // degrees
    float maxEdgeLength = 12.0f;
    float maxSimplificationError = 1.3f;
    int minRegionSize = 8;  // cells per side; smaller isolated patches are dropped
    int mergeRegionSize = 20;
    bool operator==(const NavMeshSettings&) const = default;
};

// A walkable surface built from a triangle soup (Recast) and searched with Detour. Points are in
// world space; queries snap them to the mesh within a few metres.
class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(NavMesh&&) noexcept;
    NavMesh& operator=(NavMesh&&) noexcept;

    // Replaces the mesh; `indices` holds three vertex indices per triangle. False (and an empty
    // mesh) when nothing walkable could be built; a ground too narrow or too large for the cell size
    // is refused before Recast sees it, with the reason in buildError().
    bool Build(const std::vector<glm::vec3>& vertices, const std::vector<std::uint32_t>& indices,
               const NavMeshSettings& settings);
    const std::string& buildError() const { return buildError_; }
    void Clear();
    bool empty() const;
    int polygonCount() const;
    const NavMeshSettings& settings() const { return settings_; }

    // Path corners from `from` to `to`, both included; empty when either end is off the mesh or
    // the two are not connected.
    std::vector<glm::vec3> FindPath(const glm::vec3& from, const glm::vec3& to) const;
    // The nearest point on the mesh within `maxDistance`.
    std::optional<glm::vec3> SamplePosition(const glm::vec3& position, float maxDistance) const;
    // Walks the mesh surface from `from` towards `to` in a straight line; the point where the
    // mesh's edge stops it, or nullopt when the way is clear.
    std::optional<glm::vec3> Raycast(const glm::vec3& from, const glm::vec3& to) const;
    // A walker's place on this mesh between moves: the point it was left on and the polygon under it.
    // A move from that very point starts on that polygon instead of looking for it again. A place is
    // only good for the mesh that made it: forget it when the mesh is built again.
    struct Place {
        glm::vec3 point{0.0f};
        std::uint64_t polygon = 0;  // none known
    };
    // Where a walker at `from` ends up moving towards `to`, kept on the mesh and at its height; with a
    // place, it starts from the place when `from` is its point, and leaves the place where it ends.
    glm::vec3 MoveAlongSurface(const glm::vec3& from, const glm::vec3& to, Place* place = nullptr) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    NavMeshSettings settings_;
    std::string buildError_;
};

}  // namespace engine
