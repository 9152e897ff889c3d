/*
 * Checks an ad unit id by cutting it at its slashes and testing each piece, and words the reason
 * when it does not fit. The shape is judged before the format, so a mismatch is reported only for
 * an otherwise well-formed id.
 */
#include "kits/adnet/AdUnitId.h"

#include <algorithm>

namespace adnet {

namespace {

constexpr std::string_view kPrefix = "hdn-app-";
constexpr std::size_t kAppDigits = 6;
constexpr std::size_t kUnitDigits = 4;

// The exact count also rejects empty text, which all_of alone would accept.
bool AllOf(std::string_view text, std::size_t count, bool (*allowed)(char)) {
    return text.size() == count && std::all_of(text.begin(), text.end(), allowed);
}

bool IsLowerHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<std::string> AdUnitIdError(std::string_view id, AdFormat format) {
    const std::string quoted = "\"" + std::string(id) + "\"";
    const auto malformed = [&] {
        return "Malformed ad unit id " + quoted + " (expected hdn-app-<6 hex digits>/<format>/<4 digits>)";
    };
    if (!id.starts_with(kPrefix)) return malformed();
    const std::string_view rest = id.substr(kPrefix.size());
    const auto first = rest.find('/');
    const auto last = rest.rfind('/');
    // Exactly two slashes get past this and the digit checks: in "7a31f0/banner/0001" they sit at
    // 6 and 13, leaving "banner" between them.
    if (first == std::string_view::npos || first == last) return malformed();
    const std::string_view app = rest.substr(0, first);
    const std::string_view kind = rest.substr(first + 1, last - first - 1);
    const std::string_view unit = rest.substr(last + 1);
    if (!AllOf(app, kAppDigits, IsLowerHex) || !AllOf(unit, kUnitDigits, IsDigit)) return malformed();
    for (auto known :
         {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::RewardedInterstitial})
        if (kind == FormatName(known)) {
            if (known == format) return std::nullopt;
            // A known format, but not the one asked for, gets its own message.
            return "Ad unit id " + quoted + " belongs to format " + std::string(kind) + ", not " +
                   std::string(FormatName(format));
        }
    return malformed();
}

}  // namespace adnet
