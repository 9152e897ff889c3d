#pragma once
#include "engine/core/Scene.h"

namespace scenes {

// The boot scene: the title and the typed wait message, then "Menu".
void BuildSplash(engine::Scene& scene);
// The main menu with the weapon store, map and level screens as panels that show and hide one another.
void BuildMenu(engine::Scene& scene);
// The briefing of the chosen level.
void BuildLevelObjective(engine::Scene& scene);

}  // namespace scenes
