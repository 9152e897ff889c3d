/*
 * Computes a camera's matrices from its transform and fields at each call, caching nothing, and
 * maps world points to the viewport through those same matrices.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"

namespace engine {

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    // The object's scale is left out, so a scaled camera object does not distort the view.
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // The engine looks along +z; the GL view space looks along -z.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    if (orthographic)
        return glm::ortho(-orthographicSize * aspect, orthographicSize * aspect, -orthographicSize,
                          orthographicSize, nearClip, farClip);
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

glm::mat4 Camera::OverlayProjectionMatrix(float aspect) const {
    constexpr float kOverlayNear = 0.01f, kOverlayFar = 50.0f;
    // The near plane is at most 0.01, so things held close to the eye are not cut off by the
    // world's larger nearClip.
    return glm::perspective(glm::radians(overlayFieldOfView), aspect, std::min(nearClip, kOverlayNear),
                            kOverlayFar);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world, float aspect) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix(aspect) * view;
    // A point level with the eye in perspective has w 0, which must not become a divisor.
    const float w = clip.w != 0.0f ? clip.w : 1e-6f;
    // Dividing by the size of w keeps a point behind the camera on its own side: clip.x 2 with w
    // -4 gives 0.5, so viewport 0.75, where the signed w would mirror it to 0.25.
    const float ndcX = orthographic ? clip.x : clip.x / std::abs(w);
    const float ndcY = orthographic ? clip.y : clip.y / std::abs(w);
    return {ndcX * 0.5f + 0.5f, ndcY * 0.5f + 0.5f, -view.z};
}

Camera* Camera::Main(const Engine& engine) {
    for (GameObject* o : engine.FindGameObjectsWithTag("MainCamera"))
        if (auto* cam = o->GetComponent<Camera>(); cam && cam->enabled()) return cam;
    return nullptr;
}

}  // namespace engine
