#pragma once
#include "engine/core/Component.h"

// The mission controller of a map scene. (Grows with the mission rules.)
class MyGame_Script : public engine::Component {
public:
    // Class-wide mission counters: they outlive the map scene.
    static int TotalEnemies;
    static int EnemyDie;
    static float timeCount;
    static float healthValue;
};
