/*
 * Forwards a test panel's buttons to the ad manager's static calls, with the banner at the top.
 */
#include "game/ads/DemoCalling.h"

#include "engine/core/Engine.h"
#include "game/ads/AdManager.h"

namespace CorvaneGames {

void DemoCalling::ShowBanner() {
    AdManager::ShowBanner(BannerAdPosition::TOP);
}
void DemoCalling::HideBanner() {
    AdManager::HideBanner();
}
void DemoCalling::ShowInterstitial() {
    AdManager::ShowInterstitial();
}

void DemoCalling::ShowRewardBasedVideo() {
    // The reward may come after this panel is gone, so the callback tests a handle first.
    AdManager::ShowRewardBasedVideo([self = HandleAs<DemoCalling>()] {
        if (self) self->CompletedMethod();
    });
}

void DemoCalling::CompletedMethod() {
    engine::Log("Rewarded Complete.");
}

}  // namespace CorvaneGames
