/*
 * Rewrites the ammunition text only when a count differs from the last one shown, unless an
 * ammoShown rule is set, which then replaces the whole call.
 */
#include "kits/shooter/KitAmmoDisplay.h"

#include "kits/shooter/ShooterKit.h"

namespace kit {

void KitAmmoDisplay::Show(int rounds, int reserve) {
    if (auto& rule = Rules().ammoShown) {
        rule(*this, rounds, reserve);
        return;
    }
    if (rounds == lastRounds && reserve == lastReserve) return;
    if (text)
        text->SetText(magazineMode ? "Ammo : " + std::to_string(rounds) + " / " + std::to_string(reserve)
                                   : "");
    lastRounds = rounds;
    lastReserve = reserve;
}

}  // namespace kit
