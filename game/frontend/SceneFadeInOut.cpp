/*
 * Moves the image colour a fraction of the way to transparent black each frame until it is nearly
 * invisible.
 */
#include "game/frontend/SceneFadeInOut.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"

void SceneFadeInOut::OnUpdate() {
    if (!sceneStarting) return;
    auto* image = gameObject().GetComponent<engine::Image>();
    if (!image) return;
    // At 0.02 seconds a frame the default speed gives 0.03, so alpha goes from 1 to 0.97, then
    // 0.9409. Clamping stops a long frame from overshooting.
    const float t = std::clamp(fadeSpeed * engine::GetTime().deltaTime, 0.0f, 1.0f);
    image->color = glm::mix(image->color, glm::vec4(0.0f), t);
    // Proportional steps shrink towards zero without landing on it, so a threshold ends the fade.
    if (image->color.a <= 0.01f) {
        image->color = glm::vec4(0.0f);
        image->SetEnabled(false);
        sceneStarting = false;
    }
}
