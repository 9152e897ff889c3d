#pragma once
#include "engine/console/Console.h"

// The front end's class-wide values for the console and the scenario files: the selected map's
// scene name (`loadedLevelName`), its page offset (`levelno`) and the briefing's enemy count
// (`levelEnemies`). All three can be set, so a scenario can start from any selection.
void RegisterFrontendConsole(engine::Console& console);
