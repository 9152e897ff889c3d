#include "scenes/SceneRegistry.h"

#include "game/mission/MissionSetup.h"
#include "scenes/FrontendScenes.h"
#include "scenes/MissionTestScene.h"

namespace scenes {

void RegisterAll(engine::Engine& engine) {
    // Each scene file adds its line here.
    engine.RegisterScene(kBootScene, BuildSplash);
    engine.RegisterScene("Menu", BuildMenu);
    engine.RegisterScene("LevelObjective", BuildLevelObjective);
    InstallMissionRules(engine);
    engine.RegisterScene(kMissionTestScene,
                         [](engine::Scene& s) { BuildMissionTestScene(s, kMissionTestEnemies); });
}

}  // namespace scenes
