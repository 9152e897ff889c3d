/*
 * Looks the player's current weapon up afresh for each shot, so a weapon switch needs no rewiring
 * here, and a missing inventory or weapon simply means that nothing fires.
 */
#include "kits/shooter/KitFireButton.h"

#include "engine/core/Engine.h"
#include "engine/ui/Selectable.h"
#include "kits/shooter/KitWeapon.h"
#include "kits/shooter/KitWeaponInventory.h"

namespace kit {

namespace {

KitWeapon* PlayerWeapon() {
    auto* inventory = KitWeaponInventory::OfPlayer(engine::Engine::Current());
    return inventory ? inventory->current() : nullptr;
}

}  // namespace

void KitFireButton::FirePlayerWeapon() {
    if (auto* weapon = PlayerWeapon()) weapon->Fire();
}

void KitFireButton::OnCreate() {
    if (!button) button = gameObject().GetComponent<engine::Button>();
}

void KitFireButton::OnUpdate() {
    // A time scale of zero stops held fire only; a click calls FirePlayerWeapon without passing
    // this test.
    if (!button || !button->pressed() || engine::GetTime().timeScale <= 0.0f) return;
    if (auto* weapon = PlayerWeapon(); weapon && weapon->automatic) weapon->Fire();
}

}  // namespace kit
