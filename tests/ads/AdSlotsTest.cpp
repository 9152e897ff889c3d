/*
 * Exercises each ad format's slot on its own, without a manager: consent extras, retries, reloads,
 * flags and reward callbacks. A test gives a slot its id, requests an ad, steps frames so that the
 * network's answer arrives, then shows, earns or closes. The formats differ in what follows:
 * interstitials and rewarded videos retry after failures and reload after a close, while banners
 * and rewarded interstitials do neither. Scripted outcomes are consumed one per request, so the
 * order of the requests decides which ad fails.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "game/ads/BannerObject.h"
#include "game/ads/InterstitialObject.h"
#include "game/ads/RewardedInterstitialObject.h"
#include "game/ads/RewardedVideoObject.h"
#include "game/progress/Keys.h"
#include "tests/ads/AdsFixture.h"

using namespace CorvaneGames;
using namespace ads_testing;
using adnet::Outcome;

namespace {

// Slots that run timed sequences live on an object, as they do on the manager's.
struct SlotFixture : AdsFixture {
    // Initialised after the base class, so the engine and its active scene already exist. Several
    // slots can share this one object.
    engine::GameObject& holder = engine.activeScene().CreateObject("AdSlots");

    // The id is set before the slot is handed out, because a request needs it. The object owns the
    // component; the caller only gets a reference.
    template <typename Slot>
    Slot& Make(const std::string& id) {
        auto& slot = holder.AddComponent<Slot>();
        slot.SetAdvertisementIDTo(id);
        return slot;
    }
};

}  // namespace

TEST(AdSlots, EveryFormatAsksForNonPersonalisedAdsOnlyWhenConsentReadsOne) {
    using Extras = std::map<std::string, std::string>;
    // The empty optional stands for a setting that was not stored, which a plain int could not
    // tell apart from a stored value.
    for (std::optional<int> gdpr : {std::optional<int>(1), std::optional<int>(2), std::optional<int>()}) {
        SlotFixture f;
        if (gdpr) f.store.SetInt(keys::Gdpr, *gdpr);
        BannerObject banner;
        banner.SetAdvertisementIDTo(kBannerA);
        banner.RequestBanner(BannerAdPosition::TOP);
        f.Make<InterstitialObject>(kInterstitialA).RequestInterstitial();
        f.Make<RewardedVideoObject>(kRewardedA).RequestRewardBasedVideo();
        f.Make<RewardedInterstitialObject>(kRewardedInterstitialA).RequestAndLoadRewardedInterstitialAd();

        // No frame has run: a request is recorded as soon as it is made, with its extras.
        ASSERT_EQ(f.Requests(), 4u);
        // An empty optional compares unequal to 1, so the unset case expects no extras, just like
        // the value 2.
        const Extras expected = gdpr == 1 ? Extras{{"npa", "1"}} : Extras{};
        for (const auto& request : f.network.requests())
            EXPECT_EQ(request.extras, expected) << gdpr.value_or(0) << " " << request.adUnitId;
    }
}

TEST(AdSlots, InterstitialRetriesSixTimesTenSecondsApartThenGivesUp) {
    SlotFixture f;
    f.network.SetLatency(0.0);
    // One more failure than the seven requests expected, so an eighth request would fail too and
    // the stop is the slot's own doing.
    f.network.Script(std::vector<Outcome>(8, Outcome::LoadFail));
    auto& slot = f.Make<InterstitialObject>(kInterstitialA);
    slot.RequestInterstitial();
    // When each request was made, in game seconds.
    std::vector<double> requestedAt{f.engine.time.time};
    // 7200 frames, two minutes at sixty a second. The seven requests take about one minute, which
    // leaves another for an unwanted eighth to show up.
    for (int frame = 0; frame < 120 * 60; ++frame) {
        f.Frames(1);
        // Adds at most one time per frame, which is enough as the requests lie some ten seconds
        // apart.
        if (f.Requests() > requestedAt.size()) requestedAt.push_back(f.engine.time.time);
    }
    // The first request plus six retries.
    ASSERT_EQ(requestedAt.size(), 7u);
    for (std::size_t i = 1; i < requestedAt.size(); ++i) {
        // The failure arrives a frame after the request; the wait starts there.
        EXPECT_NEAR(requestedAt[i] - requestedAt[i - 1], 10.0 + engine::kFixedFrameSeconds, 1e-6) << i;
    }
    EXPECT_EQ(slot.interstitialAdCounter, 6);
    // Each of the seven requests fails, but the seventh failure starts no retry, so the counter
    // stays at 6.
    EXPECT_EQ(f.Count("HandleFailedToReceiveAd event received with message: No fill"), 7);
    EXPECT_FALSE(slot.IsLoaded());
}

TEST(AdSlots, ASuccessfulLoadResetsTheRetryCount) {
    SlotFixture f;
    f.network.SetLatency(0.0);
    f.network.Script({Outcome::LoadFail, Outcome::LoadFail, Outcome::LoadOk});
    auto& slot = f.Make<InterstitialObject>(kInterstitialA);
    slot.RequestInterstitial();
    // The requests go out at about 0, 10 and 20 seconds, so the third has loaded by 25. The
    // counter had reached 2 and must be back at 0.
    f.Seconds(25);
    EXPECT_EQ(f.Requests(), 3u);
    EXPECT_EQ(slot.interstitialAdCounter, 0);
    EXPECT_TRUE(slot.IsLoaded());
    EXPECT_EQ(f.Count("HandleAdLoaded event received"), 1);
}

TEST(AdSlots, RewardedVideoShowFailuresShareTheRetryBoundWithLoadFailures) {
    SlotFixture f;
    f.network.SetLatency(0.0);
    // A ShowFail ad loads normally and fails only when it is shown, so it takes one entry of the
    // script for both steps.
    std::vector<Outcome> script{Outcome::ShowFail};
    // Eight outcomes against seven expected requests: the script does not run out, so no later
    // load can succeed and reset the counter.
    script.insert(script.end(), 7, Outcome::LoadFail);
    f.network.Script(script);
    auto& slot = f.Make<RewardedVideoObject>(kRewardedA);
    slot.RequestRewardBasedVideo();
    f.Frames(1);
    ASSERT_TRUE(slot.IsLoaded());
    slot.Show({});
    f.Frames(1);
    EXPECT_EQ(f.CountStartingWith("HandleRewardedAdFailedToShow event received with message: "), 1);
    EXPECT_EQ(slot.rewardedAdCounter, 1);
    f.Seconds(120);
    // One retry for the show failure and five for load failures; the sixth failed load starts none.
    EXPECT_EQ(f.Requests(), 7u);
    EXPECT_EQ(slot.rewardedAdCounter, 6);
    EXPECT_EQ(f.Count("HandleRewardedAdFailedToLoad event received with message: No fill"), 6);
}

TEST(AdSlots, ClosedInterstitialAndRewardedVideoReloadAtOnce) {
    SlotFixture f;
    auto& interstitial = f.Make<InterstitialObject>(kInterstitialA);
    auto& rewarded = f.Make<RewardedVideoObject>(kRewardedA);
    interstitial.RequestInterstitial();
    rewarded.RequestRewardBasedVideo();
    f.Seconds(1);

    interstitial.Show();
    f.Frames(1);
    EXPECT_EQ(f.Count("HandleAdOpened event received"), 1);
    ASSERT_TRUE(f.network.CloseShownAd());
    f.Frames(1);
    // Two first requests plus the interstitial's reload.
    EXPECT_EQ(f.Requests(), 3u);
    EXPECT_EQ(f.network.requests().back().adUnitId, kInterstitialA);
    // A reload after a close is not a retry and uses up none of the six.
    EXPECT_EQ(interstitial.interstitialAdCounter, 0);
    EXPECT_EQ(f.engine.log.Lines().back(), "HandleAdClosed event received");

    int rewards = 0;
    rewarded.Show([&] { ++rewards; });
    f.Frames(1);
    ASSERT_TRUE(f.network.CloseShownAd());  // early: nothing earned
    f.Frames(1);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(f.Requests(), 4u);
    EXPECT_EQ(f.network.requests().back().adUnitId, kRewardedA);
    EXPECT_EQ(rewarded.rewardedAdCounter, 0);
    EXPECT_EQ(f.engine.log.Lines().back(), "HandleRewardedAdClosed event received");
    f.Seconds(1);
    EXPECT_TRUE(interstitial.IsLoaded());
    EXPECT_TRUE(rewarded.IsLoaded());
}

TEST(AdSlots, RewardedVideoCallbackRunsOnEarningAndStaysUntilTheNextShow) {
    SlotFixture f;
    auto& slot = f.Make<RewardedVideoObject>(kRewardedA);
    // Without a loaded ad, Show must neither run nor keep the callback; the lambda fails the test
    // if it is ever called.
    slot.Show([] { ADD_FAILURE() << "a show without an ad stores no callback"; });
    EXPECT_FALSE(slot.receivedAction);
    slot.RequestRewardBasedVideo();
    f.Seconds(1);

    std::vector<std::string> calls;
    slot.Show([&] { calls.push_back("first"); });
    f.Frames(1);
    ASSERT_TRUE(f.network.EarnShownReward());
    f.Frames(1);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    EXPECT_EQ(f.Count("HandleRewardedAdRewarded event received for 1 Reward"), 1);
    // The callback is kept after it has run and is replaced only by the next successful show.
    EXPECT_TRUE(slot.receivedAction);

    f.network.CloseShownAd();
    // Time for the reload that follows the close. Without it the next Show would find no ad and
    // leave the first callback in place.
    f.Seconds(1);
    slot.Show([&] { calls.push_back("second"); });
    f.Frames(1);
    f.network.EarnShownReward();
    f.Frames(1);
    // "first" appears once, so the second reward ran only the new callback.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST(AdSlots, BannerFlagsFollowRequestShowHideAndClose) {
    SlotFixture f;
    // A banner runs no timed sequence, so it can be a plain local. Being declared after the
    // fixture, it is destroyed before the engine.
    BannerObject banner;
    banner.Hide();  // not showing: nothing to do
    EXPECT_FALSE(banner.IsShowing());
    banner.SetAdvertisementIDTo(kBannerA);
    banner.RequestBanner(BannerAdPosition::BOTTOM);
    EXPECT_TRUE(banner.IsShowing());  // a requested banner counts as showing
    EXPECT_FALSE(banner.IsLoaded());
    ASSERT_NE(banner.view(), nullptr);
    // The position is fixed by the request; Show takes none.
    EXPECT_EQ(banner.view()->position(), adnet::AdPosition::Bottom);
    EXPECT_EQ(banner.view()->size(), adnet::AdSize::IABBanner());

    banner.Hide();
    EXPECT_FALSE(banner.IsShowing());
    banner.Show();
    EXPECT_TRUE(banner.IsShowing());  // even before it has loaded
    f.Seconds(1);
    EXPECT_TRUE(banner.IsLoaded());
    EXPECT_EQ(f.network.showing(), "banner");

    ASSERT_TRUE(f.network.CloseShownAd());
    f.Frames(1);
    EXPECT_FALSE(banner.IsLoaded());
    EXPECT_FALSE(banner.IsShowing());
    EXPECT_EQ(f.Count("HandleAdClosed event received"), 1);
    // Three times the ten-second wait of the formats that retry, so a late reload would be
    // counted.
    f.Seconds(30);
    EXPECT_EQ(f.Requests(), 1u);  // never reloaded
}

TEST(AdSlots, BannerLoadFailureIsLoggedAndNotRetried) {
    SlotFixture f;
    f.network.Script({Outcome::LoadFail});
    BannerObject banner;
    banner.SetAdvertisementIDTo(kBannerA);
    banner.RequestBanner(BannerAdPosition::TOP);
    f.Seconds(30);
    EXPECT_EQ(f.Requests(), 1u);
    EXPECT_FALSE(banner.IsLoaded());
    // A failed load leaves the showing flag set, so this flag alone does not mean that an ad is
    // visible.
    EXPECT_TRUE(banner.IsShowing());
    EXPECT_EQ(f.Count("HandleFailedToReceiveAd event received with message: No fill"), 1);
}

TEST(AdSlots, RewardedInterstitialUsesTheBuildIdAndHandsItsRewardToTheMainLoop) {
    SlotFixture f;
    // An id that differs from the one expected below: the slot requests its built-in unit and
    // ignores what it was given.
    auto& slot = f.Make<RewardedInterstitialObject>("hdn-app-4f2a91/rewarded-interstitial/0099");
    slot.RequestAndLoadRewardedInterstitialAd();
    ASSERT_EQ(f.Requests(), 1u);
    EXPECT_EQ(f.network.requests()[0].adUnitId, kRewardedInterstitialA);
    EXPECT_FALSE(slot.IsLoaded());
    f.Seconds(1);
    ASSERT_TRUE(slot.IsLoaded());

    int rewards = 0;
    slot.Show([&] { ++rewards; });
    f.Frames(1);
    ASSERT_TRUE(f.network.EarnShownReward());
    f.Frames(1);  // the SDK's reward completion: it only queues the callback
    EXPECT_EQ(rewards, 0);
    f.Frames(1);  // the executor runs it at the start of the next frame
    EXPECT_EQ(rewards, 1);

    f.network.CloseShownAd();
    f.Frames(1);
    EXPECT_FALSE(slot.IsLoaded());  // dismissed: forgotten, not reloaded
    f.Seconds(30);
    EXPECT_EQ(f.Requests(), 1u);
    EXPECT_TRUE(f.engine.log.Lines().empty());  // this format logs nothing
}

TEST(AdSlots, RewardedInterstitialWhoseLoadFailedNeverBecomesReady) {
    SlotFixture f;
    f.network.Script({Outcome::LoadFail});
    auto& slot = f.Make<RewardedInterstitialObject>(kRewardedInterstitialA);
    slot.RequestAndLoadRewardedInterstitialAd();
    // Enough for six waits of ten seconds, yet the count stays at one because this format has no
    // retry.
    f.Seconds(60);
    EXPECT_FALSE(slot.IsLoaded());
    EXPECT_EQ(f.Requests(), 1u);
    slot.Show([] { ADD_FAILURE() << "nothing to show"; });
    // As with the video, a show without an ad stores no callback.
    EXPECT_FALSE(slot.receivedAction);
    EXPECT_TRUE(f.engine.log.Lines().empty());
}
