/*
 * Resets the player selection screen's class-wide state and nothing else.
 */
#include "game/frontend/ClassWideState.h"

#include "game/frontend/PlayerSelection_Script.h"

namespace frontend {

void ResetClassWideState() {
    PlayerSelection_Script::ResetClassWideState();
}

}  // namespace frontend
