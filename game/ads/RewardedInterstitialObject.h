#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "kits/adnet/RewardedInterstitialAd.h"

namespace CorvaneGames {

// One rewarded interstitial, always loaded with the build's fixed rewarded-interstitial id. It holds
// an ad from a successful load until the ad is dismissed or fails to present; it never retries or
// reloads. The reward reaches the callback on the main loop, through the SDK's executor.
class RewardedInterstitialObject final : public engine::Component {
public:
    std::string advertisementID;           // given by the manager; loading does not use it
    std::function<void()> receivedAction;  // the callback of the last show

    void SetAdvertisementIDTo(std::string id) { advertisementID = std::move(id); }
    void RequestAndLoadRewardedInterstitialAd();
    bool IsLoaded() const { return rewardedInterstitialAd != nullptr; }
    void Show(std::function<void()> _action);

private:
    void Hold(std::unique_ptr<adnet::RewardedInterstitialAd> ad);
    void Forget() { rewardedInterstitialAd.reset(); }

    std::unique_ptr<adnet::RewardedInterstitialAd> rewardedInterstitialAd;
};

}  // namespace CorvaneGames
