/*
 * Turns the player's controls into actions on an ordered list of weapon slots, and passes the
 * resulting counts on. At start the weapons are put out of hand, the loadout rule runs, and a
 * first slot is selected. Each update then handles switching, reloading, firing, grenades and
 * pickups in that order, before it reports grenades and refreshes the display. The methods share
 * currentWeapon, which Select changes, and the slots' carried flags, which decide what Select
 * accepts.
 */
#include "kits/shooter/KitWeaponInventory.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "kits/shooter/KitAmmoDisplay.h"
#include "kits/shooter/KitAmmoPickup.h"
#include "kits/shooter/KitSounds.h"
#include "kits/shooter/KitWeapon.h"
#include "kits/shooter/ShooterKit.h"
#include "kits/touch/TouchControls.h"

namespace kit {

using touch::Control;

// Null before the first selection (currentWeapon is -1) and for a slot without a weapon, so
// callers test the result.
KitWeapon* KitWeaponInventory::current() const {
    if (currentWeapon < 0 || currentWeapon >= static_cast<int>(slots.size())) return nullptr;
    return slots[static_cast<size_t>(currentWeapon)].weapon;
}

bool KitWeaponInventory::Carried(int slot) const {
    return slot >= 0 && slot < static_cast<int>(slots.size()) && slots[static_cast<size_t>(slot)].carried;
}

void KitWeaponInventory::SetCarried(int slot, bool carried) {
    if (slot >= 0 && slot < static_cast<int>(slots.size()))
        slots[static_cast<size_t>(slot)].carried = carried;
}

void KitWeaponInventory::SetAmmo(int slot, int rounds) {
    if (slot < 0 || slot >= static_cast<int>(slots.size())) return;
    if (auto* w = slots[static_cast<size_t>(slot)].weapon) w->reserve = rounds;
}

bool KitWeaponInventory::Select(int slot) {
    if (!Carried(slot)) return false;
    const bool change = slot != currentWeapon;
    // current() still gives the old weapon here, because currentWeapon is assigned further down.
    if (auto* old = current(); old && change) old->SetInHand(false);
    // The first weapon of a mission is simply there; a change is heard.
    if (change && currentWeapon >= 0)
        if (auto* weapon = slots[static_cast<size_t>(slot)].weapon; weapon && weapon->audio)
            weapon->audio->PlayOneShot(sounds::WeaponSwitch());
    currentWeapon = slot;
    if (auto* now = current()) now->SetInHand(true);
    return true;
}

int KitWeaponInventory::NextCarried(int step) const {
    const int n = static_cast<int>(slots.size());
    if (n == 0) return -1;
    for (int i = 1; i <= n; ++i) {
        // The double modulo wraps steps below zero: with 11 slots, slot 0 and step -1, (-1 % 11 +
        // 11) % 11 gives 10.
        const int slot = ((currentWeapon + step * i) % n + n) % n;
        if (Carried(slot)) return slot;
    }
    return currentWeapon;
}

bool KitWeaponInventory::ThrowGrenade() {
    if (!Carried(kGrenadeSlot)) return false;
    auto* grenades = slots[kGrenadeSlot].weapon;
    return grenades && grenades->Fire();
}

bool KitWeaponInventory::PickUpAmmo() {
    KitAmmoPickup* nearest = nullptr;
    float best = 0.0f;
    for (auto* pickup : scene().FindObjectsOfType<KitAmmoPickup>()) {
        const float d = glm::distance(pickup->transform().position(), transform().position());
        // Each pickup is tested against its own reach; `!nearest` admits the first match while
        // `best` is still 0.
        if (d <= pickup->reach && (!nearest || d < best)) {
            nearest = pickup;
            best = d;
        }
    }
    return nearest && nearest->PickUp(*this);
}

void KitWeaponInventory::OnStart() {
    for (auto& slot : slots)
        if (slot.weapon) slot.weapon->SetInHand(false);
    // The rule must run before Select, which refuses slots that are not carried.
    if (auto& rule = Rules().loadout) rule(*this);
    if (!Select(firstWeapon)) Select(0);
    // Taken as the baseline, so the starting count is not reported as a change.
    reportedGrenades_ = Grenades();
}

int KitWeaponInventory::Grenades() const {
    const auto* grenades = Carried(kGrenadeSlot) ? slots[kGrenadeSlot].weapon : nullptr;
    return grenades ? grenades->reserve : 0;
}

void KitWeaponInventory::ReportGrenades() {
    const int left = Grenades();
    if (left == reportedGrenades_) return;
    reportedGrenades_ = left;
    if (auto& rule = Rules().grenadesLeft) rule(*this, left);
}

KitWeaponInventory* KitWeaponInventory::OfPlayer(const engine::Engine& engine) {
    auto* player = engine.Find("FPS Player");
    return player ? player->GetComponentInChildren<KitWeaponInventory>() : nullptr;
}

void KitWeaponInventory::OnUpdate() {
    KitWeapon::UpdateShootFlag();
    // A time scale of 0 blocks input, while the reports and the display below still run.
    if (auto* controls = touch::FindControls(); controls && engine::GetTime().timeScale > 0.0f) {
        if (const int slot = controls->slotRequested(); slot >= 0) Select(slot);
        if (controls->weaponStep() != 0) Select(NextCarried(controls->weaponStep()));
        // Fetched after the switches, so a trigger pulled in the same frame fires the newly
        // selected weapon.
        auto* weapon = current();
        if (weapon) {
            if (controls->Pressed(Control::Reload)) weapon->Reload();
            const bool trigger =
                weapon->automatic ? controls->Held(Control::Fire) : controls->Pressed(Control::Fire);
            if (trigger) weapon->Fire();
        }
        if (controls->Pressed(Control::Grenade)) ThrowGrenade();
        if (controls->Pressed(Control::Pick)) PickUpAmmo();
    }
    // Comes after the actions, so a grenade thrown this frame is already counted.
    ReportGrenades();
    ShowCounts();
}

void KitWeaponInventory::ShowCounts() {
    auto* weapon = current();
    if (!ammoDisplay || !weapon) return;
    // Knives leave the display's mode as it was.
    if (!weapon->melee) ammoDisplay->magazineMode = weapon->reloads;
    ammoDisplay->Show(weapon->shownRounds(), weapon->reserve);
}

}  // namespace kit
