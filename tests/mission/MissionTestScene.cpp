#include "tests/mission/MissionTestScene.h"

#include "game/ads/AdManager.h"
#include "game/frontend/LevelObjective.h"
#include "game/frontend/LevelSelection_Script.h"
#include "game/mission/KitSeams.h"
#include "game/progress/TotalCoins.h"
#include "kits/shooter/KitWeapon.h"
#include "scenes/MissionUi.h"

namespace testing_mission {

void ResetAllClassWideState() {
    MyGame_Script::ResetClassWideState();
    CorvaneGames::AdManager::ResetClassWideState();
    TotalCoins::ResetClassWideState();
    kit::KitWeapon::ResetClassWideState();
    LevelSelection_Script::loadedLevelName.clear();
    LevelObjective::levelEnemies = 0;
}

MissionWorld::MissionWorld()
    : prefs(engine.Add(engine::SettingsStore::InMemory())),
      input(engine.Add(std::make_unique<engine::Input>())),
      audio(engine.Add(std::make_unique<engine::AudioSystem>())),
      kit(engine.Add(std::make_unique<kit::ShooterKit>())) {
    engine.Add(std::make_unique<engine::UiEventSystem>());
    ResetAllClassWideState();
    InstallKitSeams(kit);
    engine.RegisterScene(kScene, [this](engine::Scene& scene) {
        auto& cam = scene.CreateObject("Main Camera");
        navigator = &cam.AddComponent<NavigatorProbe>();
        auto& fps = scene.CreateObject("FPS Player");
        player = &fps.AddComponent<kit::KitPlayer>();
        inventory = &fps.AddComponent<kit::KitWeaponInventory>();
        for (int slot = 0; slot <= kit::KitWeaponInventory::kGrenadeSlot; ++slot) {
            auto& w = scene.CreateObject("Weapon" + std::to_string(slot), &fps);
            auto& weapon = w.AddComponent<kit::KitWeapon>();
            weapon.weaponName = "slot " + std::to_string(slot);
            inventory->slots.push_back({&weapon, slot == 0});
        }
        npcs.clear();
        MyGame_Script::TotalEnemies = 0;
        for (int i = 0; i < enemies; ++i) {
            auto& enemy = scene.CreateObject("Enemy" + std::to_string(i));
            npcs.push_back(&enemy.AddComponent<kit::KitNpcDamage>());
            ++MyGame_Script::TotalEnemies;
        }
        mission = &scenes::BuildMissionUi(scene);
    });
    engine.RegisterScene("Menu", [](engine::Scene&) {});
    engine.RegisterScene("LevelObjective", [](engine::Scene&) {});
}

MissionWorld::~MissionWorld() {
    ResetAllClassWideState();
}

void MissionWorld::Start(float missionTime) {
    LevelSelection_Script::loadedLevelName = kScene;
    MyGame_Script::timeCount = missionTime;
    engine.LoadSceneNow(kScene);
    Frames(1);
}

}  // namespace testing_mission
