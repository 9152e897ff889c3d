#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/ads/BannerAdPosition.h"
#include "game/ads/BannerObject.h"
#include "game/ads/InterstitialObject.h"
#include "game/ads/RewardedInterstitialObject.h"
#include "game/ads/RewardedVideoObject.h"
#include "kits/adnet/AdTypes.h"

namespace CorvaneGames {

// The game's single entry point to advertising. One manager lives for the whole run: it initialises
// the ad network, keeps slots of every format loading and shows the first ready one. Screens use the
// class-wide calls; a rewarded video's reward is named by one of the three flags on the live manager.
class AdManager final : public engine::Component {
public:
    // The live manager; tests false until a manager's object has been created.
    static engine::Handle<AdManager> instance;

    bool adRewardTime = false;
    bool adRewardCoins = false;
    bool adRewardHealth = false;

    // What a shown rewarded video pays for each flag. The mission controller installs them while it runs
    // (ads know no mission); a hook left empty, as outside a mission, pays nothing.
    struct RewardHooks {
        std::function<void()> doubleCoins;
        std::function<void()> health;
        std::function<void()> time;
    };
    static RewardHooks rewardHooks;

    // Settings of the manager's object.
    std::string android_AppID;
    std::vector<std::string> Android_arrayOfBannerID;
    std::vector<std::string> Android_arrayOfInterstitialID;
    std::vector<std::string> Android_arrayOfRewardedInterstitialID;
    std::vector<std::string> Android_arrayOfRewardedVideoID;

    // The active id lists: the settings of the manager created last.
    static std::vector<std::string> arrayOfBannerID;
    static std::vector<std::string> arrayOfInterstitialID;
    static std::vector<std::string> arrayOfRewardedInterstitialID;
    static std::vector<std::string> arrayOfRewardedVideoID;

    // The slots, in creation order (the order they are tried in). They only grow. The banners are
    // owned here; the other slots are components of the live manager's object, which never ends.
    static std::vector<std::unique_ptr<BannerObject>> arrayOfBanners;
    static std::vector<engine::Handle<InterstitialObject>> arrayOfInititials;
    static std::vector<engine::Handle<RewardedVideoObject>> arrayOfRewardedVideo;
    static std::vector<engine::Handle<RewardedInterstitialObject>> arrayOfRewardedInterstitial;

    static bool isAdsRemoved();
    static void HideBanner();
    static void ShowBanner(BannerAdPosition bannerAdPosition);
    static bool isInterstitialAvailable();
    static void ShowInterstitial();
    static bool isRewardedInterstitialAvailable();
    static void ShowRewardedInterstitial(std::function<void()> reward);
    static bool isRewardedVideoAvailable();
    // Grants the flagged reward during this call exactly when a video is shown.
    static void ShowRewardBasedVideo(std::function<void()> rc = {});

    void InitAdmob();
    void AdsIntiialilzed();
    void RemoveAds();
    void AllowAds();
    void CheckRewardedAds(std::function<void()> action);

    // Back to a fresh process: no live manager, no ids, no slots, no reward hooks.
    static void ResetClassWideState();

private:
    void OnCreate() override;
    void OnStart() override;
    engine::Sequence LoadAds();
    void HandleInitializationComplete(const adnet::InitializationStatus& status);

    static void SetupBanners(BannerAdPosition bannerAdPosition);
    static void RequestInterstitialAds();
    static void RequestRewardedInterstitialAds();
    static void RequestRewardBasedVideoAds();
    static void GrantReward();

    bool discarded_ = false;
};

}  // namespace CorvaneGames
