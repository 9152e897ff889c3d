/*
 * Loads a rewarded video, shows it on demand and runs the caller's callback when the reward is
 * earned. Closing the ad requests a new one at once, while a failed load or show goes through
 * RetryWithinBound, which schedules the same request for later. A request replaces the ad object,
 * so it attaches the handlers anew.
 */
#include "game/ads/RewardedVideoObject.h"

#include <sstream>

#include "engine/core/Engine.h"
#include "game/ads/AdRequests.h"

namespace CorvaneGames {

namespace {
constexpr float kRetrySeconds = 10.0f;

// A double as plain text: "1", "10.5".
std::string AmountText(double amount) {
    // Default stream formatting keeps six significant digits, so 1234567 would print as
    // 1.23457e+06.
    std::ostringstream out;
    out << amount;
    return out.str();
}
}  // namespace

void RewardedVideoObject::RequestRewardBasedVideo() {
    rewardBasedVideo = std::make_unique<adnet::RewardedAd>(advertisementID);
    rewardBasedVideo->OnAdLoaded += [this] { HandleRewardedAdLoaded(); };
    rewardBasedVideo->OnAdFailedToLoad +=
        [this](const adnet::AdError& e) { HandleRewardedAdFailedToLoad(e); };
    rewardBasedVideo->OnAdFailedToShow +=
        [this](const adnet::AdError& e) { HandleRewardedAdFailedToShow(e); };
    rewardBasedVideo->OnUserEarnedReward += [this](const adnet::Reward& r) { HandleUserEarnedReward(r); };
    rewardBasedVideo->OnAdClosed += [this] { HandleRewardedAdClosed(); };
    rewardBasedVideo->LoadAd(CreateAdRequest());
}

bool RewardedVideoObject::IsLoaded() const {
    return rewardBasedVideo && rewardBasedVideo->IsLoaded();
}

void RewardedVideoObject::Show(std::function<void()> _action) {
    // Without a loaded ad the new callback is dropped and the stored one stays.
    if (!IsLoaded()) return;
    receivedAction = std::move(_action);
    rewardBasedVideo->Show();
}

void RewardedVideoObject::HandleRewardedAdLoaded() {
    rewardedAdCounter = 0;
    engine::Log("HandleRewardedAdLoaded event received");
}

void RewardedVideoObject::HandleRewardedAdFailedToLoad(const adnet::AdError& error) {
    RetryWithinBound();
    engine::Log("HandleRewardedAdFailedToLoad event received with message: " + error.ToString());
}

void RewardedVideoObject::HandleRewardedAdFailedToShow(const adnet::AdError& error) {
    RetryWithinBound();
    engine::Log("HandleRewardedAdFailedToShow event received with message: " + error.ToString());
}

void RewardedVideoObject::HandleUserEarnedReward(const adnet::Reward& reward) {
    // The callback runs directly inside the SDK's event and is kept afterwards, until a later Show
    // replaces it.
    if (receivedAction) receivedAction();
    engine::Log("HandleRewardedAdRewarded event received for " + AmountText(reward.amount) + " " +
                reward.type);
}

void RewardedVideoObject::HandleRewardedAdClosed() {
    RequestRewardBasedVideo();
    engine::Log("HandleRewardedAdClosed event received");
}

void RewardedVideoObject::RetryWithinBound() {
    // The count is tested before it is raised: with a limit of 5, the values 0 to 5 start a retry
    // and 6 blocks more until a load resets it to 0.
    if (rewardedAdCounter > rewardedAdMaxCount) return;
    StartSequence(sendRequest());
    ++rewardedAdCounter;
}

engine::Sequence RewardedVideoObject::sendRequest() {
    co_await engine::Wait(kRetrySeconds);
    RequestRewardBasedVideo();
}

}  // namespace CorvaneGames
