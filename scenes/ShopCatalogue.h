#pragma once
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Texture.h"

// What the weapon store sells: the scene's data, in one place. Weapon i of the store is kit slot i + 2;
// its figures are the ones the kit's weapon of that slot fires with.
namespace scenes {

enum class RifleTab { Assaults = 0, Snipers = 1 };

struct ShopWeapon {
    std::string_view name;
    RifleTab tab;
    int damage;      // hit points per hit
    float fireRate;  // shots per second
    int magazine;    // rounds
    int price;       // coins
};

struct ShopItem {
    std::string_view name;
    std::string_view gives;
    int price;  // coins
};

// Prices rise with strength; weapon 0 is free.
inline constexpr std::array<ShopWeapon, 8> kShopWeapons{{
    {"Recruit Carbine", RifleTab::Assaults, 18, 8.0f, 30, 0},
    {"Falcon AR", RifleTab::Assaults, 22, 9.0f, 30, 1000},
    {"Viper Assault", RifleTab::Assaults, 26, 10.0f, 35, 2000},
    {"Titan Heavy AR", RifleTab::Assaults, 32, 9.0f, 40, 3500},
    {"Longshot DMR", RifleTab::Snipers, 55, 3.0f, 10, 5000},
    {"Hawkeye Sniper", RifleTab::Snipers, 80, 1.5f, 8, 7500},
    {"Phantom Sniper", RifleTab::Snipers, 100, 1.2f, 6, 10000},
    {"Goliath Anti-Materiel", RifleTab::Snipers, 150, 0.8f, 5, 15000},
}};

// By item index: grenades, health kits, health boost.
inline constexpr std::array<ShopItem, 3> kShopItems{{
    {"Grenades", "5 grenades", 500},
    {"Health Kits", "2 health kits", 300},
    {"Health Boost", "+50 health boost", 800},
}};

// "Damage 26", "Fire rate 10/s", "Magazine 35".
std::string DamageLine(const ShopWeapon& weapon);
std::string FireRateLine(const ShopWeapon& weapon);
std::string MagazineLine(const ShopWeapon& weapon);

// Side views drawn in code: a rifle silhouette (scoped on the sniper tab) and the three items.
engine::TextureRef DrawWeapon(int index);
engine::TextureRef DrawItem(int index);

}  // namespace scenes
