#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// An oriented box: `size` is the full extent along the object's local axes.
class BoxCollider final : public Collider {
public:
    glm::vec3 size{1.0f};

    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;
};

}  // namespace engine
