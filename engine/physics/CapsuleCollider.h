#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// An upright capsule; `height` is the full height including both caps.
class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;

    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;
};

// A Bullet capsule along y of the given full height (never shorter than its two caps).
std::unique_ptr<btCollisionShape> MakeCapsuleShape(float radius, float height);

}  // namespace engine
