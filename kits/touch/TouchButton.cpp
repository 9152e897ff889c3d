#include "kits/touch/TouchButton.h"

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

void TouchButton::OnDisable() {
    // A hidden button lets go, or the player would run on forever.
    Selectable::PointerUp({}, false);
    latched_ = false;
}

}  // namespace touch
