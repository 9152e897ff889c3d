/*
 * Checks the console side of the ads: commands that steer the ad network and values that read its
 * screen and the manager's slot lists. The fixture adds a console to the engine and registers the
 * ad commands on it; the tests then send text lines and compare the results with the network's own
 * state.
 */
#include <gtest/gtest.h>

#include "engine/console/Console.h"
#include "game/ads/AdsConsole.h"
#include "game/ads/InterstitialObject.h"
#include "tests/ads/AdsFixture.h"

using namespace CorvaneGames;
using namespace ads_testing;

namespace {

struct ConsoleFixture : AdsFixture {
    // The member is initialised after the base has added the network and before the constructor
    // body registers the commands on it.
    engine::Console& console = engine.Add(std::make_unique<engine::Console>(engine));
    ConsoleFixture() { RegisterAdsConsole(console); }
};

}  // namespace

TEST(AdsConsole, CommandsConfigureTheNetworkAndRefuseBadArguments) {
    ConsoleFixture f;
    struct Case {
        const char* line;
        bool ok;
    };
    // Refused are a fill rate above 1, text in place of a number, a negative latency, an unknown
    // outcome and an empty script. Close and earn are refused because no ad is showing.
    for (auto [line, ok] : {Case{"adnet fill 0.25", true},
                            {"adnet fill 2", false},
                            {"adnet fill lots", false},
                            {"adnet latency 1.5", true},
                            {"adnet latency -1", false},
                            {"adnet script load-fail show-fail load-ok", true},
                            {"adnet script load-maybe", false},
                            {"adnet script", false},
                            {"adnet close", false},
                            {"adnet earn", false}})
        EXPECT_EQ(f.console.Execute(line).ok, ok) << line;
    // Refused lines came after the accepted ones, so this also shows that they leave the earlier
    // values, and the three scripted outcomes, untouched.
    EXPECT_EQ(f.network.fillRate(), 0.25);
    EXPECT_EQ(f.network.latency(), 1.5);
    EXPECT_EQ(f.network.scriptedLeft(), 3u);
}

TEST(AdsConsole, ValuesReadTheScreenAndTheSlotCounts) {
    ConsoleFixture f;
    EXPECT_EQ(f.console.ReadValue("adnet.showing"), engine::ConsoleValue{false});
    // Counts are read as floating-point values, hence 0.0 and 1.0.
    EXPECT_EQ(f.console.ReadValue("ads.interstitials"), engine::ConsoleValue{0.0});

    auto& slot = f.engine.activeScene().CreateObject("AdSlots").AddComponent<InterstitialObject>();
    slot.SetAdvertisementIDTo(kInterstitialA);
    slot.RequestInterstitial();
    // No manager runs here, so the slot is put into the class-wide list by hand. The fixture's
    // reset takes it out again.
    AdManager::arrayOfInititials.push_back(slot.HandleAs<InterstitialObject>());
    f.Seconds(1);
    slot.Show();
    f.Frames(1);
    EXPECT_EQ(f.console.ReadValue("adnet.showing"), engine::ConsoleValue{true});
    EXPECT_EQ(f.console.ReadValue("ads.interstitials"), engine::ConsoleValue{1.0});
    EXPECT_TRUE(f.console.Execute("adnet close").ok);
    // No frame is stepped after the close: the network's screen is clear as soon as the command
    // returns.
    EXPECT_EQ(f.console.ReadValue("adnet.showing"), engine::ConsoleValue{false});
}
