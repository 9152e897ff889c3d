/*
 * Registers console commands that steer the ad network and values that report the ads' state. Each
 * command pairs a handler with an argument check, and the handlers rely on that check having
 * passed. Everything is looked up when a command runs or a value is read, so the results follow
 * the live manager and the current slot lists.
 */
#include "game/ads/AdsConsole.h"

#include "engine/console/CommandLine.h"
#include "engine/console/Console.h"
#include "game/ads/AdManager.h"
#include "kits/adnet/AdNetwork.h"

namespace CorvaneGames {

namespace {

using engine::CommandResult;
using engine::Console;

// An empty string means the argument is good; any other text is the complaint. It reads args[0],
// so at least one argument must be there.
std::string CheckNumber(Console::Args args) {
    return engine::ParseNumber(args[0]) ? std::string() : "'" + args[0] + "' is not a number";
}

std::string CheckOutcomes(Console::Args args) {
    // The first unknown word is the one reported, and no word of such a line should reach the
    // script.
    for (const auto& word : args)
        if (!adnet::ParseOutcome(word)) return "'" + word + "' is not load-ok, load-fail or show-fail";
    return {};
}

}  // namespace

void RegisterAdsConsole(Console& console) {
    engine::Engine& engine = console.engine();
    // The handlers copy this lambda, which holds the engine by reference, so the engine must
    // outlive them.
    auto network = [&engine]() -> adnet::AdNetwork& { return engine.Ensure<adnet::AdNetwork>(engine); };

    console.RegisterCommand(
        "adnet fill", "RATE", "the share of ad loads that fill, 0 to 1",
        [network](Console::Args a) {
            // Dereferenced without a test, because CheckNumber accepts only text that parses. The
            // range is left to SetFillRate, whose false becomes the failure message.
            const double rate = *engine::ParseNumber(a[0]);
            return network().SetFillRate(rate) ? CommandResult::Ok()
                                               : CommandResult::Fail("fill rate must be between 0 and 1");
        },
        CheckNumber);
    console.RegisterCommand(
        "adnet latency", "SECONDS", "how long an ad load takes",
        [network](Console::Args a) {
            return network().SetLatency(*engine::ParseNumber(a[0]))
                       ? CommandResult::Ok()
                       : CommandResult::Fail("latency must be 0 or more seconds");
        },
        CheckNumber);
    console.RegisterCommand(
        "adnet script", "OUTCOME...", "the outcomes of the next loads: load-ok, load-fail, show-fail",
        [network](Console::Args a) {
            // The outcomes are gathered first and handed over in one call, in the order typed.
            std::vector<adnet::Outcome> outcomes;
            for (const auto& word : a) outcomes.push_back(*adnet::ParseOutcome(word));
            network().Script(std::move(outcomes));
            return CommandResult::Ok();
        },
        CheckOutcomes);
    console.RegisterCommand("adnet close", "", "close the ad on screen", [network](Console::Args) {
        return network().CloseShownAd() ? CommandResult::Ok() : CommandResult::Fail("no ad on screen");
    });
    console.RegisterCommand(
        "adnet earn", "", "finish the countdown of the rewarded ad on screen", [network](Console::Args) {
            return network().EarnShownReward() ? CommandResult::Ok()
                                               : CommandResult::Fail("no rewarded ad counting down");
        });

    console.RegisterValue("adnet.showing",
                          [network] { return engine::ConsoleValue{network().IsCoveringScreen()}; });
    // The reward flags of the live manager; 0 while there is none.
    const auto flag = [](bool AdManager::*field) {
        // The pointer to member picks the flag: flag(&AdManager::adRewardCoins) reads
        // adRewardCoins of whichever manager is live at that moment. The handle is tested first,
        // so it is not dereferenced when empty.
        return [field] { return engine::ConsoleValue{AdManager::instance && (*AdManager::instance).*field}; };
    };
    console.RegisterValue("adRewardCoins", flag(&AdManager::adRewardCoins));
    console.RegisterValue("adRewardHealth", flag(&AdManager::adRewardHealth));
    console.RegisterValue("adRewardTime", flag(&AdManager::adRewardTime));
    console.RegisterValue("ads.banners", [] {
        // Counts the slots created so far, loaded or not: with one banner id, each SetupBanners
        // call adds one. The three counts below work the same way for their lists.
        return engine::ConsoleValue{static_cast<double>(AdManager::arrayOfBanners.size())};
    });
    console.RegisterValue("ads.interstitials", [] {
        return engine::ConsoleValue{static_cast<double>(AdManager::arrayOfInititials.size())};
    });
    console.RegisterValue("ads.rewarded", [] {
        return engine::ConsoleValue{static_cast<double>(AdManager::arrayOfRewardedVideo.size())};
    });
    console.RegisterValue("ads.rewardedInterstitials", [] {
        return engine::ConsoleValue{static_cast<double>(AdManager::arrayOfRewardedInterstitial.size())};
    });
}

}  // namespace CorvaneGames
