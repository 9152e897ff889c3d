/*
 * Passes the advertising reset on to the ad manager's own.
 */
#include "game/ads/ClassWideState.h"

#include "game/ads/AdManager.h"

namespace CorvaneGames {

void ResetClassWideState() {
    AdManager::ResetClassWideState();
}

}  // namespace CorvaneGames
