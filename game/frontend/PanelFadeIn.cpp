/*
 * Looks up the image at each enable and does nothing without one.
 */
#include "game/frontend/PanelFadeIn.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

void PanelFadeIn::OnEnable() {
    if (auto* image = gameObject().GetComponent<engine::Image>()) image->CrossFadeAlpha(0.5f, 1.5f, false);
}
