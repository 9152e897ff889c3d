/*
 * Each update fits the camera's viewport to a widget's rectangle, less an inset that follows the
 * widget's scale.
 */
#include "engine/render/ViewportOnWidget.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace engine {

glm::vec4 ViewportOnWidget::ViewportOf(const Rect& r, float inset, const Rect& canvas) {
    const float x = r.x + inset, y = r.y + inset, w = r.width - 2 * inset, h = r.height - 2 * inset;
    // Viewport y counts from the bottom: on a canvas 720 high, a 180 high area at the top starts
    // at 0.75.
    return {x / canvas.width, 1.0f - (y + h) / canvas.height, w / canvas.width, h / canvas.height};
}

void ViewportOnWidget::OnUpdate() {
    auto* camera = gameObject().GetComponent<Camera>();
    const RectTransform* place = widget.get();
    if (!camera || !place) return;
    camera->rect = ViewportOf(place->WorldRect(), inset * place->drawScale(), CanvasRect());
}

}  // namespace engine
