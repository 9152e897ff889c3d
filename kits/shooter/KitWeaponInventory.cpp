#include "kits/shooter/KitWeaponInventory.h"

#include "kits/shooter/KitWeapon.h"
#include "kits/shooter/ShooterKit.h"

namespace kit {

KitWeapon* KitWeaponInventory::current() const {
    if (currentWeapon < 0 || currentWeapon >= static_cast<int>(slots.size())) return nullptr;
    return slots[static_cast<size_t>(currentWeapon)].weapon;
}

bool KitWeaponInventory::Carried(int slot) const {
    return slot >= 0 && slot < static_cast<int>(slots.size()) && slots[static_cast<size_t>(slot)].carried;
}

void KitWeaponInventory::SetCarried(int slot, bool carried) {
    if (slot >= 0 && slot < static_cast<int>(slots.size())) slots[static_cast<size_t>(slot)].carried = carried;
}

void KitWeaponInventory::SetAmmo(int slot, int rounds) {
    if (slot < 0 || slot >= static_cast<int>(slots.size())) return;
    if (auto* w = slots[static_cast<size_t>(slot)].weapon) w->reserve = rounds;
}

bool KitWeaponInventory::Select(int slot) {
    if (!Carried(slot)) return false;
    currentWeapon = slot;
    return true;
}

void KitWeaponInventory::OnStart() {
    if (auto& rule = Rules().loadout) rule(*this);
    if (!Select(firstWeapon)) Select(0);
}

}  // namespace kit
