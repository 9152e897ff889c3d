#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "kits/adnet/AdTypes.h"

namespace adnet {

// Ad-unit ids of the local network read "hdn-app-" + 6 lowercase hex digits + "/" + format name + "/" +
// 4 decimal digits, for example "hdn-app-7a31f0/banner/0001". Returns why `id` cannot be loaded as
// `format`, or nothing when it can.
std::optional<std::string> AdUnitIdError(std::string_view id, AdFormat format);

}  // namespace adnet
