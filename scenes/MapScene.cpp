#include "scenes/MapScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/Assets.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "game/mission/EnemySpawningManager.h"
#include "kits/shooter/KitFactory.h"
#include "kits/shooter/KitMap.h"
#include "kits/touch/TouchLayout.h"
#include "scenes/EnemyTemplate.h"
#include "scenes/MissionAids.h"
#include "scenes/MissionUi.h"

namespace scenes {

namespace {

constexpr size_t kRouteSets = 7;

void BuildLook(engine::Scene& scene, const kit::KitMap& map) {
    auto& environment = scene.CreateObject("Environment");
    auto& look = environment.AddComponent<engine::RenderSettings>();
    look.ambientLight = map.ambient;
    look.skyColor = map.sky;
    look.fog = true;
    look.fogColor = map.fogColour;
    look.fogStartDistance = map.fogStart;
    look.fogEndDistance = map.fogEnd;
    auto& sun = scene.CreateObject("Directional Light");
    sun.transform().SetRotation(engine::EulerDegrees(50.0f, -30.0f, 0.0f));
    sun.AddComponent<engine::Light>();
}

void BuildSpawner(engine::Scene& scene, const kit::KitMap& map, engine::GameObject& player,
                  std::string_view sceneName) {
    auto& object = scene.CreateObject("EnemySpawner");
    object.AddComponent<engine::AudioSource>();
    auto& enemy = object.AddComponent<EnemyTemplate>();
    enemy.prefab =
        WithEnemyAids(kit::EnemyPrefab(), AddMapDetails(scene, sceneName, map.cell), EnemySkins(sceneName));
    auto& spawner = object.AddComponent<EnemySpawningManager>();
    spawner.enemyPref = &enemy.prefab;
    spawner.player = &player;
    spawner.go_Clip = engine::AudioClip::Tone("go", 660.0f, 0.4);
    spawner.playerPosition = kit::BuildStartPoints(scene, map);
    EnemySpawningManager::RouteSet* sets[kRouteSets] = {
        &spawner.enemiesWaypoints,  &spawner.enemiesWaypoints1, &spawner.enemiesWaypoints2,
        &spawner.enemiesWaypoints3, &spawner.enemiesWaypoints4, &spawner.enemiesWaypoints5,
        &spawner.enemiesWaypoints6};
    for (size_t k = 0; k < kRouteSets; ++k) *sets[k] = kit::BuildRouteSet(scene, map, k);
}

}  // namespace

std::string MapSceneName(std::string_view mapName) {
    return "Only_de_" + std::string(mapName);
}

void BuildMapScene(engine::Scene& scene, std::string_view mapName) {
    const std::string file = engine::AssetPath("maps/" + std::string(mapName) + ".map");
    kit::KitMap map;
    try {
        map = kit::LoadMap(file);
    } catch (const kit::MapError& error) {
        engine::Log(error.what());
        auto& engine = engine::Engine::Current();
        if (engine.HasScene("Menu")) engine.LoadScene("Menu");
        return;
    }
    BuildLook(scene, map);
    kit::BuildMapGeometry(scene, map);
    kit::BuildAmmoPickups(scene, map);
    const auto& start = map.starts.empty() ? kit::KitMap::Start{} : map.starts.front();
    auto parts = kit::BuildPlayer(scene, start.position, start.yaw);
    AddMissionAids(scene, *parts.player, *parts.camera);
    BuildSpawner(scene, map, *parts.player, MapSceneName(mapName));
    // The mission brings its own fire button, which it hides while auto-fire is on.
    touch::BuildTouchLayout(scene, false);
    BuildMissionUi(scene);
}

void RegisterMapScenes(engine::Engine& engine) {
    for (const char* name : kMapNames)
        engine.RegisterScene(MapSceneName(name),
                             [name](engine::Scene& scene) { BuildMapScene(scene, name); });
}

}  // namespace scenes
