/*
 * Turns one finger's pointer events into a held direction or a running sum of look travel that its
 * reader drains. A press fixes the origin, drags feed value_ or lookDelta_ depending on kind, and
 * release or disabling lets go; a disabled stick also leaves the controls it joined.
 */
#include "kits/touch/TouchStick.h"

#include "engine/ui/Canvas.h"
#include "kits/touch/TouchControls.h"

namespace touch {

glm::vec2 TouchStick::TakeLookDelta() {
    const glm::vec2 d = lookDelta_;
    lookDelta_ = glm::vec2(0.0f);
    return d;
}

void TouchStick::PointerDown(glm::vec2 p) {
    if (!interactable()) return;
    Selectable::PointerDown(p);
    origin_ = last_ = p;
    value_ = glm::vec2(0.0f);
}

void TouchStick::PointerDrag(glm::vec2 p) {
    if (!pressed()) return;
    if (kind == Kind::Look) {
        lookDelta_ += p - last_;
    } else {
        // With a radius of 110, a drag 55 units to the right gives 0.5; past the radius the length
        // is held at 1, so a diagonal gains nothing.
        glm::vec2 v = (p - origin_) / radius;
        if (glm::length(v) > 1.0f) v = glm::normalize(v);
        value_ = {v.x, -v.y};  // the canvas's y runs down; forward is up the screen
    }
    last_ = p;
}

void TouchStick::PointerUp(glm::vec2 p, bool over) {
    Selectable::PointerUp(p, over);
    value_ = glm::vec2(0.0f);
}

bool TouchStick::IsRaycastLocationValid(glm::vec2 point) const {
    if (kind != Kind::Look) return true;
    std::vector<engine::Graphic*> shown;
    for (engine::Canvas* canvas : engine::ActiveCanvases())
        engine::CollectGraphics(canvas->gameObject(), shown);
    for (const engine::Graphic* g : shown) {
        if (!g->raycastTarget || !g->WorldRect().Contains(point)) continue;
        const auto* control = g->gameObject().GetComponentInParent<engine::Selectable>();
        const auto* stick = dynamic_cast<const TouchStick*>(control);
        // Look pads, this one included, do not count as cover; graphics that belong to no control
        // do not either.
        if (control && !(stick && stick->kind == Kind::Look)) return false;
    }
    return true;
}

void TouchStick::OnEnable() {
    if (auto* controls = FindControls()) controls->Join(*this);
}

void TouchStick::OnDisable() {
    Selectable::PointerUp({}, false);
    value_ = lookDelta_ = glm::vec2(0.0f);
    if (auto* controls = FindControls()) controls->Leave(*this);
}

}  // namespace touch
