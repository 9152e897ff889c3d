/*
 * Forwards one reset call to the two classes here that keep static values.
 */
#include "game/progress/ClassWideState.h"

#include "game/progress/CrossScreen.h"
#include "game/progress/TotalCoins.h"

namespace progress {

void ResetClassWideState() {
    CrossScreen::ResetClassWideState();
    TotalCoins::ResetClassWideState();
}

}  // namespace progress
