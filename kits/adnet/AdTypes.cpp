/*
 * Maps ad formats and scripted outcomes to their fixed texts, and outcome texts back to values.
 */
#include "kits/adnet/AdTypes.h"

namespace adnet {

std::string_view FormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::RewardedInterstitial:
            return "rewarded-interstitial";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "unknown";
}

std::string_view OutcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::LoadOk:
            return "load-ok";
        case Outcome::LoadFail:
            return "load-fail";
        case Outcome::ShowFail:
            return "show-fail";
    }
    return "unknown";
}

std::optional<Outcome> ParseOutcome(std::string_view text) {
    // Compares against OutcomeName so both directions share one spelling; a new outcome must be
    // added to this list too.
    for (auto outcome : {Outcome::LoadOk, Outcome::LoadFail, Outcome::ShowFail})
        if (OutcomeName(outcome) == text) return outcome;
    return std::nullopt;
}

}  // namespace adnet
