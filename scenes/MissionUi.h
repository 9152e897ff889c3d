#pragma once
#include "engine/core/Scene.h"
#include "game/mission/MyGame_Script.h"

namespace scenes {

// Name of the object that carries the touch controls, the mission controller and its panels.
inline constexpr const char* kMissionControllerName = "TouchControls";
// The mission's display and objective panel draw at kMissionSortingOrder, the tutorial over them, and
// the mission's pop-ups and result panels over that.
inline constexpr int kMissionSortingOrder = 10;
inline constexpr int kTutorialSortingOrder = 20;
inline constexpr int kMissionPanelsSortingOrder = 30;

// Builds the mission's touch-controls object on a 1280 x 720 canvas: the controller with every panel,
// button and display wired to it. Map scenes call it once, next to "FPS Player" and "Main Camera".
MyGame_Script& BuildMissionUi(engine::Scene& scene);

}  // namespace scenes
