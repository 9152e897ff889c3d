#include "scenes/SceneRegistry.h"

#include "scenes/SplashScene.h"

namespace scenes {

void RegisterAll(engine::Engine& engine) {
    // Each scene file adds its line here.
    engine.RegisterScene(kBootScene, BuildSplash);
}

}  // namespace scenes
