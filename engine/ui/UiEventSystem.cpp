/*
 * Follows each finger from press to release. When a touch begins, the front control under it gets
 * the press and is remembered under the finger's id; later moves and the release go to that
 * remembered control, wherever the finger is by then. Touches that began on an overlay or on no
 * control are never remembered, so their later phases do nothing.
 */
#include "engine/ui/UiEventSystem.h"

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

namespace engine {

bool UiEventSystem::ClaimedByOverlay(glm::vec2 point) const {
    for (auto& claims : overlays_)
        if (claims(point)) return true;
    return false;
}

Selectable* UiEventSystem::ControlAt(glm::vec2 point) {
    auto hits = GraphicRaycaster::RaycastAll(point);
    if (hits.empty()) return nullptr;
    return hits.front()->gameObject().GetComponentInParent<Selectable>();
}

void UiEventSystem::BeginFrame(Engine& engine) {
    auto* input = engine.Find<Input>();
    if (!input) return;
    // Overlays claim their taps even while the game's input is blocked.
    for (const Touch& t : input->raw().touches()) {
        switch (t.phase) {
            case TouchPhase::Began: {
                if (ClaimedByOverlay(t.position)) break;
                if (auto* control = ControlAt(t.position)) {
                    control->PointerDown(t.position);
                    pressed_[t.fingerId] = control->HandleAs<Selectable>();
                }
                break;
            }
            case TouchPhase::Moved:
                if (auto it = pressed_.find(t.fingerId); it != pressed_.end() && it->second)
                    it->second->PointerDrag(t.position);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled: {
                auto it = pressed_.find(t.fingerId);
                if (it == pressed_.end()) break;
                Handle<Selectable> control = it->second;
                // The entry goes before PointerUp runs, so the map is not touched again after a
                // handler that may clear it.
                pressed_.erase(it);
                if (!control) break;
                // Only a finger lifted over the control it pressed counts as over; a cancelled
                // touch still releases the control, with false.
                const bool over = t.phase == TouchPhase::Ended && ControlAt(t.position) == control.get();
                control->PointerUp(t.position, over);
                break;
            }
            case TouchPhase::Stationary:
                break;
        }
    }
}

}  // namespace engine
