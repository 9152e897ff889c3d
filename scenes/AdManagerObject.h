#pragma once
#include "engine/core/Scene.h"

namespace scenes {

// The ad manager's object with the build's ad-unit ids. Every scene the app can start a run from
// carries one; the first survives scene loads and later ones are discarded.
engine::GameObject& AddAdManager(engine::Scene& scene);

}  // namespace scenes
