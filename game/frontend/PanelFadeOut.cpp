/*
 * Starts the fade anew at each enable; without an image nothing happens.
 */
#include "game/frontend/PanelFadeOut.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

void PanelFadeOut::OnEnable() {
    if (auto* image = gameObject().GetComponent<engine::Image>()) image->CrossFadeAlpha(0.0f, 1.0f, false);
}
