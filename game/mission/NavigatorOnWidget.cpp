/*
 * Copies the widget's rectangle into the navigator's offset and size each frame, and leaves it
 * alone while either is missing.
 */
#include "game/mission/NavigatorOnWidget.h"

#include "game/mission/Navigation.h"

void NavigatorOnWidget::OnUpdate() {
    const engine::RectTransform* place = widget.get();
    if (!navigator || !place) return;
    const engine::Rect r = place->WorldRect();
    navigator->PositionAlignment = Alignment::LeftTop;
    navigator->PositionOffset = r.min();
    navigator->Size = r.width;
}
