/*
 * Drives a single SDK banner view: a request builds and loads it, and the view's events write the
 * flags that IsLoaded and IsShowing return. A new request replaces the old view, while Show and
 * Hide only pass calls to a view that exists.
 */
#include "game/ads/BannerObject.h"

#include "engine/core/Engine.h"
#include "game/ads/AdRequests.h"

namespace CorvaneGames {

void BannerObject::RequestBanner(BannerAdPosition bannerAdPosition) {
    // The old view is told to go before the pointer is overwritten, since afterwards nothing here
    // could reach it.
    if (bannerView) bannerView->Destroy();
    const auto position =
        bannerAdPosition == BannerAdPosition::TOP ? adnet::AdPosition::Top : adnet::AdPosition::Bottom;
    bannerView = std::make_unique<adnet::BannerView>(advertisementID, adnet::AdSize::IABBanner(), position);
    bannerView->OnAdLoaded += [this] { HandleAdLoaded(); };
    bannerView->OnAdFailedToLoad += [this](const adnet::AdError& error) { HandleAdFailedToLoad(error); };
    bannerView->OnAdOpening += [this] { HandleAdOpened(); };
    bannerView->OnAdClosed += [this] { HandleAdClosed(); };
    bannerView->LoadAd(CreateAdRequest());
    isBannerShown = true;
}

void BannerObject::Show() {
    isBannerShown = true;
    if (bannerView) bannerView->Show();
}

void BannerObject::Hide() {
    // A second Hide, or one after the SDK closed the banner, stops here without touching the view.
    if (!isBannerShown) return;
    if (bannerView) bannerView->Hide();
    isBannerShown = false;
}

void BannerObject::HandleAdLoaded() {
    isBannerLoaded = true;
    engine::Log("HandleAdLoaded event received");
}

void BannerObject::HandleAdFailedToLoad(const adnet::AdError& error) {
    engine::Log("HandleFailedToReceiveAd event received with message: " + error.ToString());
}

void BannerObject::HandleAdOpened() {
    engine::Log("HandleAdOpened event received");
}

void BannerObject::HandleAdClosed() {
    isBannerLoaded = false;
    isBannerShown = false;
    engine::Log("HandleAdClosed event received");
}

}  // namespace CorvaneGames
