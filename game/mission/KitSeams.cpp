/*
 * Supplies the functions that the shooter kit calls for the game's own rules, and InstallKitSeams
 * puts them into the kit's rule slots. They share no object of their own: kills and health go to
 * static fields of MyGame_Script, while purchases, the equipped weapon and the grenade stock are
 * read from or written to the settings store. Loadout takes the grenade count from the same
 * setting that AmmoShown and GrenadesLeft write, which carries the stock from one mission to the
 * next.
 */
#include "game/mission/KitSeams.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"
#include "game/mission/MyGame_Script.h"
#include "game/progress/Keys.h"
#include "kits/shooter/KitAmmoDisplay.h"
#include "kits/shooter/KitHealthDisplay.h"
#include "kits/shooter/KitNpcDamage.h"
#include "kits/shooter/KitPlayer.h"
#include "kits/shooter/KitWeapon.h"
#include "kits/shooter/KitWeaponInventory.h"
#include "kits/shooter/ShooterKit.h"

namespace {

// Lies below the store's slots, which run from 2 to 9 for weapons 0 to 7, so no purchase maps to
// it.
constexpr int kDefaultRifleSlot = 1;

void EnemyKilled(kit::KitNpcDamage&) {
    // EnemyPoints runs before the counter rises, so EnemyDie does not yet include this kill during
    // that call. The counter rises even when the scene has no mission object.
    if (auto* mission = engine::Engine::Current().FindObjectOfType<MyGame_Script>()) mission->EnemyPoints();
    ++MyGame_Script::EnemyDie;
}

// The default rifle comes first and the purchases second, so an owned weapon 0 that is equipped
// replaces the rifle as firstWeapon. With weapon 3 bought and equipped, slot 5 is carried and
// becomes the first weapon.
void Loadout(kit::KitWeaponInventory& inventory) {
    auto& prefs = engine::Prefs();
    const int equipped = prefs.GetInt(keys::WeaponEquipped);
    if (prefs.GetInt(keys::Gun) == 0) {
        if (equipped == 0) inventory.firstWeapon = kDefaultRifleSlot;
        inventory.SetCarried(kDefaultRifleSlot, true);
    }
    for (int i = 0; i < keys::kWeaponCount; ++i) {
        if (prefs.GetInt(keys::WeaponPurchased(i)) != 1) continue;
        if (equipped == i) inventory.firstWeapon = KitSlotOfStoreWeapon(i);
        inventory.SetCarried(KitSlotOfStoreWeapon(i), true);
    }
    if (prefs.GetInt(keys::WeaponPurchased(keys::kGrenadeFlagIndex)) == 1) {
        prefs.SetInt(keys::HealthPurchased(0), 0);
        inventory.SetCarried(kit::KitWeaponInventory::kGrenadeSlot, true);
        inventory.SetAmmo(kit::KitWeaponInventory::kGrenadeSlot, prefs.GetInt(keys::GrenadeEquip));
    }
}

kit::KitWeaponInventory* InventoryOf(const kit::KitPlayer& player) {
    return player.gameObject().GetComponentInChildren<kit::KitWeaponInventory>();
}

void Aim(kit::KitPlayer& player, const std::optional<kit::AimHit>& hit) {
    // Cheap checks come first, so the inventory is searched only when something was hit and
    // auto-fire is on.
    if (!hit || !hit->object || engine::Prefs().GetInt(keys::AutoFire) != 1) return;
    auto* inventory = InventoryOf(player);
    auto* weapon = inventory ? inventory->current() : nullptr;
    if (!weapon) return;
    if (hit->object->CompareTag("Flesh")) {
        weapon->shooting = true;
        weapon->Fire();
    } else {
        weapon->shooting = false;
    }
}

void HealthShown(kit::KitHealthDisplay& display, float number) {
    // Skips the work while the value stays the same.
    if (number == display.lastShown) return;
    if (number >= 0.0f || display.showNegative) {
        // The display counts in hundredths of the shared value: 97 is stored as 0.97.
        MyGame_Script::healthValue = number / 100.0f;
        if (display.text) display.text->SetText("Health : " + HealthNumberText(number));
    } else if (display.text) {
        display.text->SetText("Health : 0");
    }
    display.lastShown = number;
}

bool GrenadesInHand() {
    auto* inventory = engine::Engine::Current().FindObjectOfType<kit::KitWeaponInventory>();
    return inventory && inventory->currentWeapon == kit::KitWeaponInventory::kGrenadeSlot;
}

void AmmoShown(kit::KitAmmoDisplay& display, int rounds, int reserve) {
    // Both numbers must match to skip: a reload can change the reserve, and firing changes the
    // rounds. It also avoids writing the setting on every call.
    if (rounds == display.lastRounds && reserve == display.lastReserve) return;
    if (display.magazineMode) {
        if (display.text)
            display.text->SetText("Ammo : " + std::to_string(rounds) + " / " + std::to_string(reserve));
    } else {
        if (display.text) display.text->SetText("");
        // A knife keeps the grenades' display mode; only the grenades' own count is their stock.
        if (GrenadesInHand()) engine::Prefs().SetInt(keys::GrenadeEquip, reserve);
    }
    if (display.text) {
        // Red covers 3 rounds and fewer, yellow 4 and 5; from 6 on the display gets its normal
        // colour back.
        if (rounds <= 3)
            display.text->color = glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
        else if (rounds <= 5)
            display.text->color = glm::vec4(1.0f, 1.0f, 0.0f, 1.0f);
        else
            display.text->color = display.normalColor;
    }
    display.lastRounds = rounds;
    display.lastReserve = reserve;
}

// Grenades spent with another weapon in hand are the stock too (the display's rule above only sees
// them while the grenades are in hand), so the next mission does not hand them back.
void GrenadesLeft(kit::KitWeaponInventory&, int grenades) {
    engine::Prefs().SetInt(keys::GrenadeEquip, grenades);
}

}  // namespace

std::string HealthNumberText(float number) {
    // The bound is 2 to the power of 31; staying below it keeps the cast to int within range.
    // Larger whole numbers take the path below.
    if (std::nearbyint(number) == number && std::fabs(number) < 2147483648.0f)
        return std::to_string(static_cast<int>(number));
    std::string text = std::to_string(number);
    // std::to_string writes six decimals, so 62.5 arrives as "62.500000" and leaves as "62.5".
    text.erase(text.find_last_not_of('0') + 1);
    // A very small value such as 0.0000001 becomes "0.000000" and then "0.", so the point has to
    // go too.
    if (text.back() == '.') text.pop_back();
    return text;
}

void InstallKitSeams(kit::ShooterKit& kit) {
    kit.rules.enemyKilled = EnemyKilled;
    kit.rules.loadout = Loadout;
    kit.rules.aim = Aim;
    kit.rules.healthShown = HealthShown;
    kit.rules.ammoShown = AmmoShown;
    kit.rules.grenadesLeft = GrenadesLeft;
}
