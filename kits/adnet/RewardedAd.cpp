/*
 * Registers a rewarded ad with the current network and forwards loads, state queries and shows by
 * id; with no network attached, Show returns without raising an event.
 */
#include "kits/adnet/RewardedAd.h"

#include "kits/adnet/AdNetwork.h"

namespace adnet {

RewardedAd::RewardedAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {
    auto& net = AdNetwork::Current();
    Attach(net, net.Register(*this));
}

void RewardedAd::LoadAd(const AdRequest& request) {
    if (network()) network()->Load(id(), request);
}

bool RewardedAd::IsLoaded() const {
    return network() && network()->IsLoaded(id());
}

void RewardedAd::Show() {
    if (network()) network()->ShowRewarded(id());
}

}  // namespace adnet
