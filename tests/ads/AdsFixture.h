/*
 * Gives the ad tests a working engine with a settings store and ad network, plus helpers to step
 * time and count log lines and requests. Time moves only through Frames and Seconds, so every test
 * controls exactly when the network's answers arrive.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"
#include "game/ads/AdManager.h"
#include "game/ads/ClassWideState.h"
#include "kits/adnet/AdNetwork.h"

namespace ads_testing {

inline const std::string kBannerA = "hdn-app-4f2a91/banner/0001";
inline const std::string kBannerB = "hdn-app-4f2a91/banner/0002";
inline const std::string kInterstitialA = "hdn-app-4f2a91/interstitial/0001";
inline const std::string kInterstitialB = "hdn-app-4f2a91/interstitial/0002";
inline const std::string kRewardedA = "hdn-app-4f2a91/rewarded/0001";
inline const std::string kRewardedInterstitialA = "hdn-app-4f2a91/rewarded-interstitial/0001";

// The real engine with an in-memory store and the ad network installed as the app does, starting
// from a clean process state for the ad classes.
struct AdsFixture {
    // Declared first because the engine owns the store and the network; the two members below only
    // refer to them.
    engine::Engine engine;
    engine::SettingsStore& store = engine.Add(engine::SettingsStore::InMemory());
    adnet::AdNetwork& network = engine.Add(std::make_unique<adnet::AdNetwork>(engine));

    // The slot lists are static and outlast a fixture, so they are reset at both ends. The
    // destructor body runs while the engine still exists, so the slots are let go before it is.
    AdsFixture() { CorvaneGames::ResetClassWideState(); }
    ~AdsFixture() { CorvaneGames::ResetClassWideState(); }

    void Frames(int n) { engine.RunFixedFrames(n); }
    void Seconds(double seconds) {
        // Rounded, since the division can land just below a whole number: 59.9999 becomes 60
        // frames, where a bare cast would give 59.
        Frames(static_cast<int>(std::lround(seconds / engine::kFixedFrameSeconds)));
    }
    // Matches whole lines; use CountStartingWith for lines that end in a message from the network.
    long Count(std::string_view line) const {
        const auto& lines = engine.log.Lines();
        return std::count(lines.begin(), lines.end(), line);
    }
    long CountStartingWith(std::string_view prefix) const {
        const auto& lines = engine.log.Lines();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.starts_with(prefix); });
    }
    std::size_t Requests() const { return network.requests().size(); }
};

}  // namespace ads_testing
