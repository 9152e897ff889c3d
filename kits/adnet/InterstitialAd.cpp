/*
 * Registers a full-screen ad with the current network and passes loading and showing on by id. The
 * network keeps the loaded state, so IsLoaded asks it and is false when detached.
 */
#include "kits/adnet/InterstitialAd.h"

#include "kits/adnet/AdNetwork.h"

namespace adnet {

InterstitialAd::InterstitialAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {
    auto& net = AdNetwork::Current();
    Attach(net, net.Register(*this));
}

void InterstitialAd::LoadAd(const AdRequest& request) {
    if (network()) network()->Load(id(), request);
}

bool InterstitialAd::IsLoaded() const {
    return network() && network()->IsLoaded(id());
}

void InterstitialAd::Show() {
    if (network()) network()->ShowInterstitial(id());
}

void InterstitialAd::Destroy() {
    Release();
}

}  // namespace adnet
