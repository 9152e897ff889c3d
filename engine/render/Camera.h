#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Engine;

// A view into the scene. Cameras draw in order of `depth` (lowest first); each draws only the
// objects whose layer is in its `cullingMask`, into its `rect` of the window (0..1 each way,
// origin bottom left), so a second camera can show a small top-down view of one layer.
class Camera final : public Component {
public:
    enum class Clear { Sky, SolidColor, DepthOnly, Nothing };

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float depth = 0.0f;
    unsigned cullingMask = ~0u;
    // Layers drawn after the world, over a cleared depth buffer and with their own field of view
    // (the first-person weapon, so it never dips into a wall). The world pass leaves them out.
    unsigned overlayMask = 0u;
    float overlayFieldOfView = 55.0f;
    Clear clearFlags = Clear::Sky;
    glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units

    bool Sees(int layer) const { return (cullingMask >> layer) & 1u; }
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    // A world point in viewport coordinates: x, y in 0..1 from the bottom left, z the distance in
    // front of the camera (negative behind it).
    glm::vec3 WorldToViewportPoint(const glm::vec3& world, float aspect) const;

    // The first enabled camera tagged "MainCamera" in the active or persistent scene.
    static Camera* Main(const Engine& engine);
};

}  // namespace engine
