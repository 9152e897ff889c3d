#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Engine;
}

namespace kit {

class KitWeapon;
class KitAmmoDisplay;

// The player's ordered weapon slots. Slot 0 is the knife, 1 the default rifle, 2 to 9 the store's
// weapons and 10 the grenades. Every frame it reads the controls: fire, reload, switch (number keys,
// wheel, switch button), throw a grenade, pick up ammunition; and hands the current weapon's counts
// to the ammunition display.
class KitWeaponInventory : public engine::Component {
public:
    struct Slot {
        KitWeapon* weapon = nullptr;
        bool carried = false;
    };
    static constexpr int kGrenadeSlot = 10;

    // The inventory of the active scene's "FPS Player", or null when there is none.
    static KitWeaponInventory* OfPlayer(const engine::Engine& engine);

    std::vector<Slot> slots;
    int firstWeapon = 0;     // the slot taken in hand at start, when carried
    int currentWeapon = -1;  // the slot in hand
    KitAmmoDisplay* ammoDisplay = nullptr;

    KitWeapon* current() const;
    bool Carried(int slot) const;
    void SetCarried(int slot, bool carried);
    void SetAmmo(int slot, int rounds);
    // Takes a carried slot in hand; false when the slot is not carried.
    bool Select(int slot);
    // The next (step +1) or previous (-1) carried slot after the current one.
    int NextCarried(int step) const;
    // Throws one grenade without taking the grenades in hand; false when there is none.
    bool ThrowGrenade();
    // Picks up the nearest ammunition within reach; false when none is near.
    bool PickUpAmmo();

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void ShowCounts();
    int Grenades() const;
    void ReportGrenades();

    int reportedGrenades_ = 0;
};

}  // namespace kit
