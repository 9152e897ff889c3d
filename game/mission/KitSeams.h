#pragma once
#include <string>

namespace kit {
class ShooterKit;
}

// The game's rules inside the shooter kit: the kill, the loadout, auto-fire and the health and
// ammunition displays.
void InstallKitSeams(kit::ShooterKit& kit);

// The health display's number as text: whole numbers without decimals ("Health : 97").
std::string HealthNumberText(float number);

// The kit slot that the store's weapon `index` (0..7) fills in the player's inventory.
inline constexpr int KitSlotOfStoreWeapon(int index) {
    return index + 2;
}
