#pragma once
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "kits/shooter/KitMap.h"

namespace scenes {

// The six maps, in the level screen's order; each is the scene "Only_de_" + name, built from
// assets/maps/<name>.map.
inline constexpr std::array<const char*, 6> kMapNames = {"industrial", "dust", "city",
                                                         "desert",     "snow", "aztec"};
std::string MapSceneName(std::string_view mapName);

// A map scene: the map's look and geometry (colliders marked for navigation, renderers), its start
// points and seven route sets, ammunition, "FPS Player" with "Main Camera", the mini-map and the
// radar, the map's details, the enemy template, the spawner "EnemySpawner", the on-screen controls and
// the mission's controller with its panels. The industrial map also carries the tutorial, which runs
// until the player has finished or skipped it. A map file that cannot be read is logged (file and
// line) and the game goes back to "Menu".
void BuildMapScene(engine::Scene& scene, std::string_view mapName);
// The same from a map already read (benchmarks build maps of their own); `mapName` picks the map's
// details as above.
void BuildMapScene(engine::Scene& scene, const kit::KitMap& map, std::string_view mapName);

void RegisterMapScenes(engine::Engine& engine);

}  // namespace scenes
