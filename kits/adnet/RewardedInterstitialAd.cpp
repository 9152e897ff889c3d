/*
 * Passes loading and showing on to the ad network. Construction registers the ad there and keeps
 * the id for later calls; with no network attached, Show returns silently and onReward does not
 * run.
 */
#include "kits/adnet/RewardedInterstitialAd.h"

#include "kits/adnet/AdNetwork.h"

namespace adnet {

RewardedInterstitialAd::RewardedInterstitialAd(Key, AdNetwork& network, std::string adUnitId)
    : adUnitId_(std::move(adUnitId)) {
    Attach(network, network.Register(*this));
}

void RewardedInterstitialAd::Load(std::string adUnitId, const AdRequest& request, LoadCompletion completion) {
    AdNetwork::Current().LoadRewardedInterstitial(std::move(adUnitId), request, std::move(completion));
}

void RewardedInterstitialAd::Show(RewardCompletion onReward) {
    if (network()) network()->ShowRewardedInterstitial(id(), std::move(onReward));
}

}  // namespace adnet
