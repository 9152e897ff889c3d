#pragma once
#include <string>

#include "kits/adnet/AdHandle.h"
#include "kits/adnet/AdRequest.h"
#include "kits/adnet/AdTypes.h"
#include "kits/adnet/Event.h"

namespace adnet {

// A full-screen card that earns its reward when its countdown ends; closing it early earns nothing.
class RewardedAd final : private AdHandle {
public:
    explicit RewardedAd(std::string adUnitId);

    Event<> OnAdLoaded;
    Event<const AdError&> OnAdFailedToLoad;
    Event<const AdError&> OnAdFailedToShow;
    Event<const Reward&> OnUserEarnedReward;
    Event<> OnAdClosed;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    // Shows the loaded ad; without one (or while another ad is up) OnAdFailedToShow follows.
    void Show();

    const std::string& adUnitId() const { return adUnitId_; }

private:
    friend class AdNetwork;
    std::string adUnitId_;
};

}  // namespace adnet
