#include "kits/touch/TouchStick.h"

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

void TouchStick::OnEnable() {
    if (auto* controls = FindControls()) controls->Join(*this);
}

void TouchStick::OnDisable() {
    Selectable::PointerUp({}, false);
    value_ = lookDelta_ = glm::vec2(0.0f);
    if (auto* controls = FindControls()) controls->Leave(*this);
}

}  // namespace touch
