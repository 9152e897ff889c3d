#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// The scene's directional light; it shines along its object's forward axis.
class Light final : public Component {
public:
    glm::vec3 color{1.0f, 0.96f, 0.9f};
    float intensity = 1.0f;
};

}  // namespace engine
