/*
 * Builds the engine, its services and a small mission map for the tests, and resets the class-wide
 * state at both ends of a world's life. The constructor registers the scenes but loads none. Start
 * then sets the timer, loads the map, collects pointers into it and runs one frame.
 */
#include "tests/mission/MissionTestScene.h"

#include "game/mission/KitSeams.h"
#include "scenes/MissionTestScene.h"
#include "scenes/SceneRegistry.h"

namespace testing_mission {

void ResetAllClassWideState() {
    scenes::ResetGameClassWideState();
}

MissionWorld::MissionWorld()
    : prefs(engine.Add(engine::SettingsStore::InMemory())),
      input(engine.Add(std::make_unique<engine::Input>())),
      audio(engine.Add(std::make_unique<engine::AudioSystem>())),
      kit(engine.Add(std::make_unique<kit::ShooterKit>())) {
    engine.Add(std::make_unique<engine::UiEventSystem>());
    ResetAllClassWideState();
    InstallKitSeams(kit);
    // The lambda keeps this and reads enemies when the map loads, so a test can change the count
    // until Start.
    engine.RegisterScene(kScene,
                         [this](engine::Scene& scene) { scenes::BuildMissionTestScene(scene, enemies); });
    engine.RegisterScene("Menu", [](engine::Scene&) {});
    engine.RegisterScene("LevelObjective", [](engine::Scene&) {});
}

MissionWorld::~MissionWorld() {
    ResetAllClassWideState();
}

void MissionWorld::Start(float missionTime) {
    MyGame_Script::timeCount = missionTime;
    engine.LoadSceneNow(kScene);
    // Comes before the first frame so that the probe hears messages sent in it.
    Found();
    Frames(1);
}

void MissionWorld::Found() {
    auto& scene = engine.activeScene();
    mission = scene.FindObjectOfType<MyGame_Script>();
    auto* fps = scene.Find("FPS Player");
    player = fps->GetComponent<kit::KitPlayer>();
    inventory = fps->GetComponent<kit::KitWeaponInventory>();
    navigator = &scene.Find("Main Camera")->AddComponent<NavigatorProbe>();
    npcs = scene.FindObjectsOfType<kit::KitNpcDamage>();
}

}  // namespace testing_mission
