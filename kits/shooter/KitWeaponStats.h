#pragma once

namespace kit {

enum class WeaponKind { Melee, HitScan, Thrown };

// What a weapon of the kit does. `range` is a hit-scan's reach, a knife's arm and a grenade's
// blast radius; thrown weapons keep their count in `reserve`.
struct WeaponStats {
    const char* name;
    WeaponKind kind;
    float fireInterval;  // seconds between shots
    float damage;        // per pellet
    float spreadDegrees;
    float range;
    int magazine;
    int reserve;
    float reloadSeconds;
    bool automatic;  // fires while the button is held
    int pellets;
    float soundHz;  // pitch of the made-up shot sound
};

inline constexpr int kWeaponSlotCount = 11;

// The kit's weapons by slot: 0 the knife, 1 the default rifle, 2 to 9 the store's eight guns, 10 the
// grenades.
inline constexpr WeaponStats kWeaponStats[kWeaponSlotCount] = {
    {"Knife", WeaponKind::Melee, 0.5f, 50.0f, 0.0f, 2.0f, 0, 0, 0.0f, false, 1, 900.0f},
    {"Rifle", WeaponKind::HitScan, 0.11f, 22.0f, 1.6f, 120.0f, 30, 120, 2.0f, true, 1, 180.0f},
    {"Pistol", WeaponKind::HitScan, 0.25f, 26.0f, 1.0f, 60.0f, 12, 48, 1.4f, false, 1, 260.0f},
    {"SMG", WeaponKind::HitScan, 0.07f, 15.0f, 2.6f, 60.0f, 32, 128, 1.8f, true, 1, 300.0f},
    {"Shotgun", WeaponKind::HitScan, 0.9f, 12.0f, 6.0f, 28.0f, 8, 32, 2.6f, false, 8, 110.0f},
    {"AK", WeaponKind::HitScan, 0.11f, 28.0f, 2.0f, 110.0f, 30, 120, 2.2f, true, 1, 160.0f},
    {"Sniper", WeaponKind::HitScan, 1.4f, 95.0f, 0.1f, 250.0f, 5, 25, 3.0f, false, 1, 90.0f},
    {"LMG", WeaponKind::HitScan, 0.09f, 24.0f, 3.0f, 120.0f, 100, 200, 4.0f, true, 1, 140.0f},
    {"Battle Rifle", WeaponKind::HitScan, 0.16f, 34.0f, 1.2f, 150.0f, 20, 80, 2.4f, true, 1, 150.0f},
    {"Magnum", WeaponKind::HitScan, 0.5f, 55.0f, 0.8f, 80.0f, 7, 35, 2.0f, false, 1, 200.0f},
    {"Grenade", WeaponKind::Thrown, 1.0f, 130.0f, 0.0f, 7.0f, 0, 0, 0.0f, false, 1, 60.0f},
};

}  // namespace kit
