/*
 * Ties the game to the engine: scene builders are registered under the names used to load them,
 * and the kit, the settings and the mission rules install themselves. The reset is the counterpart
 * for repeated runs, handing the work to the libraries that own the values.
 */
#include "scenes/SceneRegistry.h"

#include "game/ads/ClassWideState.h"
#include "game/frontend/ClassWideState.h"
#include "game/mission/ClassWideState.h"
#include "game/mission/MissionSetup.h"
#include "game/progress/ClassWideState.h"
#include "game/settings/GameSettings.h"
#include "kits/shooter/ClassWideState.h"
#include "kits/shooter/KitConsole.h"
#include "scenes/FrontendScenes.h"
#include "scenes/MapScene.h"
#include "scenes/MissionTestScene.h"

namespace scenes {

void RegisterAll(engine::Engine& engine) {
    // Each scene file adds its line here.
    engine.RegisterScene(kBootScene, BuildSplash);
    engine.RegisterScene("Menu", BuildMenu);
    engine.RegisterScene("LevelObjective", BuildLevelObjective);
    kit::Install(engine);
    settings::Install(engine);
    InstallMissionRules(engine);
    RegisterMapScenes(engine);
    // The lambda fixes the enemy count, since the engine calls a builder with the scene alone.
    engine.RegisterScene(kMissionTestScene,
                         [](engine::Scene& s) { BuildMissionTestScene(s, kMissionTestEnemies); });
}

void ResetGameClassWideState() {
    // A library that gains class-wide values needs a call here, or they carry over into the next
    // run.
    kit::ResetClassWideState();
    progress::ResetClassWideState();
    CorvaneGames::ResetClassWideState();
    frontend::ResetClassWideState();
    mission::ResetClassWideState();
}

}  // namespace scenes
