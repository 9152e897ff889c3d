#include "scenes/SceneRegistry.h"

namespace scenes {

void RegisterAll(engine::Engine& engine) {
    // Each scene file adds its line here.
    (void)engine;
}

}  // namespace scenes
