#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// Scene-wide look: ambient light, linear distance fog and the sky colour that cameras clearing
// to the sky show. The renderer uses the first one in the active scene, defaults otherwise.
class RenderSettings final : public Component {
public:
    glm::vec3 ambientLight{0.35f, 0.35f, 0.4f};
    bool fog = false;
    glm::vec3 fogColor{0.6f, 0.65f, 0.7f};
    float fogStartDistance = 30.0f;
    float fogEndDistance = 150.0f;
    glm::vec3 skyColor{0.45f, 0.62f, 0.85f};
};

}  // namespace engine
