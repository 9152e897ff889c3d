#pragma once
#include <string>

#include "kits/adnet/AdHandle.h"
#include "kits/adnet/AdRequest.h"
#include "kits/adnet/AdTypes.h"
#include "kits/adnet/Event.h"

namespace adnet {

// A banner strip at the top or bottom of the screen. It appears once loaded unless hidden.
class BannerView final : private AdHandle {
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);

    Event<> OnAdLoaded;
    Event<const AdError&> OnAdFailedToLoad;
    Event<> OnAdOpening;  // the player tapped the banner
    Event<> OnAdClosed;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    // Takes the banner off the screen for good; later calls do nothing and no event arrives.
    void Destroy();

    const std::string& adUnitId() const { return adUnitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }

private:
    friend class AdNetwork;
    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
};

}  // namespace adnet
