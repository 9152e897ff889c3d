#pragma once
#include <cmath>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace kit {

// The kit's health text. The kit hands it a number whenever the player is damaged or healed.
class KitHealthDisplay : public engine::Component {
public:
    engine::Text* text = nullptr;
    bool showNegative = false;
    float lastShown = NAN;

    // Hands a number to the display; the game's rule (or the plain text) shows it.
    void Show(float number);
};

}  // namespace kit
