#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "kits/adnet/RewardedAd.h"

namespace CorvaneGames {

// One rewarded video for one ad-unit id. Failed loads and failed shows share one retry bound (six
// retries, 10 seconds apart, since the last successful load); a closed ad is replaced at once.
class RewardedVideoObject final : public engine::Component {
public:
    std::string advertisementID;
    std::function<void()> receivedAction;  // the callback of the last successful show
    int rewardedAdCounter = 0;             // retries started since the last successful load
    int rewardedAdMaxCount = 5;

    void SetAdvertisementIDTo(std::string id) { advertisementID = std::move(id); }
    void RequestRewardBasedVideo();
    bool IsLoaded() const;
    void Show(std::function<void()> _action);

private:
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const adnet::AdError& error);
    void HandleRewardedAdFailedToShow(const adnet::AdError& error);
    void HandleUserEarnedReward(const adnet::Reward& reward);
    void HandleRewardedAdClosed();
    void RetryWithinBound();
    engine::Sequence sendRequest();

    std::unique_ptr<adnet::RewardedAd> rewardBasedVideo;
};

}  // namespace CorvaneGames
