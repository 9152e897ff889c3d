/*
 * Drives the ad manager through its class-wide calls and checks three things: the lines it logs,
 * the slots in its lists and what the ad network has on screen. A test boots a scene holding a
 * manager, then steps frames, because loads, rewards and closes reach the slots only as frames
 * run. The slot lists belong to the class, not to an object, so the base fixture clears them
 * around each test. Network outcomes, latency and stored settings have to be in place before the
 * boot, since the manager starts requesting during it.
 */
#include <gtest/gtest.h>

#include "game/ads/AdManager.h"
#include "game/ads/DemoCalling.h"
#include "game/ads/GameController.h"
#include "game/mission/MyGame_Script.h"
#include "game/progress/Keys.h"
#include "tests/ads/AdsFixture.h"

using namespace CorvaneGames;
using namespace ads_testing;
using adnet::Outcome;
using Lines = std::vector<std::string>;

namespace {

// Filled by position, so the order of the members matters: {{kBannerA}, {}, {kRewardedA}, {}}
// gives one banner and one rewarded video. An empty list leaves that format without slots.
struct Ids {
    Lines banners;
    Lines interstitials;
    Lines rewarded;
    Lines rewardedInterstitials;
};

struct ManagerFixture : AdsFixture {
    // A scene whose only object is an ad manager with these settings.
    void AddScene(const std::string& name, Ids ids) {
        // The ids are captured by value because the builder runs when the scene loads, after this
        // call's argument is gone. They are assigned once AddComponent has returned, so the
        // manager can take them up only after that.
        engine.RegisterScene(name, [ids](engine::Scene& scene) {
            auto& manager = scene.CreateObject("AdManager").AddComponent<AdManager>();
            manager.Android_arrayOfBannerID = ids.banners;
            manager.Android_arrayOfInterstitialID = ids.interstitials;
            manager.Android_arrayOfRewardedVideoID = ids.rewarded;
            manager.Android_arrayOfRewardedInterstitialID = ids.rewardedInterstitials;
        });
    }
    // Boots a scene with a manager and lets the network initialise and fill the first batches.
    void Boot(Ids ids) {
        AddScene("Splash", std::move(ids));
        // A failed ASSERT here returns from Boot alone; the calling test carries on and fails at
        // its own checks.
        ASSERT_TRUE(engine.LoadSceneNow("Splash"));
        // Long enough for initialisation and the first loads at the default latency. Tests that
        // look at the state before that load the scene themselves and step single frames.
        Seconds(2);
    }
    // The log lines that come from the manager and its slots, in order.
    Lines Written() const { return engine.log.Lines(); }
};

// With one id per format, the size of a list equals the number of batches made for it.
const Ids kOneOfEach{{kBannerA}, {kInterstitialA}, {kRewardedA}, {kRewardedInterstitialA}};

}  // namespace

TEST(AdManager, InitialisesOnceThenMakesOneBatchOfBannersInterstitialsAndRewardedVideos) {
    ManagerFixture f;
    f.AddScene(
        "Splash",
        {{kBannerA, kBannerB}, {kInterstitialA, kInterstitialB}, {kRewardedA}, {kRewardedInterstitialA}});
    ASSERT_TRUE(f.engine.LoadSceneNow("Splash"));
    ASSERT_TRUE(AdManager::instance);
    EXPECT_TRUE(AdManager::instance->gameObject().survivesSceneLoad());
    f.Frames(1);
    EXPECT_TRUE(AdManager::arrayOfBanners.empty());  // no slot before the network reports in
    f.Seconds(1);

    // The order shows the control flow: the adapter reports, both banners are requested, and only
    // then is initialisation logged. The loads follow in request order, two banners, two
    // interstitials and one rewarded video, which has its own wording.
    EXPECT_EQ(f.Written(), (Lines{"Adapter: HouseAds is initialized.", "Banner Loading", "Banner Loading",
                                  "Admob Initialized", "HandleAdLoaded event received",
                                  "HandleAdLoaded event received", "HandleAdLoaded event received",
                                  "HandleAdLoaded event received", "HandleRewardedAdLoaded event received"}));
    EXPECT_EQ(AdManager::arrayOfBanners.size(), 2u);
    EXPECT_EQ(AdManager::arrayOfInititials.size(), 2u);
    EXPECT_EQ(AdManager::arrayOfRewardedVideo.size(), 1u);
    // An id is configured, but start-up requests nothing for this format. Its first slot comes
    // from CheckRewardedAds or AdsIntiialilzed.
    EXPECT_TRUE(AdManager::arrayOfRewardedInterstitial.empty());
    EXPECT_EQ(AdManager::arrayOfInititials[1]->advertisementID, kInterstitialB);
    EXPECT_EQ(f.network.showing(), "banner");  // requested banners count as showing
    // Two banners, two interstitials and one rewarded video make five; the rewarded interstitial
    // adds none.
    EXPECT_EQ(f.Requests(), 5u);
}

TEST(AdManager, ASecondManagerReplacesTheIdListsAndIsDiscarded) {
    ManagerFixture f;
    f.Boot({{kBannerA}, {kInterstitialA}, {}, {}});
    f.AddScene("Menu", {{kBannerB}, {kInterstitialB}, {kRewardedA}, {}});
    // Kept to compare identity after the scene change: the instance must be the same object, not a
    // new one with equal settings.
    const AdManager* live = AdManager::instance.get();
    ASSERT_TRUE(f.engine.LoadScene("Menu"));
    f.Seconds(5);

    EXPECT_EQ(AdManager::instance.get(), live);
    // Neither manager is found in the new scene: the second was discarded, and the first survives
    // loads outside the active scene.
    EXPECT_EQ(f.engine.activeScene().FindObjectOfType<AdManager>(), nullptr);
    EXPECT_EQ(AdManager::arrayOfBannerID, Lines{kBannerB});
    EXPECT_EQ(AdManager::arrayOfInterstitialID, Lines{kInterstitialB});
    // The first manager had no rewarded ids, so this shows that the newcomer's lists are taken
    // over even where the old one was empty.
    EXPECT_EQ(AdManager::arrayOfRewardedVideoID, Lines{kRewardedA});
    EXPECT_EQ(f.Count("Admob Initialized"), 1);
    EXPECT_EQ(AdManager::arrayOfInititials.size(), 1u);  // slots already made are left alone

    AdManager::ShowInterstitial();  // the next batch uses the new ids
    // Slot 0 keeps the id it was made with; the show appended one slot for the single id now in
    // the list.
    ASSERT_EQ(AdManager::arrayOfInititials.size(), 2u);
    EXPECT_EQ(AdManager::arrayOfInititials[1]->advertisementID, kInterstitialB);
}

TEST(AdManager, EveryInterstitialShowAddsABatchAndTheOldestLoadedSlotShowsNext) {
    ManagerFixture f;
    f.Boot({{}, {kInterstitialA, kInterstitialB}, {}, {}});
    // A reference to the list itself, so it follows the growth. A reference to an element would
    // not be reliable across a show, because appending may move the elements.
    auto& slots = AdManager::arrayOfInititials;
    for (std::size_t k = 1; k <= 3; ++k) {
        AdManager::ShowInterstitial();
        f.Frames(1);
        EXPECT_EQ(f.network.showing(), "interstitial");
        // Boot makes one batch of two and each show adds two more, so the size runs 4, 6, 8 for k
        // = 1, 2, 3.
        EXPECT_EQ(slots.size(), 2 * (k + 1));
        f.network.CloseShownAd();
        // Gives both the closed slot and the new batch time to load, so the next round again
        // starts with slot 0 ready.
        f.Seconds(1);
    }
    for (const auto& slot : slots) EXPECT_TRUE(slot->IsLoaded());

    AdManager::ShowInterstitial();
    EXPECT_FALSE(slots[0]->IsLoaded());  // the oldest was the one shown
    f.Frames(1);
    f.network.CloseShownAd();
    f.Frames(1);  // slot 0 reloads, not ready yet
    // The search starts from the oldest slot again: slot 0 is still reloading, so slot 1 is used
    // and slot 2 is left alone.
    AdManager::ShowInterstitial();
    EXPECT_FALSE(slots[1]->IsLoaded());
    EXPECT_TRUE(slots[2]->IsLoaded());
}

TEST(AdManager, BannerCallsHideTheFirstShowingSlotAndShowTheFirstLoadedOneWhereItWasPlaced) {
    ManagerFixture f;
    f.Boot({{kBannerA, kBannerB}, {}, {}, {}});
    f.Seconds(3);
    auto& banners = AdManager::arrayOfBanners;
    // Both flags are set although one banner is on screen at a time, because a request alone marks
    // a slot as showing.
    ASSERT_TRUE(banners[0]->IsShowing() && banners[1]->IsShowing());

    // Only the first slot flagged as showing is hidden, so one call does not clear the screen when
    // several are flagged.
    AdManager::HideBanner();
    EXPECT_FALSE(banners[0]->IsShowing());
    EXPECT_TRUE(banners[1]->IsShowing());

    // Hiding comes first and hits slot 1, the only one still flagged; then the first loaded slot,
    // 0, is shown. The two swap places. The position argument does not move a banner that was
    // placed when it was requested.
    AdManager::ShowBanner(BannerAdPosition::BOTTOM);
    EXPECT_TRUE(banners[0]->IsShowing());
    EXPECT_FALSE(banners[1]->IsShowing());
    f.Frames(1);
    EXPECT_EQ(f.network.Overlay().banner.rect.y, 0.0f);  // still at the top
    EXPECT_EQ(f.Count("Not A single Banner Ad Loaded Yet!"), 0);
}

TEST(AdManager, ShowBannerWithNothingLoadedHidesTheShowingBannerAndLogs) {
    ManagerFixture f;
    // Scripted outcomes are used up by requests in order, so this must precede the boot, where the
    // banner is requested.
    f.network.Script({Outcome::LoadFail});
    f.Boot({{kBannerA}, {}, {}, {}});
    ASSERT_TRUE(AdManager::arrayOfBanners[0]->IsShowing());
    AdManager::ShowBanner(BannerAdPosition::TOP);
    // The showing banner is hidden before a loaded one is looked for, so a show that finds none
    // leaves no banner flagged.
    EXPECT_FALSE(AdManager::arrayOfBanners[0]->IsShowing());
    EXPECT_EQ(f.Written().back(), "Not A single Banner Ad Loaded Yet!");
}

TEST(AdManager, AClosedBannerIsSkippedByLaterShows) {
    ManagerFixture f;
    f.Boot({{kBannerA}, {}, {}, {}});
    // Closing clears the slot's loaded flag and banners do not reload, so the only slot stays out
    // of the search.
    f.network.CloseShownAd();
    f.Frames(1);
    AdManager::ShowBanner(BannerAdPosition::TOP);
    EXPECT_EQ(f.Written().back(), "Not A single Banner Ad Loaded Yet!");
    EXPECT_EQ(f.network.showing(), "none");
}

TEST(AdManager, BeforeAnyAdLoadsEveryCallLogsItsMessageAndReturns) {
    ManagerFixture f;
    // Far longer than the test runs, so no ad can arrive while the calls are made.
    f.network.SetLatency(10.0);
    f.AddScene("Splash", kOneOfEach);
    ASSERT_TRUE(f.engine.LoadSceneNow("Splash"));
    // After one frame initialisation has not reported either, which is why no "Banner Loading"
    // line appears below.
    f.Frames(1);
    AdManager::instance->adRewardCoins = true;
    AdManager::HideBanner();
    AdManager::ShowBanner(BannerAdPosition::TOP);
    AdManager::ShowInterstitial();
    AdManager::ShowRewardedInterstitial({});
    AdManager::ShowRewardBasedVideo();
    // Five calls give four lines: hiding a banner logs nothing, and the rewarded interstitial
    // reports with the interstitial's message, hence the repeat.
    EXPECT_EQ(
        f.Written(),
        (Lines{"Not A single Banner Ad Loaded Yet!", "Not A single Interstitial Ad Loaded Yet!",
               "Not A single Interstitial Ad Loaded Yet!", "Not A single rewarded video Ad Loaded Yet!"}));
    EXPECT_FALSE(AdManager::isInterstitialAvailable());
    EXPECT_FALSE(AdManager::isRewardedVideoAvailable());
    EXPECT_FALSE(AdManager::isRewardedInterstitialAvailable());
    EXPECT_TRUE(AdManager::instance->adRewardCoins);  // left for a later shown video
}

TEST(AdManager, AdsRemovedAtStartMeanNoInitialisationNoAdsAndNoLogLines) {
    ManagerFixture f;
    // Stored before the boot because the manager decides at start whether to initialise the
    // network at all.
    f.store.SetInt(keys::RemoveAds, 1);
    f.Boot(kOneOfEach);
    f.Seconds(5);  // past the first banner step
    AdManager::instance->adRewardHealth = true;
    AdManager::HideBanner();
    AdManager::ShowBanner(BannerAdPosition::TOP);
    AdManager::ShowInterstitial();
    AdManager::ShowRewardBasedVideo();
    EXPECT_TRUE(f.Written().empty());
    EXPECT_EQ(f.Requests(), 0u);
    EXPECT_TRUE(AdManager::arrayOfBanners.empty());
    EXPECT_TRUE(AdManager::instance->adRewardHealth);

    AdManager::instance->AllowAds();  // no slots until the app starts again
    EXPECT_FALSE(AdManager::isAdsRemoved());
    AdManager::ShowInterstitial();
    EXPECT_EQ(f.Written(), Lines{"Not A single Interstitial Ad Loaded Yet!"});
}

TEST(AdManager, RemovingAdsWhileRunningFreezesTheSlotsWhereTheyAre) {
    ManagerFixture f;
    f.Boot(kOneOfEach);
    f.Seconds(3);
    AdManager::instance->RemoveAds();
    EXPECT_EQ(f.store.GetInt(keys::RemoveAds), 1);
    AdManager::HideBanner();
    AdManager::ShowInterstitial();
    f.Frames(1);
    EXPECT_EQ(f.network.showing(), "banner");  // stays on screen: hiding is off too
    // The slot is still loaded; the query answers false because ads are removed.
    EXPECT_FALSE(AdManager::isInterstitialAvailable());

    AdManager::instance->AllowAds();
    // No frame ran since ads were allowed again, so the ad was there all along and was not
    // reloaded.
    EXPECT_TRUE(AdManager::isInterstitialAvailable());
    AdManager::ShowInterstitial();
    f.Frames(1);
    EXPECT_EQ(f.network.showing(), "interstitial");
}

TEST(AdManager, CheckRewardedAdsRequestsBothFormatsThenShowsTheVideoFirst) {
    ManagerFixture f;
    // The boot requests only the video, since rewarded interstitials are not part of the first
    // batch, so the failure lands on the video.
    f.network.Script({Outcome::LoadFail});
    f.Boot({{}, {}, {kRewardedA}, {kRewardedInterstitialA}});
    ASSERT_FALSE(AdManager::isRewardedVideoAvailable());
    // With neither format ready, the call shows nothing and requests a batch of each: videos go
    // from one to two, rewarded interstitials from none to one.
    AdManager::instance->CheckRewardedAds({});
    EXPECT_EQ(AdManager::arrayOfRewardedVideo.size(), 2u);
    EXPECT_EQ(AdManager::arrayOfRewardedInterstitial.size(), 1u);
    f.Seconds(1);

    std::vector<std::string> rewards;
    // Both formats are loaded by now, so this settles which one is preferred.
    AdManager::instance->CheckRewardedAds([&] { rewards.push_back("video"); });
    f.Frames(1);
    EXPECT_EQ(f.network.showing(), "rewarded");
    f.network.EarnShownReward();
    f.Frames(1);
    EXPECT_EQ(rewards, Lines{"video"});
    f.network.CloseShownAd();
    f.Frames(1);

    // With no video ready, the rewarded interstitial goes, and a new batch of it follows.
    AdManager::arrayOfRewardedVideo.clear();
    AdManager::instance->CheckRewardedAds([&] { rewards.push_back("interstitial"); });
    EXPECT_EQ(AdManager::arrayOfRewardedInterstitial.size(), 2u);
    f.Frames(1);
    EXPECT_EQ(f.network.showing(), "rewarded-interstitial");
    f.network.EarnShownReward();
    // One frame delivers the reward and queues the callback, the next runs it. The video above
    // needs only one.
    f.Frames(2);
    EXPECT_EQ(rewards, (Lines{"video", "interstitial"}));
}

TEST(AdManager, AdsInitialisedMakesBatchesOfEveryFormatButBanners) {
    ManagerFixture f;
    f.Boot(kOneOfEach);
    // Boot left one banner, one interstitial, one video and no rewarded interstitial. One more
    // batch brings these to 1, 2, 2 and 1.
    AdManager::instance->AdsIntiialilzed();
    EXPECT_EQ(AdManager::arrayOfBanners.size(), 1u);
    EXPECT_EQ(AdManager::arrayOfInititials.size(), 2u);
    EXPECT_EQ(AdManager::arrayOfRewardedInterstitial.size(), 1u);
    EXPECT_EQ(AdManager::arrayOfRewardedVideo.size(), 2u);
}

TEST(AdDiagnostics, GameControllerMarksTheLogAndDemoCallingReportsItsReward) {
    ManagerFixture f;
    f.Boot(kOneOfEach);
    // Drops the lines from the boot so that the comparison below can be exact.
    f.engine.log.Clear();
    f.engine.activeScene().CreateObject("GameController").AddComponent<GameController>();
    EXPECT_EQ(f.Written(), (Lines{"video ads", ""}));

    auto& demo = f.engine.activeScene().CreateObject("DemoCalling").AddComponent<DemoCalling>();
    demo.ShowRewardBasedVideo();
    f.Frames(1);
    f.network.EarnShownReward();
    f.Frames(1);
    EXPECT_EQ(f.Count("Rewarded Complete."), 1);
}

TEST(AdManager, AShownVideoGrantsTheFirstFlaggedRewardAtOnce) {
    struct Case {
        bool coins, health, time;
        const char* granted;  // the handler's log line, or none
    };
    // The rows pin the order coins, health, time: coins win over both others, health wins over
    // time, and a single call grants one reward at the most. With no flag set nothing is granted.
    for (auto [coins, health, time, granted] : {Case{true, true, false, "adRewardDoubleCoins"},
                                                {false, true, true, "adRewardedHealth"},
                                                {true, false, true, "adRewardDoubleCoins"},
                                                {false, false, true, "adRewardedTime"},
                                                {false, false, false, nullptr}}) {
        ManagerFixture f;
        // The base fixture resets only the ad classes, so the mission script's own class-wide
        // state is cleared here and again at the end of each case.
        MyGame_Script::ResetClassWideState();
        f.Boot({{}, {}, {kRewardedA}, {}});
        // The grant goes through this script; without one in the scene nothing is granted, as the
        // next test shows.
        f.engine.activeScene().CreateObject("GameManager").AddComponent<MyGame_Script>();
        auto& ads = *AdManager::instance;
        ads.adRewardCoins = coins;
        ads.adRewardHealth = health;
        ads.adRewardTime = time;
        f.engine.log.Clear();
        AdManager::ShowRewardBasedVideo();  // granted before the SDK has even put the video up
        const Lines rewards{"adRewardDoubleCoins", "adRewardedHealth", "adRewardedTime"};
        Lines seen;
        // Keeps only the reward lines, so other lines logged by the show do not affect the result.
        for (const auto& line : f.Written())
            if (std::find(rewards.begin(), rewards.end(), line) != rewards.end()) seen.push_back(line);
        EXPECT_EQ(seen, granted ? Lines{granted} : Lines{}) << coins << health << time;
        f.Frames(1);
        EXPECT_EQ(f.network.showing(), "rewarded");
        MyGame_Script::ResetClassWideState();
    }
}

TEST(AdManager, AVideoShownOutsideAMissionGrantsNothing) {
    ManagerFixture f;
    f.Boot({{}, {}, {kRewardedA}, {}});
    AdManager::instance->adRewardTime = true;
    AdManager::ShowRewardBasedVideo();
    f.Frames(1);
    EXPECT_EQ(f.network.showing(), "rewarded");
    EXPECT_EQ(f.Count("adRewardedTime"), 0);
    // The flag is cleared by a grant, not by the show, so it is still pending here.
    EXPECT_TRUE(AdManager::instance->adRewardTime);
}
