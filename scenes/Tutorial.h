#pragma once
#include <glm/glm.hpp>

#include "engine/core/Scene.h"

class InstructionController;

namespace scenes {

// The on-screen controls the tutorial hides and reveals, from the touch kit and the mission's HUD.
struct TutorialControls {
    engine::GameObject *moveBtn = nullptr, *rotateBtn = nullptr, *cronchBtn = nullptr, *jumpBtn = nullptr,
                       *grenadeBtn = nullptr, *shootBtn = nullptr, *pickBtn = nullptr, *reloadBtn = nullptr,
                       *zoomBtn = nullptr, *switchBtn = nullptr, *runBtn = nullptr, *autoFire = nullptr,
                       *healthBtn = nullptr, *pauseBtn = nullptr, *enemyCountBg = nullptr, *timerBg = nullptr;
};

// The tutorial: the practice area "ShootingRange" at `practiceSpot` (world position; the player faces
// `yawDegrees` there) with the canvas "Instructions" under it: a panel per step with its text and a
// picture on the control to touch, the skip button and the finish button (both "Procced"). A control
// whose object is not named by its step key (the mission's fire button) gets a key element over it.
// Build it after the spawner and the mission's UI: it moves the player after the spawner placed it, and
// hides the controls after the mission showed them.
InstructionController& AddTutorial(engine::Scene& scene, engine::GameObject& player,
                                   const TutorialControls& controls, glm::vec3 practiceSpot,
                                   float yawDegrees);

}  // namespace scenes
