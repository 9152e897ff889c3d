#include "kits/shooter/ClassWideState.h"

#include "kits/shooter/KitWeapon.h"

namespace kit {

void ResetClassWideState() {
    KitWeapon::ResetClassWideState();
}

}  // namespace kit
