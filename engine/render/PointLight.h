#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// A light at its object's position that fades out at `range` (muzzle flashes, explosions). The
// renderer lights with the few nearest the camera.
class PointLight final : public Component {
public:
    PointLight() : Component(DataOnly{}) {}
    glm::vec3 color{1.0f, 0.8f, 0.5f};
    float intensity = 1.0f;
    float range = 6.0f;
};

}  // namespace engine
