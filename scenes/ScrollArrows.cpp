/*
 * Adds two arrow pictures to a list's panel and an ArrowUpDown component that is given both,
 * together with the list's scroll bar.
 */
#include "scenes/ScrollArrows.h"

#include "engine/ui/Selectable.h"
#include "game/mission/ArrowUpDown.h"
#include "scenes/PaintedTextures.h"
#include "scenes/WidgetBuilder.h"

namespace scenes {

void AddScrollArrows(engine::GameObject& parent, engine::Scrollbar& scrollBar) {
    using namespace ui;
    const WidgetBuilder b(kMenuTheme);
    auto& upArrow =
        b.Picture(parent, "upArrow", {0, 4, 48, 30}, Anchor::Top, paint::ScrollArrow(true)).gameObject();
    auto& downArrow =
        b.Picture(parent, "downArrow", {0, 4, 48, 30}, Anchor::Bottom, paint::ScrollArrow(false))
            .gameObject();
    // The component holds plain pointers, so the scroll bar and both arrows must stay alive for as
    // long as it uses them.
    auto& arrows = parent.AddComponent<ArrowUpDown>();
    arrows.scrollBar = &scrollBar;
    arrows.upArrow = &upArrow;
    arrows.downArrow = &downArrow;
}

}  // namespace scenes
