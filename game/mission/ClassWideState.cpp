/*
 * Delegates to MyGame_Script, which resets its own static state.
 */
#include "game/mission/ClassWideState.h"

#include "game/mission/MyGame_Script.h"

namespace mission {

void ResetClassWideState() {
    MyGame_Script::ResetClassWideState();
}

}  // namespace mission
