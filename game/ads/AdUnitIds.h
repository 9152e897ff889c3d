#pragma once

// The build's ad configuration on the local network: one ad-unit id per format. The manager's object
// carries them as settings, the same in every scene that has one.
namespace CorvaneGames::adunits {

inline constexpr const char* AppId = "hdn-app-4f2a91";
inline constexpr const char* Banner = "hdn-app-4f2a91/banner/0001";
inline constexpr const char* Interstitial = "hdn-app-4f2a91/interstitial/0001";
inline constexpr const char* RewardedVideo = "hdn-app-4f2a91/rewarded/0001";
// The one id every rewarded-interstitial slot loads with, whatever id the manager gave it.
inline constexpr const char* RewardedInterstitial = "hdn-app-4f2a91/rewarded-interstitial/0001";

}  // namespace CorvaneGames::adunits
