/*
 * Fills an empty scene with just enough for the mission rules to run: a camera, an armed player, a
 * row of damageable enemies and, last, the mission interface. The level name and the enemy total
 * are static, so they pass to the mission code without a reference to this scene.
 */
#include "scenes/MissionTestScene.h"

#include <string>

#include "game/frontend/LevelSelection_Script.h"
#include "game/mission/MyGame_Script.h"
#include "kits/shooter/KitNpcDamage.h"
#include "kits/shooter/KitPlayer.h"
#include "kits/shooter/KitWeapon.h"
#include "kits/shooter/KitWeaponInventory.h"
#include "scenes/MissionUi.h"

namespace scenes {

void BuildMissionTestScene(engine::Scene& scene, int enemies) {
    // "Restart" reloads the map that was picked; here that is this map.
    LevelSelection_Script::loadedLevelName = scene.name();
    scene.CreateObject("Main Camera");
    auto& fps = scene.CreateObject("FPS Player");
    fps.AddComponent<kit::KitPlayer>();
    auto& inventory = fps.AddComponent<kit::KitWeaponInventory>();
    // The bound is inclusive, so the grenade slot gets a weapon too; only slot 0 is pushed with
    // true.
    for (int slot = 0; slot <= kit::KitWeaponInventory::kGrenadeSlot; ++slot) {
        auto& weapon =
            scene.CreateObject("Weapon" + std::to_string(slot), &fps).AddComponent<kit::KitWeapon>();
        weapon.weaponName = "slot " + std::to_string(slot);
        if (slot == 0) weapon.melee = true;
        if (slot == kit::KitWeaponInventory::kGrenadeSlot) weapon.reloads = false;
        inventory.slots.push_back({&weapon, slot == 0});
    }
    // Static, so a count from an earlier mission must be cleared before the loop adds to it.
    MyGame_Script::TotalEnemies = 0;
    for (int i = 0; i < enemies; ++i) {
        auto& enemy = scene.CreateObject("Enemy" + std::to_string(i));
        enemy.transform().SetPosition({4.0f * static_cast<float>(i), 0.0f, 20.0f});
        enemy.AddComponent<kit::KitNpcDamage>();
        ++MyGame_Script::TotalEnemies;
    }
    BuildMissionUi(scene);
}

}  // namespace scenes
