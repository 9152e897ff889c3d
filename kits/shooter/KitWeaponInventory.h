#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace kit {

class KitWeapon;

// The player's ordered weapon slots. Slot 0 is the knife, 1 the default rifle, 2 to 9 the store's
// weapons and 10 the grenades.
class KitWeaponInventory : public engine::Component {
public:
    struct Slot {
        KitWeapon* weapon = nullptr;
        bool carried = false;
    };
    static constexpr int kGrenadeSlot = 10;

    std::vector<Slot> slots;
    int firstWeapon = 0;     // the slot taken in hand at start, when carried
    int currentWeapon = -1;  // the slot in hand

    KitWeapon* current() const;
    bool Carried(int slot) const;
    void SetCarried(int slot, bool carried);
    void SetAmmo(int slot, int rounds);
    // Takes a carried slot in hand; false when the slot is not carried.
    bool Select(int slot);

protected:
    void OnStart() override;
};

}  // namespace kit
