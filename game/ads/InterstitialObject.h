#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "kits/adnet/InterstitialAd.h"

namespace CorvaneGames {

// One interstitial for one ad-unit id. A failed load is retried 10 seconds later, up to six times in
// a row; a closed ad is replaced by a fresh load at once.
class InterstitialObject final : public engine::Component {
public:
    std::string advertisementID;
    int interstitialAdCounter = 0;  // retries started since the last successful load
    int interstitialAdMaxCount = 5;

    void SetAdvertisementIDTo(std::string id) { advertisementID = std::move(id); }
    void RequestInterstitial();
    bool IsLoaded() const;
    void Show();

private:
    void HandleAdLoaded();
    void HandleAdFailedToLoad(const adnet::AdError& error);
    void HandleAdOpened();
    void HandleAdClosed();
    engine::Sequence sendInterstitalRequest();

    std::unique_ptr<adnet::InterstitialAd> interstitial;
};

}  // namespace CorvaneGames
