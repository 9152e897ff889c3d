#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/Texture.h"

class Navigation;
class Radar;
class InstructionController;
namespace engine {
class Console;
class Scrollbar;
}  // namespace engine

namespace scenes {

// What AddMissionAids made, for map builders and tests that wire further.
struct MissionAidsParts {
    Navigation* navigator = nullptr;          // on "Main Camera"
    Radar* radar = nullptr;                   // "Radar", a child of the player
    engine::GameObject* radarView = nullptr;  // "RadarCamera": the small top-down view of the layer "Radar"
};

// The mini-map on "Main Camera" and the radar on the player with its view in the top bar. The main
// camera stops drawing the radar's layers. Also registers the aids' console values.
MissionAidsParts AddMissionAids(engine::Scene& scene, engine::GameObject& player,
                                engine::GameObject& mainCamera);

// The enemy template with the map's aids: every copy runs to one of the firing points (in turn) while
// the player shoots, and its drawn body, "Model", gets one of the skins.
engine::Prefab WithEnemyAids(engine::Prefab enemy, std::vector<engine::GameObject*> firingPoints,
                             std::vector<engine::TextureRef> skins);

// The map's details, by scene name ("Only_de_dust"): its firing points (returned, for WithEnemyAids),
// the idle NPC, voices and scripted events, the dog, the climb trigger and the alert. `cell` is the
// map's grid cell in metres; the details are laid out in grid cells.
std::vector<engine::GameObject*> AddMapDetails(engine::Scene& scene, std::string_view mapName, float cell);
// The enemy skins of a map: three soldier skins (kit::SoldierSkin) in the map's colours.
std::vector<engine::TextureRef> EnemySkins(std::string_view mapName);

// The on-screen controls the tutorial hides and reveals, from the touch kit and the mission's HUD.
struct TutorialControls {
    engine::GameObject *moveBtn = nullptr, *rotateBtn = nullptr, *cronchBtn = nullptr, *jumpBtn = nullptr,
                       *grenadeBtn = nullptr, *shootBtn = nullptr, *pickBtn = nullptr, *reloadBtn = nullptr,
                       *zoomBtn = nullptr, *switchBtn = nullptr, *runBtn = nullptr, *autoFire = nullptr,
                       *healthBtn = nullptr, *pauseBtn = nullptr, *enemyCountBg = nullptr, *timerBg = nullptr;
};

// The tutorial: the practice area "ShootingRange" at `practiceSpot` (world position; the player faces
// `yawDegrees` there) with the canvas "Instructions" under it: a panel per step with its text and a
// picture on the control to touch, the skip button and the finish button (both "Procced"). A control
// whose object is not named by its step key (the mission's fire button) gets a key element over it.
// Build it after the spawner and the mission's UI: it moves the player after the spawner placed it, and
// hides the controls after the mission showed them.
InstructionController& AddTutorial(engine::Scene& scene, engine::GameObject& player,
                                   const TutorialControls& controls, glm::vec3 practiceSpot,
                                   float yawDegrees);

// Up and down arrows beside a scrolling list, on `parent` (the list's panel).
void AddScrollArrows(engine::Scene& scene, engine::GameObject& parent, engine::Scrollbar& scrollBar);

// "navigator.shown", "navigator.markers", "radar.near" and "radar.far"; they read the active scene.
void RegisterAidValues(engine::Console& console);

}  // namespace scenes
