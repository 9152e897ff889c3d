#pragma once
#include "engine/core/Component.h"

namespace kit {

class KitWeaponInventory;

// Ammunition lying on the map: picking it up tops up the reserve of every carried gun by a number
// of its magazines, and one grenade when the grenades are carried.
class KitAmmoPickup final : public engine::Component {
public:
    int magazines = 2;
    float reach = 2.5f;

    // Gives the ammunition to the inventory and removes the pickup. False when out of reach.
    bool PickUp(KitWeaponInventory& inventory);
};

}  // namespace kit
