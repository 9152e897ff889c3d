#include "scenes/SceneRegistry.h"

#include "scenes/FrontendScenes.h"

namespace scenes {

void RegisterAll(engine::Engine& engine) {
    engine.RegisterScene("Splash", BuildSplash);
    engine.RegisterScene("Menu", BuildMenu);
    engine.RegisterScene("LevelObjective", BuildLevelObjective);
}

}  // namespace scenes
