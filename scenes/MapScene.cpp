/*
 * Turns a map name into a playable mission scene. RegisterMapScenes gives the engine one builder
 * per map name; when it runs, the map file is loaded and handed to the second BuildMapScene, which
 * assembles the scene in order. The player comes before the mission aids and the spawner, which
 * take references to it, and the tutorial comes last because it points at touch and mission
 * controls. A map that can't be loaded leads back to the menu.
 */
#include "scenes/MapScene.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/AssetFolder.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/mission/EnemySpawningManager.h"
#include "game/mission/MissionLayers.h"
#include "kits/shooter/KitFactory.h"
#include "kits/shooter/KitMap.h"
#include "kits/touch/TouchLayout.h"
#include "kits/world/ProbeLighting.h"
#include "scenes/EnemyAids.h"
#include "scenes/EnemyTemplate.h"
#include "scenes/MapDetails.h"
#include "scenes/MissionUi.h"
#include "scenes/NavigatorAndRadar.h"
#include "scenes/Sounds.h"
#include "scenes/Tutorial.h"
#include "scenes/WidgetBuilder.h"

namespace scenes {

namespace {

// Must equal the number of pointers in BuildSpawner's `sets`: a larger value would leave null
// entries that the loop writes through, a smaller one doesn't compile.
constexpr size_t kRouteSets = 7;

// The map that doubles as the training ground for a new player; the practice spot, in grid cells, is
// inside the shed in the south-east, with the targets to the east.
constexpr std::string_view kTutorialMap = "industrial";
// The second number is the row, so it becomes z; with a cell of 2 the spot is (41, 0, 43).
constexpr glm::vec2 kPracticeSpot{20.5f, 21.5f};
constexpr float kPracticeYaw = 90.0f;

void BuildLook(engine::Scene& scene, const kit::KitMap& map) {
    auto& environment = scene.CreateObject("Environment");
    auto& look = environment.AddComponent<engine::RenderSettings>();
    look.ambientLight = map.ambient;
    look.skyColor = map.sky;
    look.skyHorizon = map.sky;
    look.skyTop = map.skyTop;
    look.groundColor = map.bounce;
    look.sunDiscSize = map.sunDisc;
    look.cloudCover = map.cloudCover;
    look.cloudColor = map.cloudColour;
    look.fog = true;
    look.fogColor = map.fogColour;
    look.fogStartDistance = map.fogStart;
    look.fogEndDistance = map.fogEnd;
    // The light shines from the sun towards the ground.
    auto& sun = scene.CreateObject("Directional Light");
    // A look rotation needs an up vector that isn't parallel to the direction. With the sun
    // straight overhead, toward is (0, 1, 0) and world up would be parallel, so z serves as up
    // once |y| passes 0.99.
    sun.transform().SetRotation(engine::LookRotation(-map.sun.toward, std::abs(map.sun.toward.y) > 0.99f
                                                                          ? glm::vec3(0.0f, 0.0f, 1.0f)
                                                                          : glm::vec3(0.0f, 1.0f, 0.0f)));
    auto& light = sun.AddComponent<engine::Light>();
    light.color = map.sun.colour;
    light.intensity = map.sun.intensity;
}

// Expects the full scene name, as the details and skins are looked up by it; with the short name
// both would come back empty.
void BuildSpawner(engine::Scene& scene, const kit::KitMap& map, engine::GameObject& player,
                  std::string_view sceneName) {
    auto& object = scene.CreateObject("EnemySpawner");
    object.AddComponent<engine::AudioSource>();
    auto& enemy = object.AddComponent<EnemyTemplate>();
    // AddMapDetails also builds the map's extras in the scene, so it must run once per scene. Its
    // firing points end up inside the template.
    enemy.prefab =
        WithEnemyAids(kit::EnemyPrefab(), AddMapDetails(scene, sceneName, map.cell), EnemySkins(sceneName));
    auto& spawner = object.AddComponent<EnemySpawningManager>();
    auto& music = scene.CreateObject("Music", &object);
    spawner.music = &music.AddComponent<engine::AudioSource>(sounds::MissionMusic(), true);
    spawner.music->channel = engine::AudioChannel::Music;
    // Points into the EnemyTemplate component, which therefore has to live as long as the spawner
    // uses it; a local prefab would be gone when this function returns.
    spawner.enemyPref = &enemy.prefab;
    spawner.player = &player;
    spawner.go_Clip = engine::AudioClip::Tone("go", 660.0f, 0.4);
    spawner.playerPosition = kit::BuildStartPoints(scene, map);
    // The position in this array ties a route index to its field: index 0 fills enemiesWaypoints
    // and index 3 fills enemiesWaypoints3.
    EnemySpawningManager::RouteSet* sets[kRouteSets] = {
        &spawner.enemiesWaypoints,  &spawner.enemiesWaypoints1, &spawner.enemiesWaypoints2,
        &spawner.enemiesWaypoints3, &spawner.enemiesWaypoints4, &spawner.enemiesWaypoints5,
        &spawner.enemiesWaypoints6};
    for (size_t k = 0; k < kRouteSets; ++k) *sets[k] = kit::BuildRouteSet(scene, map, k);
}

void BuildTutorial(engine::Scene& scene, const kit::KitMap& map, engine::GameObject& player,
                   const touch::TouchLayout& touch, MyGame_Script& mission) {
    // Gives null when the panel or the named child is absent, so the tutorial can receive null
    // controls.
    auto inPlay = [&mission](const char* name) {
        return mission.GamePlayPanel ? mission.GamePlayPanel->FindChild(name) : nullptr;
    };
    TutorialControls c;
    c.moveBtn = touch["Move"], c.rotateBtn = touch["Rotate"], c.cronchBtn = touch["cronch"];
    c.jumpBtn = touch["jump"], c.grenadeBtn = touch["grenade"], c.pickBtn = touch["pick"];
    c.reloadBtn = touch["reload"], c.zoomBtn = touch["zoom"], c.switchBtn = touch["switch"];
    c.runBtn = touch["run"];
    c.shootBtn = mission.shootButton;
    // The tutorial takes the button's object, so the null check comes before the reference is
    // formed.
    c.autoFire = mission.autoFireButton ? &mission.autoFireButton->gameObject() : nullptr;
    c.healthBtn = inPlay("MoreHealthAdd"), c.pauseBtn = inPlay("Pause");
    c.enemyCountBg = inPlay("KillsBack"), c.timerBg = inPlay("TimerBack");
    AddTutorial(scene, player, c, glm::vec3(kPracticeSpot.x, 0.0f, kPracticeSpot.y) * map.cell, kPracticeYaw);
}

}  // namespace

// "industrial" becomes "Only_de_industrial", the key used for scene registration, map details and
// skins.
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
        // Without a registered menu the scene is simply left empty. Nothing has been built yet at
        // this point.
        if (engine.HasScene("Menu")) engine.LoadScene("Menu");
        return;
    }
    BuildMapScene(scene, map, mapName);
}

// Takes the short map name, which the tutorial check compares, and derives the scene name itself.
void BuildMapScene(engine::Scene& scene, const kit::KitMap& map, std::string_view mapName) {
    BuildLook(scene, map);
    const auto geometry = kit::BuildMapGeometry(scene, map);
    // The radar's marks keep their own colours.
    geometry.lighting->skipLayers = engine::layers::Mask(mission::layers::Radar) |
                                    engine::layers::Mask(mission::layers::Invisible) |
                                    engine::layers::Mask(mission::layers::Dead);
    kit::BuildAmmoPickups(scene, map);
    // A map without starts uses a default Start. The conditional yields a temporary copy, which
    // the const reference keeps alive to the end of the function.
    const auto& start = map.starts.empty() ? kit::KitMap::Start{} : map.starts.front();
    auto parts = kit::BuildPlayer(scene, start.position, start.yaw);
    AddMissionAids(scene, *parts.player, *parts.camera);
    // The temporary name lasts until this call returns, so BuildSpawner may read the view but must
    // not store it.
    BuildSpawner(scene, map, *parts.player, MapSceneName(mapName));
    // The mission brings its own fire button, which it hides while auto-fire is on.
    const auto touch = touch::BuildTouchLayout(scene, false);
    auto& mission = BuildMissionUi(scene);
    if (mapName == kTutorialMap) BuildTutorial(scene, map, *parts.player, touch, mission);
}

void RegisterMapScenes(engine::Engine& engine) {
    // The lambda copies the pointer, not the text, so the names must outlive the registration.
    for (const char* name : kMapNames)
        engine.RegisterScene(MapSceneName(name),
                             [name](engine::Scene& scene) { BuildMapScene(scene, name); });
}

}  // namespace scenes
