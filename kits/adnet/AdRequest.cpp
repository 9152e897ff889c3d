/*
 * Gathers extras in a builder and copies them into each request, so the builder can be reused.
 */
#include "kits/adnet/AdRequest.h"

namespace adnet {

AdRequest::Builder& AdRequest::Builder::AddExtra(std::string key, std::string value) {
    extras_[std::move(key)] = std::move(value);
    return *this;
}

AdRequest AdRequest::Builder::Build() const {
    AdRequest request;
    request.extras_ = extras_;
    return request;
}

}  // namespace adnet
