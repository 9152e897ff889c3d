#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace adnet {

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial };

// "banner", "interstitial", "rewarded", "rewarded-interstitial": the middle part of an ad-unit id.
std::string_view FormatName(AdFormat format);

enum class AdPosition { Top, Bottom };

struct AdSize {
    int width = 0;
    int height = 0;
    // The IAB full banner.
    static constexpr AdSize IABBanner() { return {468, 60}; }
    friend bool operator==(const AdSize&, const AdSize&) = default;
};

enum class AdErrorCode { InvalidRequest, NoFill, Timeout, NotReady, AlreadyShowing, ShowFailed };

// Why a load or a show failed; ToString() is the text for a log line.
struct AdError {
    AdErrorCode code = AdErrorCode::NoFill;
    std::string message;
    const std::string& ToString() const { return message; }
};

struct Reward {
    std::string type;
    double amount = 0.0;
};

enum class AdapterState { NotReady = 0, Ready = 1 };

struct InitializationStatus {
    // Adapter name -> state, in name order.
    std::map<std::string, AdapterState> adapters;
};

// A scripted result for the next load request. ShowFail: the ad loads, but showing it fails.
enum class Outcome { LoadOk, LoadFail, ShowFail };

// "load-ok", "load-fail", "show-fail".
std::string_view OutcomeName(Outcome outcome);
std::optional<Outcome> ParseOutcome(std::string_view text);

}  // namespace adnet
