#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Draws the camera on its object into a widget's rectangle, wherever the window's shape and the HUD
// size put that widget (a radar view in its frame), less an inset on every side.
class ViewportOnWidget final : public Component {
public:
    Handle<RectTransform> widget;
    float inset = 0.0f;  // canvas units

    // The camera's viewport (0..1 of the window, from the bottom left) for a widget's rectangle.
    static glm::vec4 ViewportOf(const Rect& widgetRect, float inset, const Rect& canvas);

private:
    void OnUpdate() override;
};

}  // namespace engine
