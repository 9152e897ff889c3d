#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"

namespace scenes {

// The map's details, by scene name ("Only_de_dust"): its firing points (returned, for WithEnemyAids),
// the idle NPC, voices and scripted events, the dog, the climb trigger and the alert. `cell` is the
// map's grid cell in metres; the details are laid out in grid cells.
std::vector<engine::GameObject*> AddMapDetails(engine::Scene& scene, std::string_view mapName, float cell);

}  // namespace scenes
