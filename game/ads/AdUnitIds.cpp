/*
 * Fills a manager's settings with the build's ids, one per list; it must run before OnCreate,
 * which copies them to the class-wide lists.
 */
#include "game/ads/AdUnitIds.h"

#include "game/ads/AdManager.h"

namespace CorvaneGames {

void ApplyBuildAdSettings(AdManager& manager) {
    manager.android_AppID = adunits::AppId;
    manager.Android_arrayOfBannerID = {adunits::Banner};
    manager.Android_arrayOfInterstitialID = {adunits::Interstitial};
    manager.Android_arrayOfRewardedInterstitialID = {adunits::RewardedInterstitial};
    manager.Android_arrayOfRewardedVideoID = {adunits::RewardedVideo};
}

}  // namespace CorvaneGames
