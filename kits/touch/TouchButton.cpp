#include "kits/touch/TouchButton.h"

#include "kits/touch/TouchControls.h"

namespace touch {

void TouchButton::PointerDown(glm::vec2 p) {
    if (!interactable()) return;
    Selectable::PointerDown(p);
    ++presses_;
    if (latching) latched_ = !latched_;
}

void TouchButton::PointerUp(glm::vec2 p, bool over) {
    Selectable::PointerUp(p, over);
}

void TouchButton::OnEnable() {
    if (auto* controls = FindControls()) controls->Join(*this);
}

void TouchButton::OnDisable() {
    // A hidden button lets go, or the player would run on forever.
    Selectable::PointerUp({}, false);
    latched_ = false;
    if (auto* controls = FindControls()) controls->Leave(*this);
}

}  // namespace touch
