#include "game/frontend/LevelSelection_Script.h"

std::string LevelSelection_Script::loadedLevelName;
int LevelSelection_Script::levelno = 0;
