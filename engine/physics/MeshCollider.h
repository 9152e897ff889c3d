#pragma once
#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// Static triangle geometry (level meshes). `indices` holds three vertex indices per triangle.
// A Rigidbody on the same object does not move it.
class MeshCollider final : public Collider {
public:
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;

    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;
    bool staticOnly() const override { return true; }
};

}  // namespace engine
