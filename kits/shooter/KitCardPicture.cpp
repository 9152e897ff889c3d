/*
 * Enables the camera only on the update where the widget turns from hidden to shown.
 */
#include "kits/shooter/KitCardPicture.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace kit {

void KitCardPicture::OnUpdate() {
    const bool shown = shownBy && shownBy->activeInHierarchy();
    if (lens) lens->SetEnabled(shown && !shown_);
    shown_ = shown;
}

}  // namespace kit
