#include "kits/shooter/KitWeapon.h"

namespace kit {

bool KitWeapon::isShoot = false;

bool KitWeapon::Fire() {
    if (melee) return true;
    if (rounds <= 0) return false;
    --rounds;
    return true;
}

}  // namespace kit
