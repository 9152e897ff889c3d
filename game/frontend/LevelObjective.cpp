#include "game/frontend/LevelObjective.h"

int LevelObjective::levelEnemies = 0;
