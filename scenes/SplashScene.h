#pragma once
#include "engine/core/Scene.h"

namespace scenes {

// The boot scene: an empty screen-sized canvas until the splash screen is built here.
void BuildSplash(engine::Scene& scene);

}  // namespace scenes
