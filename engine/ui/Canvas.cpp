/*
 * Lists the widgets of canvases from back to front and tests a point against them in reverse, so
 * the one drawn last is hit first. Both the lists and the hits go through CollectGraphics, so a
 * widget on an inactive object or under a hidden canvas can't be hit either.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

void CollectGraphics(GameObject& root, std::vector<Graphic*>& out) {
    if (!root.activeInHierarchy() || root.destroyed()) return;
    // A canvas that is not shown drops its whole branch here, nested canvases included.
    if (auto* canvas = root.GetComponent<Canvas>(); canvas && canvas->enabled() && !canvas->shown()) return;
    // An object's own widgets go in before its children's, so children lie over their parent.
    for (auto* g : root.GetComponents<Graphic>())
        if (g->enabled()) out.push_back(g);
    for (auto* child : root.children()) CollectGraphics(*child, out);
}

std::vector<Canvas*> ActiveCanvases() {
    auto& engine = Engine::Current();
    std::vector<Canvas*> canvases = engine.persistentScene().FindObjectsOfType<Canvas>();
    for (auto* c : engine.activeScene().FindObjectsOfType<Canvas>()) canvases.push_back(c);
    // Nested canvases draw with their parent's tree.
    canvases.erase(std::remove_if(canvases.begin(), canvases.end(),
                                  [](Canvas* c) {
                                      // The search starts at the parent so that a canvas can't
                                      // find itself.
                                      auto* p = c->gameObject().parent();
                                      return !c->enabled() || !c->shown() ||
                                             (p && p->GetComponentInParent<Canvas>());
                                  }),
                   canvases.end());
    // Stability matters for equal sorting orders: they stay as collected, with the persistent
    // scene's canvases behind the active scene's.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return canvases;
}

static void Hits(GameObject& root, glm::vec2 point, std::vector<Graphic*>& out) {
    std::vector<Graphic*> drawn;
    CollectGraphics(root, drawn);
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it)
        if ((*it)->raycastTarget && (*it)->Raycast(point)) out.push_back(*it);
}

std::vector<Graphic*> GraphicRaycaster::Raycast(glm::vec2 point) const {
    std::vector<Graphic*> out;
    Hits(gameObject(), point, out);
    return out;
}

std::vector<Graphic*> GraphicRaycaster::RaycastAll(glm::vec2 point) {
    std::vector<Graphic*> out;
    auto canvases = ActiveCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) Hits((*it)->gameObject(), point, out);
    return out;
}

}  // namespace engine
