/*
 * Ties an ad to its network by id; Release clears the pointer, so releasing again does nothing.
 */
#include "kits/adnet/AdHandle.h"

#include "kits/adnet/AdNetwork.h"

namespace adnet {

AdHandle::~AdHandle() {
    Release();
}

void AdHandle::Attach(AdNetwork& network, std::uint64_t id) {
    network_ = &network;
    id_ = id;
}

void AdHandle::Release() {
    if (network_) network_->Unregister(id_);
    network_ = nullptr;
}

}  // namespace adnet
