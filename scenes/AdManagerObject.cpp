/*
 * Creates the "AdManager" object in the given scene, adds its manager component and copies the
 * build's ids into it. The four list fields take one id apiece, and the new object goes back to
 * the caller.
 */
#include "scenes/AdManagerObject.h"

#include "game/ads/AdManager.h"
#include "game/ads/AdUnitIds.h"

namespace scenes {

engine::GameObject& AddAdManager(engine::Scene& scene) {
    namespace ids = CorvaneGames::adunits;
    auto& object = scene.CreateObject("AdManager");
    auto& manager = object.AddComponent<CorvaneGames::AdManager>();
    manager.android_AppID = ids::AppId;
    manager.Android_arrayOfBannerID = {ids::Banner};
    manager.Android_arrayOfInterstitialID = {ids::Interstitial};
    manager.Android_arrayOfRewardedInterstitialID = {ids::RewardedInterstitial};
    manager.Android_arrayOfRewardedVideoID = {ids::RewardedVideo};
    return object;
}

}  // namespace scenes
