#pragma once
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Texture.h"

namespace kit {
struct WeaponStats;
}

// What the weapon store sells: the scene's data, in one place. Weapon i of the store fills the kit's
// slot KitSlotOfStoreWeapon(i); its card shows the figures that slot's weapon fires with, read from the
// kit, and a name that says what it is.
namespace scenes {

enum class RifleTab { Assaults = 0, Snipers = 1 };

struct ShopWeapon {
    std::string_view name;
    RifleTab tab;
    int price;  // coins
};

struct ShopItem {
    std::string_view name;
    std::string_view gives;
    int price;  // coins
};

// Prices rise with strength; weapon 0 is free. The first tab holds the light arms, the second the
// heavy ones.
inline constexpr std::array<ShopWeapon, 8> kShopWeapons{{
    {"Recruit Pistol", RifleTab::Assaults, 0},
    {"Hornet SMG", RifleTab::Assaults, 1000},
    {"Breacher Shotgun", RifleTab::Assaults, 2000},
    {"Falcon Assault Rifle", RifleTab::Assaults, 3500},
    {"Hawkeye Sniper", RifleTab::Snipers, 5000},
    {"Titan Machine Gun", RifleTab::Snipers, 7500},
    {"Ranger Battle Rifle", RifleTab::Snipers, 10000},
    {"Goliath Magnum", RifleTab::Snipers, 15000},
}};

// The kit's figures of what the store's weapon `index` fires.
const kit::WeaponStats& StatsOfStoreWeapon(int index);

// By item index: grenades, health kits, health boost.
inline constexpr std::array<ShopItem, 3> kShopItems{{
    {"Grenades", "5 grenades", 500},
    {"Health Kits", "2 health kits", 300},
    {"Health Boost", "+50 health boost", 800},
}};

// "Damage 26" ("Damage 8 x 12" for a weapon firing 8 pellets), "Fire rate 4/s" ("Fire rate 9.1/s auto"
// for one that fires while held), "Magazine 12".
std::string DamageLine(const kit::WeaponStats& weapon);
std::string FireRateLine(const kit::WeaponStats& weapon);
std::string MagazineLine(const kit::WeaponStats& weapon);

// Side views drawn in code: a rifle silhouette (scoped on the sniper tab) and the three items.
engine::TextureRef DrawWeapon(int index);
engine::TextureRef DrawItem(int index);

}  // namespace scenes
