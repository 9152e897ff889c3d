/*
 * Makes a Bullet box from half extents, taking negative sizes as positive and keeping each half at
 * least 0.001.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

namespace engine {

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const glm::vec3& scale) const {
    const glm::vec3 half = glm::max(glm::abs(size * scale) * 0.5f, glm::vec3(0.001f));
    return std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
}

}  // namespace engine
