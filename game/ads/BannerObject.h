#pragma once
#include <memory>
#include <string>

#include "game/ads/BannerAdPosition.h"
#include "kits/adnet/BannerView.h"

namespace CorvaneGames {

// One banner for one ad-unit id. A requested banner counts as showing, loaded or not; once the SDK
// reports it closed it is neither loaded nor showing and is never reloaded.
class BannerObject {
public:
    BannerObject() = default;
    BannerObject(const BannerObject&) = delete;
    BannerObject& operator=(const BannerObject&) = delete;

    std::string advertisementID;
    bool isBannerLoaded = false;
    bool isBannerShown = false;

    void SetAdvertisementIDTo(std::string id) { advertisementID = std::move(id); }
    void RequestBanner(BannerAdPosition bannerAdPosition);
    void Show();
    void Hide();
    bool IsLoaded() const { return isBannerLoaded; }
    bool IsShowing() const { return isBannerShown; }
    const adnet::BannerView* view() const { return bannerView.get(); }

private:
    void HandleAdLoaded();
    void HandleAdFailedToLoad(const adnet::AdError& error);
    void HandleAdOpened();
    void HandleAdClosed();

    std::unique_ptr<adnet::BannerView> bannerView;
};

}  // namespace CorvaneGames
