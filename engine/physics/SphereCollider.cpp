/*
 * Builds a Bullet sphere scaled by the largest axis: radius 0.5 at (1, 3, 2) becomes 1.5.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

namespace engine {

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const glm::vec3& scale) const {
    const float s = std::max({scale.x, scale.y, scale.z});
    return std::make_unique<btSphereShape>(std::max(radius * s, 0.001f));
}

}  // namespace engine
