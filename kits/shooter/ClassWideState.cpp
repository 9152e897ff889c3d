/*
 * Resets the static values of weapons first, then those of NPCs.
 */
#include "kits/shooter/ClassWideState.h"

#include "kits/shooter/KitNpc.h"
#include "kits/shooter/KitWeapon.h"

namespace kit {

void ResetClassWideState() {
    KitWeapon::ResetClassWideState();
    KitNpc::ResetClassWideState();
}

}  // namespace kit
