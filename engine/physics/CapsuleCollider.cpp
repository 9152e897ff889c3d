/*
 * Builds capsules along y. Bullet wants the length between the cap centres, so both radii come off
 * the full height: radius 0.5 and height 2 give 1.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

namespace engine {

std::unique_ptr<btCollisionShape> MakeCapsuleShape(float radius, float height) {
    const float r = std::max(radius, 0.001f);
    return std::make_unique<btCapsuleShape>(r, std::max(height - 2.0f * r, 0.0f));
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const glm::vec3& scale) const {
    return MakeCapsuleShape(radius * std::max(scale.x, scale.z), height * scale.y);
}

}  // namespace engine
