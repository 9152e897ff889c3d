/*
 * Publishes the map, page and enemy count under console names; the variables are references into
 * progress::CrossScreen, shared with the screens.
 */
#include "game/frontend/FrontendConsole.h"

#include "game/frontend/LevelObjective.h"
#include "game/frontend/LevelSelection_Script.h"

void RegisterFrontendConsole(engine::Console& console) {
    console.RegisterVariable("loadedLevelName", LevelSelection_Script::loadedLevelName, true);
    console.RegisterVariable("levelno", LevelSelection_Script::levelno, true);
    console.RegisterVariable("levelEnemies", LevelObjective::levelEnemies, true);
}
