/*
 * Runs the resets of level selection, briefing and player selection in turn, leaving the values to
 * the class that offers them.
 */
#include "game/frontend/FrontendState.h"

#include "game/frontend/LevelObjective.h"
#include "game/frontend/LevelSelection_Script.h"
#include "game/frontend/PlayerSelection_Script.h"

namespace frontend {

void ResetClassWideState() {
    LevelSelection_Script::ResetClassWideState();
    LevelObjective::ResetClassWideState();
    PlayerSelection_Script::ResetClassWideState();
}

}  // namespace frontend
