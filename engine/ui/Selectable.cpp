/*
 * Turns presses, drags and submits into clicks, switches and scroll values. A release over the
 * control and Submit() both end in Activate(), which each kind of control may override, while a
 * scrollbar follows the pointer directly through SetFromPoint. Toggles and scrollbars compare with
 * the old value first, so their handlers run only on a real change.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

glm::vec4 Selectable::tint() const {
    // The order is the priority: disabled hides pressed, and pressed hides highlighted.
    if (!interactable_) return disabledColor;
    if (pressed_) return pressedColor;
    return highlighted_ ? highlightedColor : normalColor;
}

void Selectable::Submit() {
    if (interactable_ && enabled() && gameObject().activeInHierarchy()) Activate();
}

void Selectable::PointerUp(glm::vec2, bool over) {
    const bool wasPressed = pressed_;
    // Cleared before Activate(), so handlers already see the control released.
    pressed_ = false;
    if (wasPressed && over && interactable_ && gameObject().activeInHierarchy()) Activate();
}

bool Button::Click() {
    if (!interactable() || !gameObject().activeInHierarchy() || !enabled()) return false;
    // A handler may change the listener list (or load a scene); call a copy.
    auto handlers = onClick_;
    for (auto& h : handlers) h();
    return true;
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    // The state and checkmark change before the handlers run, so a handler reading isOn() gets the
    // new value.
    SetIsOnWithoutNotify(on);
    auto handlers = onChanged_;
    for (auto& h : handlers) h(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    if (checkmark) checkmark->SetActive(on);
}

void Scrollbar::SetValue(float v) {
    // clamp would let NaN through, and NaN never equals the old value, so it is turned into 0
    // first.
    v = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
    if (v == value_) return;
    value_ = v;
    auto handlers = onChanged_;
    for (auto& h : handlers) h(v);
}

void Scrollbar::PointerDown(glm::vec2 p) {
    Selectable::PointerDown(p);
    SetFromPoint(p);
}

void Scrollbar::PointerDrag(glm::vec2 p) {
    SetFromPoint(p);
}

void Scrollbar::SetFromPoint(glm::vec2 p) {
    if (!interactable()) return;
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    const Rect r = rt->WorldRect();
    switch (direction) {
        case Direction::BottomToTop:
            // Screen y grows downwards, hence the 1 minus: on a track at y = 100 with height 200,
            // a point at 150 gives 0.75. Points past the ends are clamped by SetValue.
            SetValue(r.height > 0 ? 1.0f - (p.y - r.y) / r.height : 0.0f);
            break;
        case Direction::TopToBottom:
            SetValue(r.height > 0 ? (p.y - r.y) / r.height : 0.0f);
            break;
        case Direction::LeftToRight:
            SetValue(r.width > 0 ? (p.x - r.x) / r.width : 0.0f);
            break;
    }
}

}  // namespace engine
