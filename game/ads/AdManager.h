#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace CorvaneGames {

enum class BannerAdPosition { TOP = 0, BOTTOM = 1 };

// The game's single entry point to advertising. Screens use the class-wide calls; a rewarded video's
// reward is named by one of the three flags on the live manager.
class AdManager : public engine::Component {
public:
    // The live manager; tests false until a manager's object has been created.
    static engine::Handle<AdManager> instance;

    bool adRewardTime = false;
    bool adRewardCoins = false;
    bool adRewardHealth = false;

    static bool isAdsRemoved();
    static void HideBanner();
    static void ShowBanner(BannerAdPosition bannerAdPosition);
    static void ShowInterstitial();
    static void ShowRewardBasedVideo(std::function<void()> rc = {});

    // Back to a fresh process: no live manager.
    static void ResetClassWideState();
};

}  // namespace CorvaneGames
