#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// Scene-wide look: ambient light, linear distance fog and the sky colour that cameras clearing
// to the sky show. The renderer uses the first one in the active scene, defaults otherwise.
// The sky is a gradient from `skyHorizon` up to `skyTop` with the sun's disc (`sunDiscSize`, 0 for
// none) and clouds over `cloudCover` of it; ambient light comes from the sky above and from
// `groundColor` below.
class RenderSettings final : public Component {
public:
    glm::vec3 ambientLight{0.35f, 0.35f, 0.4f};
    bool fog = false;
    glm::vec3 fogColor{0.6f, 0.65f, 0.7f};
    float fogStartDistance = 30.0f;
    float fogEndDistance = 150.0f;
    glm::vec3 skyColor{0.45f, 0.62f, 0.85f};
    glm::vec3 skyTop{0.25f, 0.45f, 0.8f};
    glm::vec3 skyHorizon{0.6f, 0.72f, 0.88f};
    glm::vec3 groundColor{0.3f, 0.28f, 0.25f};
    float sunDiscSize = 0.0f;  // degrees across
    float cloudCover = 0.0f;   // 0..1
    glm::vec3 cloudColor{1.0f};
};

}  // namespace engine
