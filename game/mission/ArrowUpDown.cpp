#include "game/mission/ArrowUpDown.h"

#include "engine/ui/Selectable.h"

void ArrowUpDown::Show(bool up, bool down) {
    if (upArrow) upArrow->SetActive(up);
    if (downArrow) downArrow->SetActive(down);
}

void ArrowUpDown::OnStart() {
    if (!scrollBar) return;
    const float v = scrollBar->value();
    if (v == 1.0f)
        Show(false, true);
    else if (v >= 0.0f && v < 1.0f)
        Show(true, false);
}

void ArrowUpDown::OnUpdate() {
    if (!scrollBar) return;
    const float v = scrollBar->value();
    // Between the bands the arrows keep what they showed, so they don't flicker at a band's edge.
    if (v >= 0.8f)
        Show(false, true);
    else if (v > 0.3f && v < 0.7f)
        Show(true, true);
    else if (v < 0.25f)
        Show(true, false);
}
