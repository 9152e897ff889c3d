#pragma once
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace engine {

// The root of a UI tree. Canvases draw by sorting order, then scene order; widgets inside in hierarchy order.
class Canvas final : public Component {
public:
    int sortingOrder = 0;
    // Its widgets are placed over the whole screen, anchored to the window's own corners and edges (the
    // in-play display); otherwise over the 1280 x 720 reference area in the middle (menus laid out for it).
    bool wholeScreen = false;
    // Asked whenever the canvas is drawn or hit: while it says no, the canvas is neither (the on-screen
    // controls of an input not in use). Its objects keep their active state. A canvas inside another
    // hides just its own part of that tree this way.
    std::function<bool()> shownWhile;
    bool shown() const { return !shownWhile || shownWhile(); }
};

// Finds every active raycast-target widget under a point, front first.
class GraphicRaycaster final : public Component {
public:
    // Widgets of this raycaster's canvas only.
    std::vector<Graphic*> Raycast(glm::vec2 point) const;
    // Widgets of every active canvas in the engine's scenes, front canvas first.
    static std::vector<Graphic*> RaycastAll(glm::vec2 point);
};

// Every drawn widget of a canvas in drawing order (back to front), visiting only active objects.
void CollectGraphics(GameObject& root, std::vector<Graphic*>& out);
// Every active, shown canvas of the engine, back to front.
std::vector<Canvas*> ActiveCanvases();

}  // namespace engine
