#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace kit {

// The kit's ammunition text. The current weapon hands it its counts every frame.
class KitAmmoDisplay : public engine::Component {
public:
    engine::Text* text = nullptr;
    bool magazineMode = true;  // off for weapons that do not reload (grenades)
    int lastRounds = -1;
    int lastReserve = -1;
    glm::vec4 normalColor{1.0f};

    void Show(int rounds, int reserve);
};

}  // namespace kit
