/*
 * Drives ad loads through a simulated ad network one engine frame at a time and checks which
 * events arrive, in which frame and with what text. The ads take only an id, never a network, so
 * every test builds its fixture before its first ad. Latency, fill rate and scripted outcomes are
 * set next, then a load is requested and frames are run. Handlers record pairs of frame number and
 * text in the fixture's marks, and comparing the whole list also catches late, repeated or
 * unwanted events.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kits/adnet/AdUnitId.h"
#include "kits/adnet/BannerView.h"
#include "kits/adnet/InterstitialAd.h"
#include "kits/adnet/MainLoopExecutor.h"
#include "kits/adnet/RewardedAd.h"
#include "kits/adnet/RewardedInterstitialAd.h"
#include "tests/adnet/AdNetFixture.h"

using namespace adnet;
using namespace adnet::testing;

namespace {

using Marks = std::vector<std::pair<std::int64_t, std::string>>;

AdRequest Plain() {
    return AdRequest::Builder().Build();
}

// Loads one interstitial and reports, per load, "loaded" or the failure text.
struct InterstitialProbe {
    // The fixture is only referenced, so it has to be declared before the probe and outlive it.
    AdNetFixture& f;
    // Held by pointer so that a test can destroy the ad while a load is pending and keep the
    // probe.
    std::unique_ptr<InterstitialAd> ad;
    explicit InterstitialProbe(AdNetFixture& fixture, const std::string& id = kInterstitialId)
        : f(fixture), ad(std::make_unique<InterstitialAd>(id)) {
        ad->OnAdLoaded += f.Marker("loaded");
        // The handler captures this, so a probe must stay where it was constructed for as long as
        // its ad can raise events.
        ad->OnAdFailedToLoad += [this](const AdError& e) { f.Mark(e.ToString()); };
    }
};

}  // namespace

TEST(AdNetLoading, EventsArriveInTheFirstFrameAfterTheLatencyInUnscaledTime) {
    // The second pass freezes game time. A latency counted in scaled time would never run out
    // there.
    for (float timeScale : {1.0f, 0.0f}) {
        AdNetFixture f;
        f.engine.time.timeScale = timeScale;
        ASSERT_TRUE(f.network.SetLatency(0.5));
        // Starting at frame 7 separates the frame number from the wait: 0.5 s is 30 frames at 60
        // per second, so the load is due at 7 + 30 = 37.
        f.Frames(7);
        InterstitialProbe probe(f);
        probe.ad->LoadAd(Plain());
        // Stops at frame 36, one short of the due frame, to show that nothing arrives early.
        f.Frames(29);
        EXPECT_TRUE(f.marks.empty()) << timeScale;
        EXPECT_FALSE(probe.ad->IsLoaded());
        f.Frames(1);
        EXPECT_EQ(f.marks, (Marks{{37, "loaded"}})) << timeScale;
        EXPECT_TRUE(probe.ad->IsLoaded());
    }
}

TEST(AdNetLoading, NoLatencyStillWaitsForTheNextFrame) {
    AdNetFixture f;
    f.network.SetLatency(0.0);
    f.Frames(3);
    InterstitialProbe probe(f);
    // Even with no latency the handler does not run inside LoadAd, so callers may finish their own
    // work first. Requested in frame 3, the event comes in frame 4.
    probe.ad->LoadAd(Plain());
    EXPECT_TRUE(f.marks.empty());
    f.Frames(1);
    EXPECT_EQ(f.marks, (Marks{{4, "loaded"}}));
}

TEST(AdNetLoading, InitialisationReportsEachAdapterAfterTheLatency) {
    AdNetFixture f;
    f.network.SetLatency(1.0);
    // Stays empty until the callback has run, which lets the test tell "not yet" from an empty
    // report.
    std::optional<InitializationStatus> status;
    std::int64_t frame = -1;
    f.network.Initialize([&](const InitializationStatus& s) {
        status = s;
        frame = f.frame();
    });
    f.Frames(59);
    EXPECT_FALSE(status);
    f.Frames(1);
    ASSERT_TRUE(status);
    EXPECT_EQ(frame, 60);
    EXPECT_EQ(status->adapters, (std::map<std::string, AdapterState>{{"HouseAds", AdapterState::Ready}}));
}

TEST(AdNetLoading, ScriptedOutcomesComeFirstThenTheFillRate) {
    AdNetFixture f;
    f.network.SetLatency(0.0);
    ASSERT_TRUE(f.network.SetFillRate(0.0));
    // Each load takes one outcome from the front of the script. ShowFail concerns only a later
    // Show, so the third load still succeeds. The fourth finds the script empty and falls back to
    // the fill rate of 0, which gives "No fill".
    f.network.Script({Outcome::LoadFail, Outcome::LoadOk, Outcome::ShowFail});
    InterstitialProbe probe(f);
    for (int i = 0; i < 4; ++i) {
        probe.ad->LoadAd(Plain());
        f.Frames(1);
    }
    EXPECT_EQ(f.marks, (Marks{{1, "No fill"}, {2, "loaded"}, {3, "loaded"}, {4, "No fill"}}));
    EXPECT_EQ(f.network.scriptedLeft(), 0u);

    f.network.SetFillRate(1.0);
    f.marks.clear();
    probe.ad->LoadAd(Plain());
    f.Frames(1);
    EXPECT_EQ(f.marks, (Marks{{5, "loaded"}}));
}

TEST(AdNetLoading, AFractionalFillRateIsDecidedByTheSeededRandom) {
    // Every run gets a new engine and seeds it before the first load, so two runs with the same
    // seed must draw the same numbers.
    const auto run = [](std::uint64_t seed) {
        AdNetFixture f;
        f.engine.random.Seed(seed);
        f.network.SetLatency(0.0);
        f.network.SetFillRate(0.5);
        InterstitialProbe probe(f);
        std::string outcomes;
        for (int i = 0; i < 40; ++i) {
            probe.ad->LoadAd(Plain());
            f.Frames(1);
            // Forty loads give a string of forty characters, one per load, so a single differing
            // draw breaks the comparison.
            outcomes += probe.ad->IsLoaded() ? '1' : '0';
        }
        return outcomes;
    };
    const std::string first = run(42);
    EXPECT_EQ(first, run(42));
    // Both results must occur, otherwise a rate treated as all or nothing would pass the repeat
    // check too. The seed is fixed, so this cannot fail by chance from one run to the next.
    EXPECT_NE(first.find('1'), std::string::npos);
    EXPECT_NE(first.find('0'), std::string::npos);
}

TEST(AdNetLoading, OutcomesReadAsTheConsoleWritesThem) {
    for (auto outcome : {Outcome::LoadOk, Outcome::LoadFail, Outcome::ShowFail})
        EXPECT_EQ(ParseOutcome(OutcomeName(outcome)), outcome);
    // Parsing wants the exact name: a prefix, capitals or a trailing space are each refused.
    for (const char* bad : {"", "load", "LOAD-OK", "show-fail "}) EXPECT_FALSE(ParseOutcome(bad)) << bad;
}

TEST(AdNetLoading, ALatencyBeyondTheTimeoutFailsAtTheTimeout) {
    AdNetFixture f;
    // The timeout wins over the longer latency: the failure comes at 30 s, which is frame 30 * 60
    // = 1800, and not at 45 s.
    f.network.SetLatency(45.0);
    InterstitialProbe probe(f);
    probe.ad->LoadAd(Plain());
    f.Frames(60 * 30);
    EXPECT_EQ(f.marks, (Marks{{1800, "Network latency timeout"}}));
}

TEST(AdNetLoading, OutOfRangeSettingsAreRefusedAndLogged) {
    AdNetFixture f;
    // NaN compares false with both bounds, so a check that only looks for "below 0 or above 1"
    // would let it through.
    for (double rate : {-0.1, 1.5, std::nan("")}) EXPECT_FALSE(f.network.SetFillRate(rate)) << rate;
    for (double seconds : {-1.0, double(INFINITY), std::nan("")})
        EXPECT_FALSE(f.network.SetLatency(seconds)) << seconds;
    // A refused value leaves the setting as it was, which here is still the default.
    EXPECT_EQ(f.network.fillRate(), 1.0);
    EXPECT_EQ(f.network.latency(), AdNetwork::kDefaultLatencySeconds);
    EXPECT_TRUE(f.engine.log.Contains("adnet: fill rate must be between 0 and 1, got 1.5"));
    EXPECT_TRUE(f.engine.log.Contains("adnet: latency must be a number of seconds from 0, got -1"));
}

TEST(AdNetLoading, EveryRequestIsLoggedWithItsExtras) {
    AdNetFixture f;
    const auto npa = [] { return AdRequest::Builder().AddExtra("npa", "1").Build(); };
    BannerView banner(kBannerId, AdSize::IABBanner(), AdPosition::Top);
    InterstitialAd interstitial(kInterstitialId);
    RewardedAd rewarded(kRewardedId);
    banner.LoadAd(npa());
    interstitial.LoadAd(npa());
    rewarded.LoadAd(Plain());
    // This format has no object to call before loading: the request goes through a static
    // function, and the empty callback means nobody listens. No frame is run either, so requests
    // are recorded when made and not when answered.
    RewardedInterstitialAd::Load(kRewardedInterstitialId, npa(), {});

    const std::map<std::string, std::string> withNpa{{"npa", "1"}};
    const auto& log = f.network.requests();
    // Fatal on purpose, because the loop below indexes the expected list by the log's size.
    ASSERT_EQ(log.size(), 4u);
    const std::vector<std::tuple<AdFormat, std::string, std::map<std::string, std::string>>> expected{
        {AdFormat::Banner, kBannerId, withNpa},
        {AdFormat::Interstitial, kInterstitialId, withNpa},
        {AdFormat::Rewarded, kRewardedId, {}},
        {AdFormat::RewardedInterstitial, kRewardedInterstitialId, withNpa}};
    for (std::size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].format, std::get<0>(expected[i])) << i;
        EXPECT_EQ(log[i].adUnitId, std::get<1>(expected[i])) << i;
        EXPECT_EQ(log[i].extras, std::get<2>(expected[i])) << i;
    }
}

// A long session reloads its ads thousands of times: the record keeps the latest ones in the room it
// was given at the start, so the session's memory does not creep up with every load.
TEST(AdNetLoading, TheRequestRecordKeepsTheLatestRequestsInFixedRoom) {
    AdNetFixture f;
    // The address is taken before the first load, so the later comparison shows that the storage
    // was never reallocated.
    const auto* room = f.network.requests().data();
    InterstitialAd interstitial(kInterstitialId);
    // Three times the capacity plus 5 overwrites old entries repeatedly and ends off a multiple of
    // it. With N kept, the oldest survivor is load 2N + 5 and the newest 3N + 4.
    constexpr std::size_t kLoads = 3 * AdNetwork::kKeptRequests + 5;
    for (std::size_t i = 0; i < kLoads; ++i) {
        interstitial.LoadAd(AdRequest::Builder().AddExtra("load", std::to_string(i)).Build());
        f.Frames(1);
    }
    const auto& log = f.network.requests();
    ASSERT_EQ(log.size(), AdNetwork::kKeptRequests);
    EXPECT_EQ(log.data(), room);
    EXPECT_EQ(log.front().extras.at("load"), std::to_string(kLoads - AdNetwork::kKeptRequests));
    EXPECT_EQ(log.back().extras.at("load"), std::to_string(kLoads - 1));
}

TEST(AdNetLoading, MalformedOrMismatchedIdsFailWithAClearError) {
    struct Case {
        const char* id;
        const char* error;
    };
    const char* malformed = " (expected hdn-app-<6 hex digits>/<format>/<4 digits>)";
    for (auto [id, error] : {
             // The malformed rows are an empty id, a short number, capital hex digits, an unknown
             // format, a missing number and a foreign layout. The last row is well formed but
             // names another format, so it gets its own message without the expected pattern.
             Case{"", "Malformed ad unit id \"\""},
             {"hdn-app-7a31f0/interstitial/01", "Malformed ad unit id \"hdn-app-7a31f0/interstitial/01\""},
             {"hdn-app-7A31F0/interstitial/0001",
              "Malformed ad unit id \"hdn-app-7A31F0/interstitial/0001\""},
             {"hdn-app-7a31f0/video/0001", "Malformed ad unit id \"hdn-app-7a31f0/video/0001\""},
             {"hdn-app-7a31f0/interstitial", "Malformed ad unit id \"hdn-app-7a31f0/interstitial\""},
             {"ca-app-pub-3940256099942544/1033173712",
              "Malformed ad unit id \"ca-app-pub-3940256099942544/1033173712\""},
             {"hdn-app-7a31f0/banner/0001",
              "Ad unit id \"hdn-app-7a31f0/banner/0001\" belongs to format banner, not interstitial"},
         }) {
        AdNetFixture f;
        // Were the refused request to consume this outcome, the next valid load would lose it.
        f.network.Script({Outcome::LoadOk});
        InterstitialProbe probe(f, id);
        probe.ad->LoadAd(Plain());
        // The latency is left at its default, yet the refusal arrives in the very next frame.
        f.Frames(1);
        const std::string full =
            std::string(error) + (std::string(error).starts_with("Malformed") ? malformed : "");
        EXPECT_EQ(f.marks, (Marks{{1, full}})) << id;
        EXPECT_TRUE(f.engine.log.Contains("adnet: " + full)) << id;
        EXPECT_EQ(f.network.scriptedLeft(), 1u) << "a refused request takes no scripted outcome: " << id;
    }
    EXPECT_FALSE(AdUnitIdError(kRewardedInterstitialId, AdFormat::RewardedInterstitial));
}

TEST(AdNetLoading, EventsForADestroyedAdAreDropped) {
    AdNetFixture f;
    f.network.SetLatency(0.0);
    {
        InterstitialProbe probe(f);
        probe.ad->LoadAd(Plain());
        // The load is already due in the next frame, so its event must find that the ad is gone.
        probe.ad.reset();
        f.Frames(1);
        EXPECT_TRUE(f.marks.empty());
    }
    {
        // A banner destroyed by its own handler: later handlers of that event are skipped.
        auto banner = std::make_unique<BannerView>(kBannerId, AdSize::IABBanner(), AdPosition::Bottom);
        // The ad vanishes while its own event is being delivered, so delivery may not touch it or
        // its handler list afterwards.
        banner->OnAdLoaded += [&] { banner.reset(); };
        banner->OnAdLoaded += f.Marker("second handler");
        banner->LoadAd(Plain());
        f.Frames(1);
        EXPECT_FALSE(banner);
        EXPECT_TRUE(f.marks.empty());
        EXPECT_EQ(f.network.showing(), "none");
    }
    {
        // Destroy() stops everything, the banner's strip included.
        BannerView banner(kBannerId, AdSize::IABBanner(), AdPosition::Bottom);
        banner.OnAdClosed += f.Marker("closed");
        banner.LoadAd(Plain());
        f.Frames(1);
        EXPECT_EQ(f.network.showing(), "banner");
        // Closing queues a "closed" event for the next frame. Destroy comes first and drops it,
        // and the LoadAd after that has no effect.
        EXPECT_TRUE(f.network.CloseShownAd());
        banner.Destroy();
        banner.LoadAd(Plain());
        f.Frames(2);
        EXPECT_TRUE(f.marks.empty());
        EXPECT_EQ(f.network.showing(), "none");
    }
}

TEST(AdNetLoading, AReloadSupersedesTheLoadInFlight) {
    AdNetFixture f;
    f.network.SetLatency(1.0);
    // Outcomes are taken when a load is requested: the first load gets the failure, the second the
    // success. Unless superseded, the first would report "No fill" at frame 60; only the second
    // reports, at 30 + 60 = 90.
    f.network.Script({Outcome::LoadFail, Outcome::LoadOk});
    InterstitialProbe probe(f);
    probe.ad->LoadAd(Plain());
    f.Frames(30);
    probe.ad->LoadAd(Plain());
    f.Frames(90);
    EXPECT_EQ(f.marks, (Marks{{90, "loaded"}}));
}

TEST(AdNetLoading, AnAdThatOutlivesItsNetworkIsInert) {
    // Declared outside the block so that it survives the engine and network, which go away with a
    // load still pending. The calls after the block must cope without them.
    std::unique_ptr<RewardedAd> ad;
    {
        AdNetFixture f;
        ad = std::make_unique<RewardedAd>(kRewardedId);
        ad->LoadAd(Plain());
    }
    EXPECT_FALSE(ad->IsLoaded());
    ad->Show();
    ad.reset();
}

TEST(AdNetExecutor, QueuedActionsRunDuringTheNextFrame) {
    AdNetFixture f;
    f.Frames(2);
    MainLoopExecutor::ExecuteInUpdate([&] {
        f.Mark("first");
        // An action queued while the queue is running waits for the following frame, 4 instead of
        // 3. One that keeps queueing itself therefore cannot hold up a frame for ever.
        MainLoopExecutor::ExecuteInUpdate(f.Marker("queued by an action"));
    });
    EXPECT_TRUE(f.marks.empty());
    f.Frames(1);
    EXPECT_EQ(f.marks, (Marks{{3, "first"}}));
    f.Frames(1);
    EXPECT_EQ(f.marks, (Marks{{3, "first"}, {4, "queued by an action"}}));
}
