/*
 * Runs ads through lists of slots that are requested ahead and shown when loaded. A manager copies
 * its ids into the class-wide lists when created, then starts the network; the completion callback
 * requests the first banners, interstitials and rewarded videos. Each request adds slots to the
 * end of a list, and each show call takes the first loaded slot from the front. The stored removal
 * setting is checked by every show call and availability test, and the slots live on the live
 * manager's object, so requests without one do nothing, banners apart.
 */
#include "game/ads/AdManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"
#include "game/progress/Keys.h"
#include "kits/adnet/AdNetwork.h"

namespace CorvaneGames {

engine::Handle<AdManager> AdManager::instance;
std::vector<std::string> AdManager::arrayOfBannerID;
std::vector<std::string> AdManager::arrayOfInterstitialID;
std::vector<std::string> AdManager::arrayOfRewardedInterstitialID;
std::vector<std::string> AdManager::arrayOfRewardedVideoID;
std::vector<std::unique_ptr<BannerObject>> AdManager::arrayOfBanners;
std::vector<engine::Handle<InterstitialObject>> AdManager::arrayOfInititials;
std::vector<engine::Handle<RewardedVideoObject>> AdManager::arrayOfRewardedVideo;
std::vector<engine::Handle<RewardedInterstitialObject>> AdManager::arrayOfRewardedInterstitial;
AdManager::RewardHooks AdManager::rewardHooks;

namespace {

constexpr float kFirstBannerSeconds = 3.0f;

// The first slot of a list that has an ad ready, or none.
template <typename Slot>
Slot* FirstLoaded(const std::vector<engine::Handle<Slot>>& slots) {
    // A handle whose slot no longer exists tests false and is passed over, so stale entries may
    // stay in the list.
    for (const auto& slot : slots)
        if (slot && slot->IsLoaded()) return slot.get();
    return nullptr;
}

// One request batch: a new slot per id of the list, each on the live manager's object.
template <typename Slot, typename Request>
void RequestBatch(const std::vector<std::string>& ids, std::vector<engine::Handle<Slot>>& slots,
                  Request request) {
    // The slots need the manager's object to live on; without one the whole batch is dropped.
    if (!AdManager::instance) return;
    auto& holder = AdManager::instance->gameObject();
    const std::size_t n = ids.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto& slot = holder.AddComponent<Slot>();
        // The id must be set before the request goes out.
        slot.SetAdvertisementIDTo(ids[i]);
        (slot.*request)();
        // Earlier slots are neither reused nor removed: with one id, three batches leave three
        // slots.
        slots.push_back(slot.template HandleAs<Slot>());
    }
}

}  // namespace

void AdManager::OnCreate() {
    // Even a manager that is about to be discarded installs its ids first.
    arrayOfBannerID = Android_arrayOfBannerID;
    arrayOfInterstitialID = Android_arrayOfInterstitialID;
    arrayOfRewardedInterstitialID = Android_arrayOfRewardedInterstitialID;
    arrayOfRewardedVideoID = Android_arrayOfRewardedVideoID;

    if (instance && !instance->gameObject().destroyed()) {
        // Tells OnStart to do nothing, should it still run for this object, so the network is not
        // initialised a second time.
        discarded_ = true;
        scene().Destroy(gameObject());
        return;
    }
    instance = HandleAs<AdManager>();
    // The slots are components of this object, so it has to outlive scene changes or their handles
    // would go empty.
    gameObject().DontDestroyOnLoad();
}

void AdManager::OnStart() {
    if (discarded_) return;
    // Only the initialisation depends on the setting here; the delayed banner starts either way,
    // and ShowBanner checks the setting itself when the wait is over.
    if (!isAdsRemoved()) InitAdmob();
    StartSequence(LoadAds());
}

engine::Sequence AdManager::LoadAds() {
    // The wait gives requested banners time to load. ShowBanner is asked once and does not try
    // again, so if none is ready by then it only logs.
    co_await engine::Wait(kFirstBannerSeconds);
    ShowBanner(BannerAdPosition::TOP);
}

void AdManager::InitAdmob() {
    // The callback holds a handle instead of `this`, so an answer that arrives after the manager
    // is gone is ignored.
    adnet::AdNetwork::Current().Initialize(
        [self = HandleAs<AdManager>()](const adnet::InitializationStatus& s) {
            if (self) self->HandleInitializationComplete(s);
        });
}

void AdManager::HandleInitializationComplete(const adnet::InitializationStatus& status) {
    // The adapter states are only logged; the requests below go out even if some adapter is not
    // ready.
    for (const auto& [name, state] : status.adapters) {
        if (state == adnet::AdapterState::NotReady) engine::Log("Adapter: " + name + " not ready.");
        if (state == adnet::AdapterState::Ready) engine::Log("Adapter: " + name + " is initialized.");
    }
    SetupBanners(BannerAdPosition::TOP);
    RequestInterstitialAds();
    RequestRewardBasedVideoAds();
    engine::Log("Admob Initialized");
}

// Unlike the completion callback, this leaves banners out and asks for rewarded interstitials too.
void AdManager::AdsIntiialilzed() {
    RequestInterstitialAds();
    RequestRewardedInterstitialAds();
    RequestRewardBasedVideoAds();
}

void AdManager::RemoveAds() {
    engine::Prefs().SetInt(keys::RemoveAds, 1);
}
void AdManager::AllowAds() {
    engine::Prefs().SetInt(keys::RemoveAds, 0);
}

// The store is read on each call, so RemoveAds and AllowAds count from the very next check. Any
// value other than 1 leaves ads on.
bool AdManager::isAdsRemoved() {
    return engine::Prefs().GetInt(keys::RemoveAds) == 1;
}

void AdManager::SetupBanners(BannerAdPosition bannerAdPosition) {
    const std::size_t n = arrayOfBannerID.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Each banner is held by pointer, so its address stays the same while the list grows.
        auto banner = std::make_unique<BannerObject>();
        banner->SetAdvertisementIDTo(arrayOfBannerID[i]);
        banner->RequestBanner(bannerAdPosition);
        arrayOfBanners.push_back(std::move(banner));
        engine::Log("Banner Loading");
    }
}

void AdManager::RequestInterstitialAds() {
    RequestBatch(arrayOfInterstitialID, arrayOfInititials, &InterstitialObject::RequestInterstitial);
}

void AdManager::RequestRewardedInterstitialAds() {
    RequestBatch(arrayOfRewardedInterstitialID, arrayOfRewardedInterstitial,
                 &RewardedInterstitialObject::RequestAndLoadRewardedInterstitialAd);
}

void AdManager::RequestRewardBasedVideoAds() {
    RequestBatch(arrayOfRewardedVideoID, arrayOfRewardedVideo, &RewardedVideoObject::RequestRewardBasedVideo);
}

void AdManager::ShowBanner(BannerAdPosition) {
    if (isAdsRemoved()) return;
    // The banner on screen is put away before the search, so a change of banner does not leave the
    // old one up.
    HideBanner();
    // The banner stays where its slot placed it when it was requested.
    const auto loaded = std::find_if(arrayOfBanners.begin(), arrayOfBanners.end(),
                                     [](const auto& banner) { return banner->isBannerLoaded; });
    if (loaded == arrayOfBanners.end()) {
        engine::Log("Not A single Banner Ad Loaded Yet!");
        return;
    }
    (*loaded)->Show();
}

void AdManager::HideBanner() {
    if (isAdsRemoved()) return;
    const auto showing = std::find_if(arrayOfBanners.begin(), arrayOfBanners.end(),
                                      [](const auto& banner) { return banner->isBannerShown; });
    if (showing != arrayOfBanners.end()) (*showing)->Hide();
}

bool AdManager::isInterstitialAvailable() {
    return !isAdsRemoved() && FirstLoaded(arrayOfInititials) != nullptr;
}

void AdManager::ShowInterstitial() {
    if (isAdsRemoved()) return;
    auto* slot = FirstLoaded(arrayOfInititials);
    if (!slot) {
        engine::Log("Not A single Interstitial Ad Loaded Yet!");
        return;
    }
    slot->Show();
    // A new batch is requested right after the show, so that another ad is loading for next time.
    // The shown slot stays in the list and is passed over while it reports nothing loaded.
    RequestInterstitialAds();
}

bool AdManager::isRewardedInterstitialAvailable() {
    return !isAdsRemoved() && FirstLoaded(arrayOfRewardedInterstitial) != nullptr;
}

void AdManager::ShowRewardedInterstitial(std::function<void()> reward) {
    if (isAdsRemoved()) return;
    auto* slot = FirstLoaded(arrayOfRewardedInterstitial);
    if (!slot) {
        engine::Log("Not A single Interstitial Ad Loaded Yet!");
        return;
    }
    // The reward goes to the slot, which is in charge of it from here; the manager's flags and
    // hooks play no part in this format.
    slot->Show(std::move(reward));
    RequestRewardedInterstitialAds();
}

bool AdManager::isRewardedVideoAvailable() {
    return !isAdsRemoved() && FirstLoaded(arrayOfRewardedVideo) != nullptr;
}

void AdManager::ShowRewardBasedVideo(std::function<void()> rc) {
    if (isAdsRemoved()) return;
    auto* slot = FirstLoaded(arrayOfRewardedVideo);
    if (!slot) {
        engine::Log("Not A single rewarded video Ad Loaded Yet!");
        // Leaving here skips GrantReward, so nothing is paid when no video was shown.
        return;
    }
    slot->Show(std::move(rc));
    // The game pays as soon as the video is up, without waiting for the SDK's earned-reward event.
    GrantReward();
}

void AdManager::GrantReward() {
    if (!instance) return;
    const auto pay = [](const std::function<void()>& hook) {
        if (hook) hook();
    };
    // One flag pays at most, in the order coins, health, time. With coins and time both set only
    // doubleCoins is called, and if that hook is empty nothing is paid, as the chain does not go
    // on to time. The flags are left set.
    if (instance->adRewardCoins)
        pay(rewardHooks.doubleCoins);
    else if (instance->adRewardHealth)
        pay(rewardHooks.health);
    else if (instance->adRewardTime)
        pay(rewardHooks.time);
}

// A rewarded video is preferred to a rewarded interstitial. With neither available the action is
// dropped, not kept for later; new batches are requested so that a later call may find one.
void AdManager::CheckRewardedAds(std::function<void()> action) {
    if (isRewardedVideoAvailable()) {
        ShowRewardBasedVideo(std::move(action));
    } else if (isRewardedInterstitialAvailable()) {
        ShowRewardedInterstitial(std::move(action));
    } else {
        RequestRewardBasedVideoAds();
        RequestRewardedInterstitialAds();
    }
}

void AdManager::ResetClassWideState() {
    // Clearing the handle lists only forgets the slots, whose components stay on their object,
    // while clearing the banner list destroys the banners it owns.
    instance.reset();
    arrayOfBannerID.clear();
    arrayOfInterstitialID.clear();
    arrayOfRewardedInterstitialID.clear();
    arrayOfRewardedVideoID.clear();
    arrayOfBanners.clear();
    arrayOfInititials.clear();
    arrayOfRewardedVideo.clear();
    arrayOfRewardedInterstitial.clear();
    rewardHooks = {};
}

}  // namespace CorvaneGames
