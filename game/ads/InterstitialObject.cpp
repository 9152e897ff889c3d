/*
 * Keeps an interstitial in stock: a request loads one, a closed ad triggers the next request, and
 * a failed load starts a delayed one. IsLoaded asks the SDK's ad itself instead of keeping a flag,
 * and Show does nothing until the answer is yes.
 */
#include "game/ads/InterstitialObject.h"

#include "engine/core/Engine.h"
#include "game/ads/AdRequests.h"

namespace CorvaneGames {

namespace {
constexpr float kRetrySeconds = 10.0f;
}

void InterstitialObject::RequestInterstitial() {
    if (interstitial) interstitial->Destroy();
    interstitial = std::make_unique<adnet::InterstitialAd>(advertisementID);
    // The handlers are attached before LoadAd so that no result of the load can be missed.
    interstitial->OnAdLoaded += [this] { HandleAdLoaded(); };
    interstitial->OnAdFailedToLoad += [this](const adnet::AdError& error) { HandleAdFailedToLoad(error); };
    interstitial->OnAdOpening += [this] { HandleAdOpened(); };
    interstitial->OnAdClosed += [this] { HandleAdClosed(); };
    interstitial->LoadAd(CreateAdRequest());
}

bool InterstitialObject::IsLoaded() const {
    return interstitial && interstitial->IsLoaded();
}

void InterstitialObject::Show() {
    if (IsLoaded()) interstitial->Show();
}

void InterstitialObject::HandleAdLoaded() {
    interstitialAdCounter = 0;
    engine::Log("HandleAdLoaded event received");
}

void InterstitialObject::HandleAdFailedToLoad(const adnet::AdError& error) {
    // With a limit of 5 the counts 0 to 5 pass; the sixth retry leaves 6, and further failures are
    // only logged until a load succeeds.
    if (interstitialAdCounter <= interstitialAdMaxCount) {
        StartSequence(sendInterstitalRequest());
        ++interstitialAdCounter;
    }
    engine::Log("HandleFailedToReceiveAd event received with message: " + error.ToString());
}

void InterstitialObject::HandleAdOpened() {
    engine::Log("HandleAdOpened event received");
}

void InterstitialObject::HandleAdClosed() {
    RequestInterstitial();
    engine::Log("HandleAdClosed event received");
}

engine::Sequence InterstitialObject::sendInterstitalRequest() {
    co_await engine::Wait(kRetrySeconds);
    RequestInterstitial();
}

}  // namespace CorvaneGames
