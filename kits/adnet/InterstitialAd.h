#pragma once
#include <string>

#include "kits/adnet/AdHandle.h"
#include "kits/adnet/AdRequest.h"
#include "kits/adnet/AdTypes.h"
#include "kits/adnet/Event.h"

namespace adnet {

// A full-screen card that may be closed after a short countdown. One load, one show.
class InterstitialAd final : private AdHandle {
public:
    explicit InterstitialAd(std::string adUnitId);

    Event<> OnAdLoaded;
    Event<const AdError&> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<> OnAdClosed;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    // Shows the loaded ad; does nothing when none is loaded or another ad is on screen.
    void Show();
    void Destroy();

    const std::string& adUnitId() const { return adUnitId_; }

private:
    friend class AdNetwork;
    std::string adUnitId_;
};

}  // namespace adnet
