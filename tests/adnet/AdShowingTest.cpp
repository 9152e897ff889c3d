/*
 * Follows ads from being shown to being closed: countdowns, rewards, taps, keys and failures. The
 * network's own state, such as what is showing or covering the screen, changes within the call and
 * is checked straight after it. The ads' events from showing and closing come a frame later and
 * are checked through the fixture's marks, so the expected frame numbers are the frame of the call
 * plus one. A script of outcomes has to be set before the load it is meant for, because the load
 * takes it, even when it only decides the show.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"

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
// Frames per second of the engine's fixed step; every expected frame number below is derived from
// it.
constexpr int kFps = 60;

AdRequest Plain() {
    return AdRequest::Builder().Build();
}

// Leaves its test at frame 1 with the load already answered, so the frame arithmetic below starts
// from 1. The constructor does the loading, so a script must be set before the probe is made.
struct RewardedProbe {
    AdNetFixture& f;
    RewardedAd ad{kRewardedId};
    explicit RewardedProbe(AdNetFixture& fixture) : f(fixture) {
        ad.OnAdClosed += f.Marker("closed");
        ad.OnAdFailedToShow += [this](const AdError& e) { f.Mark("failed to show: " + e.ToString()); };
        ad.OnUserEarnedReward += [this](const Reward& r) {
            // The cast writes the amount as a whole number, giving "earned Reward 1".
            f.Mark("earned " + r.type + " " + std::to_string(static_cast<int>(r.amount)));
        };
        f.network.SetLatency(0.0);
        ad.LoadAd(Plain());
        f.Frames(1);
    }
};

}  // namespace

TEST(AdNetRewarded, EarnsOnlyWhenTheCountdownEndsInUnscaledTime) {
    AdNetFixture f;
    f.engine.time.timeScale = 0.0f;  // the game freezes behind its panels; the countdown does not
    RewardedProbe probe(f);
    probe.ad.Show();
    // Showing spends the ad at once, so another show needs another load.
    EXPECT_FALSE(probe.ad.IsLoaded());
    EXPECT_TRUE(f.network.IsCoveringScreen());
    EXPECT_EQ(f.network.showing(), "rewarded");
    // A copy of the state at this moment, which is why it is fetched again after the countdown.
    auto card = f.network.Overlay().card;
    EXPECT_TRUE(card.visible);
    EXPECT_EQ(card.format, AdFormat::Rewarded);
    EXPECT_DOUBLE_EQ(card.secondsLeft, AdNetwork::kRewardSeconds);
    EXPECT_TRUE(card.closeAllowed);

    // 899 of the 900 frames, leaving one step of 1/60 s. The check on it has a tolerance because
    // many added steps need not sum exactly.
    f.Frames(kFps * 15 - 1);
    EXPECT_TRUE(f.marks.empty());
    EXPECT_NEAR(f.network.Overlay().card.secondsLeft, 1.0 / kFps, 1e-6);
    f.Frames(1);
    // The reward comes in the frame in which the countdown ends, 1 + 900 = 901, and not one later.
    EXPECT_EQ(f.marks, (Marks{{1 + 15 * kFps, "earned Reward 1"}}));
    card = f.network.Overlay().card;
    EXPECT_TRUE(card.rewardEarned);
    // Compared exactly: the remaining time has to stop at zero and not merely come near it or fall
    // below.
    EXPECT_EQ(card.secondsLeft, 0.0);

    EXPECT_TRUE(f.network.CloseShownAd());
    EXPECT_FALSE(f.network.IsCoveringScreen());
    f.Frames(1);
    EXPECT_EQ(f.marks.back(), (std::pair<std::int64_t, std::string>{2 + 15 * kFps, "closed"}));
}

TEST(AdNetRewarded, ClosingEarlyEarnsNothing) {
    AdNetFixture f;
    RewardedProbe probe(f);
    probe.ad.Show();
    // Stops at frame 900, a single frame before the reward. The tap closes the card, and "closed"
    // lands in frame 901, where "earned" would have been.
    f.Frames(kFps * 15 - 1);
    const Rect close = f.network.Overlay().card.closeButton;
    EXPECT_TRUE(f.network.HandleTap(close.x + 1, close.y + 1));
    // Runs well past the full countdown to show that a closed card does not go on counting.
    f.Frames(kFps * 20);
    EXPECT_EQ(f.marks, (Marks{{1 + 15 * kFps, "closed"}}));
}

TEST(AdNetRewarded, EarnShownRewardEndsTheCountdown) {
    AdNetFixture f;
    RewardedProbe probe(f);
    // With nothing showing there is no reward to give, so the call reports false.
    EXPECT_FALSE(f.network.EarnShownReward());
    probe.ad.Show();
    f.Frames(10);
    // Called in frame 11, so the reward arrives in frame 12. A second call is refused once it has
    // been earned, and the long run at the end shows that the countdown does not pay it again.
    EXPECT_TRUE(f.network.EarnShownReward());
    EXPECT_EQ(f.network.Overlay().card.secondsLeft, 0.0);
    f.Frames(1);
    EXPECT_FALSE(f.network.EarnShownReward());
    f.network.CloseShownAd();
    f.Frames(kFps * 20);
    EXPECT_EQ(f.marks, (Marks{{12, "earned Reward 1"}, {13, "closed"}}));
}

TEST(AdNetRewarded, ShowFailuresArriveAsEventsNextFrame) {
    AdNetFixture f;
    // Taken by the load in the probe's constructor: the load itself succeeds and only the later
    // Show fails.
    f.network.Script({Outcome::ShowFail});
    RewardedProbe probe(f);
    ASSERT_TRUE(probe.ad.IsLoaded());
    probe.ad.Show();
    EXPECT_FALSE(f.network.IsCoveringScreen());
    f.Frames(1);
    // The failed show in frame 1 used the ad up, so this one is reported as not ready, in frame 3.
    probe.ad.Show();  // nothing loaded any more
    f.Frames(1);

    RewardedAd other(kRewardedId);
    other.LoadAd(Plain());
    probe.ad.LoadAd(Plain());
    f.Frames(1);
    // This ad has to take the screen first. Both were loaded in frame 3 and are ready in frame 4,
    // so the refusal of the second is marked in frame 5.
    other.Show();
    probe.ad.Show();  // one ad at a time
    f.Frames(1);
    // Being refused because the screen is taken does not spend the ad, unlike a failed show; it
    // can be shown later without a new load.
    EXPECT_TRUE(probe.ad.IsLoaded());
    EXPECT_EQ(f.marks, (Marks{{2, "failed to show: Ad failed to show"},
                              {3, "failed to show: Ad not ready"},
                              {5, "failed to show: Another ad is already showing"}}));
}

TEST(AdNetInterstitial, CloseIsAllowedAfterItsCountdownAndTapsNeverReachTheGame) {
    AdNetFixture f;
    f.network.SetLatency(0.0);
    InterstitialAd ad(kInterstitialId);
    ad.OnAdOpening += f.Marker("opening");
    ad.OnAdClosed += f.Marker("closed");
    ad.LoadAd(Plain());
    f.Frames(1);
    ad.Show();
    EXPECT_FALSE(ad.IsLoaded());
    auto card = f.network.Overlay().card;
    EXPECT_FALSE(card.closeAllowed);
    EXPECT_DOUBLE_EQ(card.secondsLeft, AdNetwork::kInterstitialCloseAfterSeconds);
    const Rect close = card.closeButton;
    const float cx = close.x + close.width / 2, cy = close.y + close.height / 2;

    // Frame 300, one frame before closing is allowed. HandleTap answers whether the tap was
    // consumed, not whether it closed anything.
    f.Frames(kFps * 5 - 1);
    EXPECT_TRUE(f.network.HandleTap(cx, cy)) << "a tap on a card that cannot close yet is still swallowed";
    EXPECT_TRUE(f.network.IsCoveringScreen());
    f.Frames(1);
    EXPECT_TRUE(f.network.Overlay().card.closeAllowed);
    // A tap beside the button is consumed too but does not close the card, even when closing is
    // allowed.
    EXPECT_TRUE(f.network.HandleTap(640, 360));
    EXPECT_TRUE(f.network.IsCoveringScreen());
    EXPECT_TRUE(f.network.HandleTap(cx, cy));
    EXPECT_FALSE(f.network.IsCoveringScreen());
    // With the card gone the same spot belongs to the game again.
    EXPECT_FALSE(f.network.HandleTap(640, 360));
    f.Frames(1);
    EXPECT_EQ(f.marks, (Marks{{2, "opening"}, {2 + 5 * kFps, "closed"}}));
}

// A player with only a keyboard or a gamepad: Escape and B close a card whenever its close button
// would, Enter and A once its countdown has run, and none of these reach the game under it.
TEST(AdNetCardKeys, BackClosesWhenTheButtonWouldAndPressOnlyOnceTheCountdownHasRun) {
    // The shared fixture has no input, so the engine is put together here.
    engine::Engine engine;
    auto& input = engine.Add(std::make_unique<engine::Input>());
    auto& network = engine.Add(std::make_unique<AdNetwork>(engine));
    // The condition holds the network by reference and is asked again as the state changes, so
    // input is given back to the game once the card closes.
    input.BlockWhile([&network] { return network.IsCoveringScreen(); });
    network.SetLatency(0.0);
    // Down in one frame, up in the next.
    const auto key = [&](engine::Key k) {
        for (bool down : {true, false}) {
            input.QueueKey(k, down);
            engine.RunFixedFrames(1);
        }
    };
    const auto pad = [&](engine::GamepadButton b) {
        for (bool down : {true, false}) {
            input.QueueGamepadButton(b, down);
            engine.RunFixedFrames(1);
        }
    };

    InterstitialAd interstitial(kInterstitialId);
    interstitial.LoadAd(Plain());
    engine.RunFixedFrames(1);
    interstitial.Show();
    // Each press and release takes two frames, so both fall well inside the five seconds and
    // neither may close the card.
    key(engine::Key::Escape);
    pad(engine::GamepadButton::A);
    EXPECT_TRUE(network.IsCoveringScreen()) << "the close button is not there yet";
    // Five more seconds on top of those four frames put the countdown safely behind.
    engine.RunFixedFrames(kFps * 5);
    pad(engine::GamepadButton::A);
    EXPECT_FALSE(network.IsCoveringScreen());

    RewardedAd rewarded(kRewardedId);
    bool earned = false;
    rewarded.OnUserEarnedReward += [&earned](const Reward&) { earned = true; };
    rewarded.LoadAd(Plain());
    engine.RunFixedFrames(1);
    rewarded.Show();
    // Enter counts only after the countdown, although this card's close button works from the
    // start. Otherwise a player pressing on would lose the reward by accident.
    key(engine::Key::Enter);
    EXPECT_TRUE(network.IsCoveringScreen()) << "pressing on does not give the reward up";
    pad(engine::GamepadButton::B);
    EXPECT_FALSE(network.IsCoveringScreen()) << "backing out does, as the close button would";
    // Longer than the 15 second countdown, so a reward still pending after the close would show up
    // here.
    engine.RunFixedFrames(kFps * 20);
    EXPECT_FALSE(earned);
}

TEST(AdNetInterstitial, AShowFailureShowsNothingAndSpendsTheAd) {
    AdNetFixture f;
    f.network.SetLatency(0.0);
    // The load succeeds and the show fails. No card appears, no "opening" is raised, and the
    // failure is looked for in the log.
    f.network.Script({Outcome::ShowFail});
    InterstitialAd ad(kInterstitialId);
    ad.OnAdOpening += f.Marker("opening");
    ad.LoadAd(Plain());
    f.Frames(1);
    ad.Show();
    f.Frames(1);
    EXPECT_FALSE(ad.IsLoaded());
    EXPECT_EQ(f.network.showing(), "none");
    EXPECT_TRUE(f.marks.empty());
    EXPECT_TRUE(f.engine.log.Contains("adnet: interstitial " + kInterstitialId + " failed to show"));
}

TEST(AdNetInterstitial, DestroyingTheShownAdTakesItsCardAway) {
    AdNetFixture f;
    f.network.SetLatency(0.0);
    auto ad = std::make_unique<InterstitialAd>(kInterstitialId);
    ad->LoadAd(Plain());
    f.Frames(1);
    ad->Show();
    // Destroy takes the card down within the call, without waiting for a frame. The frame run
    // afterwards checks that nothing left over from the show still reaches for the ad.
    ad->Destroy();
    EXPECT_FALSE(f.network.IsCoveringScreen());
    f.Frames(1);
}

TEST(AdNetBanner, StripSitsAtItsPositionAndHidesAndCloses) {
    struct Case {
        AdPosition position;
        float y;
    };
    // Only the height on the screen differs: 0 at the top, and 720 - 60 = 660 at the bottom.
    for (auto [position, y] : {Case{AdPosition::Top, 0.0f}, {AdPosition::Bottom, 660.0f}}) {
        AdNetFixture f;
        f.network.SetLatency(0.0);
        BannerView banner(kBannerId, AdSize::IABBanner(), position);
        banner.OnAdOpening += f.Marker("opening");
        banner.OnAdClosed += f.Marker("closed");
        banner.LoadAd(Plain());
        // A banner needs no Show call: it appears by itself when its load is answered, which is
        // one frame away here.
        EXPECT_EQ(f.network.showing(), "none");
        f.Frames(1);
        const auto strip = f.network.Overlay().banner;
        ASSERT_TRUE(strip.visible);
        EXPECT_EQ(strip.rect.x, 406.0f);
        EXPECT_EQ(strip.rect.y, y);
        EXPECT_EQ(strip.rect.width, 468.0f);
        EXPECT_EQ(strip.rect.height, 60.0f);
        EXPECT_FALSE(strip.text.empty());
        EXPECT_FALSE(f.network.IsCoveringScreen());

        // The strip consumes taps on itself only, and once hidden it lets them through.
        EXPECT_TRUE(f.network.HandleTap(strip.rect.x + 10, strip.rect.y + 10));
        EXPECT_FALSE(f.network.HandleTap(640, 360));
        banner.Hide();
        EXPECT_FALSE(f.network.Overlay().banner.visible);
        EXPECT_FALSE(f.network.HandleTap(strip.rect.x + 10, strip.rect.y + 10));
        // A hidden banner comes back without another load.
        banner.Show();
        EXPECT_EQ(f.network.showing(), "banner");
        EXPECT_TRUE(f.network.CloseShownAd());
        EXPECT_EQ(f.network.showing(), "none");
        // The banner is already closed, so there is nothing left to close.
        EXPECT_FALSE(f.network.CloseShownAd());
        f.Frames(1);
        // The strip appeared in frame 1 and was closed before frame 2 ran, so both events arrive
        // together, in order. Hiding and showing again raised neither of them.
        EXPECT_EQ(f.marks, (Marks{{2, "opening"}, {2, "closed"}}));
    }
}

TEST(AdNetBanner, AFullScreenCardCoversTheBanner) {
    AdNetFixture f;
    f.network.SetLatency(0.0);
    f.network.SetCreative({"Huntdown", "Hunt them all down!", "Play Huntdown"});
    BannerView banner(kBannerId, AdSize::IABBanner(), AdPosition::Top);
    InterstitialAd ad(kInterstitialId);
    banner.LoadAd(Plain());
    ad.LoadAd(Plain());
    f.Frames(1);
    ad.Show();
    // While both are up, the card is the one named as showing, though the banner stays visible
    // beneath it.
    EXPECT_EQ(f.network.showing(), "interstitial");
    const auto overlay = f.network.Overlay();
    EXPECT_EQ(overlay.card.title, "Huntdown");
    EXPECT_EQ(overlay.card.body, "Hunt them all down!");
    EXPECT_EQ(overlay.banner.text, "Play Huntdown");
    EXPECT_TRUE(f.network.Overlay().banner.visible);
    EXPECT_TRUE(f.network.HandleTap(640, 360));
    // Closes the card and not the banner, and does not wait for the interstitial's countdown,
    // which has only just begun.
    EXPECT_TRUE(f.network.CloseShownAd());
    EXPECT_EQ(f.network.showing(), "banner");
}

TEST(AdNetRewardedInterstitial, LoadsShowsRewardsAndIsGoneAfterOneShow) {
    AdNetFixture f;
    f.network.SetLatency(0.0);
    f.network.Script({Outcome::LoadFail, Outcome::LoadOk});
    // Keeps the ad alive after the callback: ownership is handed over there, and an ad not moved
    // out would be destroyed when the callback returns.
    std::unique_ptr<RewardedInterstitialAd> held;
    const auto load = [&] {
        RewardedInterstitialAd::Load(
            kRewardedInterstitialId, Plain(),
            [&](std::unique_ptr<RewardedInterstitialAd> ad, std::optional<AdError> error) {
                // Exactly one of the two is set: an ad on success, an error on failure.
                EXPECT_NE(ad == nullptr, error == std::nullopt);
                if (error) f.Mark("load failed: " + error->ToString());
                if (!ad) return;
                held = std::move(ad);
                held->OnAdPresented += f.Marker("presented");
                held->OnAdDismissed += f.Marker("dismissed");
                held->OnAdFailedToPresent +=
                    [&](const AdError& e) { f.Mark("failed to present: " + e.ToString()); };
            });
    };
    load();
    f.Frames(1);
    EXPECT_FALSE(held);
    load();
    f.Frames(1);
    ASSERT_TRUE(held);

    // The way a game hands the reward to its own loop: through the executor.
    held->Show(
        [&](const Reward&) { MainLoopExecutor::ExecuteInUpdate(f.Marker("reward on the main loop")); });
    EXPECT_EQ(f.network.showing(), "rewarded-interstitial");
    // Shown in frame 2, so the reward is due in frame 902. Its callback only queues the mark,
    // which therefore appears in frame 903, the extra frame run next.
    f.Frames(kFps * 15);
    f.Frames(1);
    f.network.CloseShownAd();
    f.Frames(1);
    // The object is still held but is good for one show only, so this attempt fails with an event
    // in the next frame, 905. The empty callback is fine, as no reward follows.
    held->Show({});
    f.Frames(1);
    EXPECT_EQ(f.marks, (Marks{{1, "load failed: No fill"},
                              {3, "presented"},
                              {2 + 15 * kFps + 1, "reward on the main loop"},
                              {2 + 15 * kFps + 2, "dismissed"},
                              {2 + 15 * kFps + 3, "failed to present: Ad has already been shown"}}));
}
