#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace adnet {

class AdNetwork;

// An SDK event: callers subscribe handlers; only the network raises it, always on the main loop.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    void Subscribe(Handler handler) { handlers_.push_back(std::move(handler)); }
    Event& operator+=(Handler handler) {
        Subscribe(std::move(handler));
        return *this;
    }

private:
    friend class AdNetwork;

    // A handler may destroy the ad that owns this event; `alive` says whether it still exists,
    // and the remaining handlers are skipped once it does not.
    template <typename Alive>
    void Raise(const Alive& alive, const Args&... args) const {
        const auto handlers = handlers_;
        for (const auto& handler : handlers) {
            if (!alive()) return;
            if (handler) handler(args...);
        }
    }

    std::vector<Handler> handlers_;
};

}  // namespace adnet
