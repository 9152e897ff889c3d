#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// Marks level geometry the navigation mesh is built from: the solid BoxColliders and
// MeshColliders of this object and, with `includeChildren`, of its descendants. Spheres,
// capsules, triggers and inactive colliders do not count.
class NavMeshSource final : public Component {
public:
    bool includeChildren = true;

    // Appends this source's triangles in world space.
    void CollectTriangles(std::vector<glm::vec3>& vertices, std::vector<std::uint32_t>& indices) const;
};

}  // namespace engine
