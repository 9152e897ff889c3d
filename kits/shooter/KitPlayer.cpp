#include "kits/shooter/KitPlayer.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "kits/shooter/KitHealthDisplay.h"

namespace kit {

void KitPlayer::OnStart() {
    // Starting a player unfreezes the game, as the kit always has.
    engine::GetTime().timeScale = 1.0f;
    if (healthDisplay) healthDisplay->Show(hitPoints);
}

void KitPlayer::ApplyDamage(float amount) {
    if (amount <= 0.0f) return;
    hitPoints -= amount;
    if (healthDisplay) healthDisplay->Show(std::nearbyint(hitPoints));
}

void KitPlayer::Heal(float amount) {
    if (amount <= 0.0f) return;
    hitPoints = std::min(hitPoints + amount, maximumHitPoints);
    if (healthDisplay) healthDisplay->Show(std::nearbyint(hitPoints));
}

}  // namespace kit
