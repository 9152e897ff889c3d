#pragma once
#include "engine/core/Component.h"

// The briefing. (Grows with the front end.)
class LevelObjective : public engine::Component {
public:
    // Enemy count of the chosen level, kept across scene loads.
    static int levelEnemies;
};
