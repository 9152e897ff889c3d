/*
 * Shows a health number through the game's own rule if one is set, otherwise as plain text.
 */
#include "kits/shooter/KitHealthDisplay.h"

#include "kits/shooter/ShooterKit.h"

namespace kit {

void KitHealthDisplay::Show(float number) {
    if (auto& rule = Rules().healthShown) {
        rule(*this, number);
        return;
    }
    // lastShown starts as NaN, which equals nothing, so the first number is written.
    if (number == lastShown) return;
    if (text) text->SetText("Health : " + std::to_string(static_cast<int>(number)));
    lastShown = number;
}

}  // namespace kit
