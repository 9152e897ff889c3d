#pragma once
#include "engine/core/Component.h"

namespace CorvaneGames {

// A test panel's script: buttons bound to the ad calls.
class DemoCalling final : public engine::Component {
public:
    void ShowBanner();
    void HideBanner();
    void ShowInterstitial();
    void ShowRewardBasedVideo();
    void CompletedMethod();
};

}  // namespace CorvaneGames
