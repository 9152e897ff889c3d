#include "scenes/SceneRegistry.h"

<<<<<<< HEAD
#include "scenes/FrontendScenes.h"
=======
#include "scenes/SplashScene.h"
>>>>>>> main

namespace scenes {

void RegisterAll(engine::Engine& engine) {
<<<<<<< HEAD
    engine.RegisterScene("Splash", BuildSplash);
    engine.RegisterScene("Menu", BuildMenu);
    engine.RegisterScene("LevelObjective", BuildLevelObjective);
=======
    // Each scene file adds its line here.
    engine.RegisterScene(kBootScene, BuildSplash);
>>>>>>> main
}

}  // namespace scenes
