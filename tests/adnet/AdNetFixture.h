#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "kits/adnet/AdNetwork.h"

namespace adnet::testing {

inline const std::string kBannerId = "hdn-app-7a31f0/banner/0001";
inline const std::string kInterstitialId = "hdn-app-7a31f0/interstitial/0001";
inline const std::string kRewardedId = "hdn-app-7a31f0/rewarded/0001";
inline const std::string kRewardedInterstitialId = "hdn-app-7a31f0/rewarded-interstitial/0001";

// The real engine on its fixed-step runner, with the network installed as the app does.
struct AdNetFixture {
    engine::Engine engine;
    AdNetwork& network = engine.Add(std::make_unique<AdNetwork>(engine));
    // Frames in which something of interest happened, with what it was.
    std::vector<std::pair<std::int64_t, std::string>> marks;

    void Mark(std::string what) { marks.emplace_back(engine.time.frameCount, std::move(what)); }
    auto Marker(std::string what) {
        return [this, what] { Mark(what); };
    }
    void Frames(int n) { engine.RunFixedFrames(n); }
    std::int64_t frame() const { return engine.time.frameCount; }
};

}  // namespace adnet::testing
