#pragma once

namespace engine {
class Console;
}

namespace CorvaneGames {

// The ad network's knobs and the player's hand on the ad on screen (adnet fill/latency/script/close/
// earn), and the values adnet.showing, ads.banners/interstitials/rewarded/rewardedInterstitials and
// the live manager's reward flags adRewardCoins/adRewardHealth/adRewardTime.
void RegisterAdsConsole(engine::Console& console);

}  // namespace CorvaneGames
