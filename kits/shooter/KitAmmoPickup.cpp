/*
 * Tops up the carried weapons from a pickup in reach, plays a sound and destroys the pickup.
 */
#include "kits/shooter/KitAmmoPickup.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "kits/shooter/KitPlayer.h"
#include "kits/shooter/KitSounds.h"
#include "kits/shooter/KitWeapon.h"
#include "kits/shooter/KitWeaponInventory.h"

namespace kit {

bool KitAmmoPickup::PickUp(KitWeaponInventory& inventory) {
    // A pickup already destroyed must not pay out a second time.
    if (gameObject().destroyed()) return false;
    if (glm::distance(inventory.transform().position(), transform().position()) > reach) return false;
    for (size_t i = 0; i < inventory.slots.size(); ++i) {
        auto& slot = inventory.slots[i];
        if (!slot.carried || !slot.weapon) continue;
        // Only the reserve grows, not the loaded rounds: a magazineSize of 30 with 2 magazines
        // adds 60.
        if (slot.weapon->kind == WeaponKind::HitScan)
            slot.weapon->reserve += slot.weapon->magazineSize * magazines;
        if (slot.weapon->kind == WeaponKind::Thrown) slot.weapon->reserve += 1;
    }
    if (auto* player = inventory.gameObject().GetComponent<KitPlayer>(); player && player->audio)
        player->audio->PlayOneShot(sounds::Pickup());
    scene().Destroy(gameObject());
    return true;
}

}  // namespace kit
