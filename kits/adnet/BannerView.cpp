/*
 * Registers a banner with the current network and forwards each call under the id it got back.
 * Without an attached network, loading, showing and hiding do nothing.
 */
#include "kits/adnet/BannerView.h"

#include "kits/adnet/AdNetwork.h"

namespace adnet {

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : adUnitId_(std::move(adUnitId)), size_(size), position_(position) {
    auto& net = AdNetwork::Current();
    Attach(net, net.Register(*this));
}

void BannerView::LoadAd(const AdRequest& request) {
    if (network()) network()->Load(id(), request);
}

void BannerView::Show() {
    // Only clears the hidden flag; it does not start a load.
    if (network()) network()->SetBannerHidden(id(), false);
}

void BannerView::Hide() {
    if (network()) network()->SetBannerHidden(id(), true);
}

void BannerView::Destroy() {
    Release();
}

}  // namespace adnet
