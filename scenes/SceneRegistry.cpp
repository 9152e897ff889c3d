#include "scenes/SceneRegistry.h"

#include "game/mission/MissionSetup.h"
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
    InstallMissionRules(engine);
    RegisterMapScenes(engine);
    engine.RegisterScene(kMissionTestScene,
                         [](engine::Scene& s) { BuildMissionTestScene(s, kMissionTestEnemies); });
}

}  // namespace scenes
