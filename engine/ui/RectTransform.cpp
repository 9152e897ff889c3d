#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

namespace engine {

Rect CanvasRect() {
    return {0, 0, 1280, 720};
}

Rect RectTransform::WorldRect() const {
    if (const RectTransform* target = centredOn.get()) {
        const glm::vec2 c = target->WorldRect().center();
        return {c.x - rect.width * 0.5f, c.y - rect.height * 0.5f, rect.width, rect.height};
    }
    Rect parent = CanvasRect();
    for (auto* p = gameObject().parent(); p; p = p->parent())
        if (auto* prt = p->GetComponent<RectTransform>()) {
            parent = prt->WorldRect();
            break;
        }
    Rect r = rect;
    switch (anchor) {
        case Anchor::TopLeft:
            break;
        case Anchor::Top:
            r.x += (parent.width - r.width) * 0.5f;
            break;
        case Anchor::TopRight:
            r.x = parent.width - r.width - r.x;
            break;
        case Anchor::Left:
            r.y += (parent.height - r.height) * 0.5f;
            break;
        case Anchor::Center:
            r.x += (parent.width - r.width) * 0.5f;
            r.y += (parent.height - r.height) * 0.5f;
            break;
        case Anchor::Right:
            r.x = parent.width - r.width - r.x;
            r.y += (parent.height - r.height) * 0.5f;
            break;
        case Anchor::BottomLeft:
            r.y = parent.height - r.height - r.y;
            break;
        case Anchor::Bottom:
            r.x += (parent.width - r.width) * 0.5f;
            r.y = parent.height - r.height - r.y;
            break;
        case Anchor::BottomRight:
            r.x = parent.width - r.width - r.x;
            r.y = parent.height - r.height - r.y;
            break;
        case Anchor::Stretch:
            r = {rect.x, rect.y, parent.width - rect.x - rect.width, parent.height - rect.y - rect.height};
            break;
    }
    r.x += parent.x;
    r.y += parent.y;
    return r;
}

}  // namespace engine
