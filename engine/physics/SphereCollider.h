/*
 * A collider shaped as a ball, its radius given before object scale.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    float radius = 0.5f;

    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;
};

}  // namespace engine
