#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kits/adnet/AdHandle.h"
#include "kits/adnet/AdRequest.h"
#include "kits/adnet/AdTypes.h"
#include "kits/adnet/Event.h"

namespace adnet {

// A rewarded full-screen card that exists only once loaded: Load hands over the ad or an error.
class RewardedInterstitialAd final : private AdHandle {
public:
    // Exactly one of `ad` and `error` is set.
    using LoadCompletion =
        std::function<void(std::unique_ptr<RewardedInterstitialAd> ad, std::optional<AdError> error)>;
    using RewardCompletion = std::function<void(const Reward&)>;

    // Only the network makes these.
    class Key {
        friend class AdNetwork;
        Key() = default;
    };
    RewardedInterstitialAd(Key, AdNetwork& network, std::string adUnitId);

    static void Load(std::string adUnitId, const AdRequest& request, LoadCompletion completion);

    Event<> OnAdPresented;
    Event<> OnAdDismissed;
    Event<const AdError&> OnAdFailedToPresent;

    // Shows the ad once; `onReward` runs when the countdown ends. A second show fails to present.
    void Show(RewardCompletion onReward);

    const std::string& adUnitId() const { return adUnitId_; }

private:
    friend class AdNetwork;
    std::string adUnitId_;
};

}  // namespace adnet
