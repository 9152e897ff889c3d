#pragma once
#include <cstdint>

namespace adnet {

class AdNetwork;

// The link from an ad object to the network that runs it. Destroying the ad (or calling Destroy)
// unregisters it, so events still on their way to it are dropped; an ad that outlives its network
// turns inert.
class AdHandle {
public:
    AdHandle(const AdHandle&) = delete;
    AdHandle& operator=(const AdHandle&) = delete;

protected:
    AdHandle() = default;
    ~AdHandle();

    void Attach(AdNetwork& network, std::uint64_t id);
    void Release();
    AdNetwork* network() const { return network_; }
    std::uint64_t id() const { return id_; }

private:
    friend class AdNetwork;
    AdNetwork* network_ = nullptr;
    std::uint64_t id_ = 0;
};

}  // namespace adnet
