#include "game/ads/AdManager.h"

#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"
#include "game/progress/Keys.h"

namespace CorvaneGames {

engine::Handle<AdManager> AdManager::instance;

bool AdManager::isAdsRemoved() { return engine::Prefs().GetInt(keys::RemoveAds) == 1; }

void AdManager::HideBanner() {}

void AdManager::ShowBanner(BannerAdPosition) {
    if (isAdsRemoved()) return;
    engine::Log("Not A single Banner Ad Loaded Yet!");
}

void AdManager::ShowInterstitial() {
    if (isAdsRemoved()) return;
    engine::Log("Not A single Interstitial Ad Loaded Yet!");
}

void AdManager::ShowRewardBasedVideo(std::function<void()>) {
    if (isAdsRemoved()) return;
    engine::Log("Not A single rewarded video Ad Loaded Yet!");
}

void AdManager::ResetClassWideState() { instance.reset(); }

}  // namespace CorvaneGames
