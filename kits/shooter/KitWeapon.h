#pragma once
#include <string>

#include "engine/core/Component.h"

namespace kit {

// One weapon of the player's inventory.
class KitWeapon : public engine::Component {
public:
    // Set while the player is firing; enemies react to it.
    static bool isShoot;
    static void ResetClassWideState() { isShoot = false; }

    std::string weaponName;
    bool shooting = false;  // the auto-fire mark
    int magazineSize = 30;
    int rounds = 30;
    int reserve = 90;
    bool reloads = true;  // false for thrown weapons
    bool melee = false;

    // The fire routine: the weapon's own rules decide whether a shot leaves. True when one did.
    virtual bool Fire();
};

}  // namespace kit
