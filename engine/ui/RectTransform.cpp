/*
 * Works out where a widget lies on the canvas. Place() finds the nearest ancestor with a
 * RectTransform, has that one placed first, then anchors its own rectangle inside the result; the
 * HUD flag comes down the same way. Nothing is cached, so each call repeats the walk and follows
 * changes of parent, screen or HUD size.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/DisplaySettings.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gui.h"

namespace engine {

namespace {

float HudScale() {
    const auto* display = Engine::HasCurrent() ? Engine::Current().Find<DisplaySettings>() : nullptr;
    return display ? display->hudScale : 1.0f;
}

}  // namespace

Rect CanvasRect() {
    const glm::vec2 size = Engine::HasCurrent() ? GetScreen().canvas : glm::vec2(1280.0f, 720.0f);
    return {0, 0, size.x, size.y};
}

Rect ReferenceArea() {
    const Rect canvas = CanvasRect();
    constexpr float w = CanvasFit::kReferenceWidth, h = CanvasFit::kReferenceHeight;
    // On a 1707 x 720 canvas the area starts at x = 213.5, y = 0.
    return {(canvas.width - w) * 0.5f, (canvas.height - h) * 0.5f, w, h};
}

Rect RectTransform::WorldRect() const {
    return Place().rect;
}

float RectTransform::drawScale() const {
    return Place().hud ? HudScale() : 1.0f;
}

RectTransform::Placed RectTransform::Place() const {
    // Parents and anchor play no part here, and the size is taken without HUD scaling. The chain
    // of targets must not lead back to this widget, or the recursion would not end.
    if (const RectTransform* target = centredOn.get()) {
        const glm::vec2 c = target->WorldRect().center();
        return {{c.x - rect.width * 0.5f, c.y - rect.height * 0.5f, rect.width, rect.height}, false};
    }
    const RectTransform* up = nullptr;
    for (auto* p = gameObject().parent(); p && !up; p = p->parent()) up = p->GetComponent<RectTransform>();
    Placed parent{};
    if (up) {
        parent = up->Place();
    } else {
        // A canvas's root lies over the whole screen, or over the reference area in its middle.
        const auto* canvas = gameObject().GetComponent<Canvas>();
        // Only a Canvas on this very object counts; without one the reference area is used.
        parent.rect = canvas && canvas->wholeScreen ? CanvasRect() : ReferenceArea();
    }
    const bool hud = parent.hud || hudScaled;
    // The factor is applied once however many ancestors are marked hudScaled, because only a flag
    // is inherited, not a product of scales.
    const float k = hud ? HudScale() : 1.0f;
    Rect r{rect.x * k, rect.y * k, rect.width * k, rect.height * k};
    const Rect& within = parent.rect;
    switch (anchor) {
        case Anchor::TopLeft:
            break;
        case Anchor::Top:
            // On a centred axis the offset counts from the middle, so 0 means exactly centred.
            r.x += (within.width - r.width) * 0.5f;
            break;
        case Anchor::TopRight:
            // On the right and bottom edges the offset counts inwards: in a parent 1280 wide, x =
            // 20 and width 100 give 1160.
            r.x = within.width - r.width - r.x;
            break;
        case Anchor::Left:
            r.y += (within.height - r.height) * 0.5f;
            break;
        case Anchor::Center:
            r.x += (within.width - r.width) * 0.5f;
            r.y += (within.height - r.height) * 0.5f;
            break;
        case Anchor::Right:
            r.x = within.width - r.width - r.x;
            r.y += (within.height - r.height) * 0.5f;
            break;
        case Anchor::BottomLeft:
            r.y = within.height - r.height - r.y;
            break;
        case Anchor::Bottom:
            r.x += (within.width - r.width) * 0.5f;
            r.y = within.height - r.height - r.y;
            break;
        case Anchor::BottomRight:
            r.x = within.width - r.width - r.x;
            r.y = within.height - r.height - r.y;
            break;
        case Anchor::Stretch:
            // Here width and height are the right and bottom insets: in a parent 400 wide, x = 10
            // and width = 30 leave 360.
            r = {r.x, r.y, within.width - r.x - r.width, within.height - r.y - r.height};
            break;
    }
    // Up to here the rectangle is relative to the parent; this moves it into canvas coordinates.
    r.x += within.x;
    r.y += within.y;
    return {r, hud};
}

}  // namespace engine
