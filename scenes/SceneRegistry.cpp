#include "scenes/SceneRegistry.h"

#include "scenes/FrontendScenes.h"

namespace scenes {

void RegisterAll(engine::Engine& engine) {
    // Each scene file adds its line here.
    engine.RegisterScene(kBootScene, BuildSplash);
    engine.RegisterScene("Menu", BuildMenu);
    engine.RegisterScene("LevelObjective", BuildLevelObjective);
}

}  // namespace scenes
