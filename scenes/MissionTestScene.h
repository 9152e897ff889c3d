#pragma once
#include "engine/core/Scene.h"

namespace scenes {

// A bare map for trying the mission rules: the mission's touch controls, "FPS Player" with a weapon in
// every kit slot, "Main Camera" and `enemies` standing enemies, counted as the spawner counts them.
inline constexpr const char* kMissionTestScene = "MissionTest";
inline constexpr int kMissionTestEnemies = 5;
void BuildMissionTestScene(engine::Scene& scene, int enemies);

}  // namespace scenes
