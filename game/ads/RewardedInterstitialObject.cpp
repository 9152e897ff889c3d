/*
 * Loads an ad, holds it for showing and passes the reward to the caller's callback. The SDK
 * delivers the ad as an argument of the load's completion, so holding one is the same as being
 * loaded.
 */
#include "game/ads/RewardedInterstitialObject.h"

#include "game/ads/AdRequests.h"
#include "game/ads/AdUnitIds.h"
#include "kits/adnet/MainLoopExecutor.h"

namespace CorvaneGames {

void RewardedInterstitialObject::RequestAndLoadRewardedInterstitialAd() {
    // The completion may arrive after this slot is gone, so it holds a weak handle.
    adnet::RewardedInterstitialAd::Load(
        adunits::RewardedInterstitial, CreateAdRequest(),
        [self = HandleAs<RewardedInterstitialObject>()](std::unique_ptr<adnet::RewardedInterstitialAd> ad,
                                                        std::optional<adnet::AdError>) {
            // A load that brings no ad changes nothing here, so an ad already held stays.
            if (self && ad) self->Hold(std::move(ad));
        });
}

void RewardedInterstitialObject::Hold(std::unique_ptr<adnet::RewardedInterstitialAd> ad) {
    rewardedInterstitialAd = std::move(ad);
    rewardedInterstitialAd->OnAdDismissed += [this] { Forget(); };
    rewardedInterstitialAd->OnAdFailedToPresent += [this](const adnet::AdError&) { Forget(); };
}

void RewardedInterstitialObject::Show(std::function<void()> _action) {
    // Leaving before the assignment keeps the previous callback when there is no ad to show.
    if (!rewardedInterstitialAd) return;
    receivedAction = std::move(_action);
    rewardedInterstitialAd->Show([self = HandleAs<RewardedInterstitialObject>()](const adnet::Reward&) {
        // The handle is tested in the queued step, because the slot may be destroyed between the
        // reward and that step.
        adnet::MainLoopExecutor::ExecuteInUpdate([self] {
            if (self && self->receivedAction) self->receivedAction();
        });
    });
}

}  // namespace CorvaneGames
