/*
 * Checks the mission's buttons, timed panels and video rewards in a small mission scene. A test
 * sets the store, calls Start, presses buttons, and moves time on with Frames or Seconds. Many
 * effects hang on the time scale, which pausing, a failed level and a reward offer set to 0, so a
 * wait may pass without the countdown or a closing sequence moving. Countdown and bar values are
 * static in MyGame_Script, while reward flags sit on the ad manager, if there is one.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "game/ads/AdManager.h"
#include "game/progress/Keys.h"
#include "tests/mission/MissionTestScene.h"

using CorvaneGames::AdManager;
using testing_mission::MissionWorld;

namespace {

// Presses a panel's button as a tap would, or passes the name straight to the handler when the
// panel has no button of that name.
void Press(MissionWorld& w, const std::string& panel, const std::string& button) {
    // Clicks the button itself, so neither its position nor a control lying over it matters here;
    // MissionUi checks those.
    if (auto* o = w.engine.activeScene().Find(panel + "/" + button)) {
        ASSERT_TRUE(o->GetComponent<engine::Button>()->Click()) << panel << "/" << button;
    } else {
        w.mission->BtnController(button);
    }
}

// Creates an ad manager and sets the static instance to it, as callers look there before they
// touch a reward flag. The scene owns the component, so the reference is good only while the world
// lives.
AdManager& LiveAdManager(MissionWorld& w) {
    auto& ads = w.engine.persistentScene().CreateObject("AdManager").AddComponent<AdManager>();
    AdManager::instance = ads.HandleAs<AdManager>();
    return ads;
}

}  // namespace

// The handler looks at which panel is up, not just at the name, so "Restart" works from three
// panels but not from the objective. Names are matched by case, and an empty one does nothing.
TEST(MissionButtons, ActOnlyWhileTheirPanelIsUp) {
    struct Case {
        const char* panel;
        const char* button;
        bool acts;
    };
    const Case cases[] = {
        {"Objective-Panel", "Start", true},
        {"Pause-Panel", "Start", false},
        {"Pause-Panel", "Resume", true},
        {"GameOver-Panel", "Resume", false},
        {"Pause-Panel", "Restart", true},
        {"GameOver-Panel", "Restart", true},
        {"MissionComplete-Panel", "Restart", true},
        {"Objective-Panel", "Restart", false},
        {"Pause-Panel", "Menu", true},
        {"GameOver-Panel", "Menu", true},
        {"MissionComplete-Panel", "Menu", true},
        {"Objective-Panel", "Menu", false},
        {"MissionComplete-Panel", "Next", true},
        {"GameOver-Panel", "Next", false},
        {"Pause-Panel", "Next", false},
        {"MissionComplete-Panel", "DoubleCoins", true},
        {"GameOver-Panel", "DoubleCoins", false},
        {"MissionComplete-Panel", "restart", false},
        {"Pause-Panel", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.panel << " / \"" << c.button << "\"");
        MissionWorld w;
        w.Start();
        // Start leaves the objective up. It is hidden so that the panel under test is the one that
        // decides.
        w.mission->ObjectivePanel->SetActive(false);
        w.engine.activeScene().FindIncludingInactive(c.panel)->SetActive(true);
        w.engine.log.Clear();
        Press(w, c.panel, c.button);
        // Each button leaves one of these traces: Start and Resume show the game panel, Restart
        // asks for a scene load, Next and Menu show the loading panel, and DoubleCoins logs that
        // no video is loaded.
        const bool acted = w.Shown("GamePlayPanel") || w.engine.sceneLoadPending() ||
                           w.Shown("loadingPanel") || w.Logged("Not A single rewarded video Ad Loaded Yet!");
        EXPECT_EQ(acted, c.acts);
    }
}

TEST(MissionButtons, PauseActsWhateverPanelIsUpAndResumeGoesOn) {
    MissionWorld w;
    // Clicks are heard only with sound on, and the counts below depend on it.
    w.prefs.SetInt(keys::Sound, 1);
    w.Start();
    Press(w, "Objective-Panel", "Start");
    EXPECT_FALSE(w.Shown("Objective-Panel"));
    EXPECT_EQ(w.audio.PlayCount("click"), 0);  // "Start" makes no click
    Press(w, "GamePlayPanel", "Pause");
    Press(w, "GamePlayPanel", "Pause");  // pressing again while paused only repeats the pause
    EXPECT_TRUE(w.Shown("Pause-Panel"));
    EXPECT_FALSE(w.Shown("GamePlayPanel"));
    EXPECT_TRUE(w.mission->pause);
    EXPECT_EQ(w.engine.time.timeScale, 0.0f);
    EXPECT_EQ(w.audio.PlayCount("click"), 2);
    // Half a second of frames at scale 0 must leave the countdown exactly where it was; after
    // Resume a single frame is enough to lower it.
    const float left = MyGame_Script::timeCount;
    w.Frames(30);
    EXPECT_EQ(MyGame_Script::timeCount, left);
    EXPECT_FALSE(w.navigator->shown.back());
    w.prefs.SetInt(keys::GrenadeEquip, 7);  // the grenade count follows the store while paused
    w.Frames(1);
    EXPECT_EQ(w.mission->grenadeAmmo->text(), "7");
    // With sound off, Resume adds no click and the count stays at 2.
    w.prefs.SetInt(keys::Sound, 0);
    Press(w, "Pause-Panel", "Resume");
    EXPECT_EQ(w.audio.PlayCount("click"), 2);
    EXPECT_FALSE(w.mission->pause);
    EXPECT_TRUE(w.Shown("GamePlayPanel"));
    EXPECT_EQ(w.engine.time.timeScale, 1.0f);
    w.Frames(1);
    EXPECT_LT(MyGame_Script::timeCount, left);
}

TEST(MissionButtons, RestartGivesATimedOutLevelItsFullTimeAgain) {
    MissionWorld w;
    w.Start(45.0f);
    Press(w, "Objective-Panel", "Start");
    // Puts the countdown below zero so that the next frame fails the level, without waiting out 45
    // s.
    MyGame_Script::timeCount = -0.5f;
    w.Frames(1);
    ASSERT_TRUE(w.mission->gameOver);
    w.mission->VideoNotWatch();  // the time offer went up in the failing frame
    w.Seconds(3.6);
    ASSERT_TRUE(w.Shown("GameOver-Panel"));
    EXPECT_EQ(w.engine.time.timeScale, 0.0f);
    Press(w, "GameOver-Panel", "Restart");
    EXPECT_EQ(w.engine.time.timeScale, 1.0f);
    w.Frames(2);
    EXPECT_EQ(w.engine.activeScene().name(), testing_mission::kScene);
    // The reload built new scene objects, so they are looked up again before w.mission is used.
    w.Found();
    EXPECT_FALSE(w.mission->gameOver);
    // Of the two frames one goes to the reload and one to the countdown, so 45 - 1/60, about
    // 44.983, is left.
    EXPECT_NEAR(MyGame_Script::timeCount, 45.0f - 1.0f / 60.0f, 1e-3f);
    EXPECT_TRUE(w.Shown("Objective-Panel"));
}

TEST(MissionButtons, NextAndMenuLeaveAfterThreeSeconds) {
    for (const char* button : {"Next", "Menu"}) {
        SCOPED_TRACE(button);
        MissionWorld w;
        w.prefs.SetInt(keys::SelectLevel, 1200);
        // With no enemies the mission completes by itself. 1200 is the stored level, which Next
        // raises to 1201 and Menu leaves alone.
        w.enemies = 0;
        w.Start();
        w.Seconds(3.6);
        ASSERT_TRUE(w.Shown("MissionComplete-Panel"));
        Press(w, "MissionComplete-Panel", button);
        EXPECT_TRUE(w.Shown("loadingPanel"));
        // 178 frames are about 2.97 s and three more make 3.02 s, so the two checks lie on either
        // side of the three seconds.
        w.Frames(178);
        EXPECT_EQ(w.engine.activeScene().name(), testing_mission::kScene);
        w.Frames(3);
        const bool next = std::string(button) == "Next";
        EXPECT_EQ(w.engine.activeScene().name(), next ? "LevelObjective" : "Menu");
        EXPECT_EQ(w.prefs.GetInt(keys::SelectLevel), next ? 1201 : 1200);
        EXPECT_EQ(w.Logged("Not A single Banner Ad Loaded Yet!"), !next);
    }
}

// One pack turns 30 hit points into 80 and the bar from 0.3 into 0.8. Without a pack nothing
// changes, not even the text, which is why it is first set to "shown".
TEST(MissionHealthPacks, APackHealsFiftyAndFillsHalfTheBar) {
    struct Case {
        int packs;
        int packsLeft;
        float hitPoints;
        float barFill;
    };
    for (auto [packs, packsLeft, hitPoints, barFill] :
         {Case{0, 0, 30, 0.3f}, {2, 1, 80, 0.8f}, {1, 0, 80, 0.8f}}) {
        MissionWorld w;
        w.prefs.SetInt(keys::HealthEquip, packs);
        w.Start();
        Press(w, "Objective-Panel", "Start");
        w.player->hitPoints = 30;
        // The bar value is kept apart from the hit points, so both must be set to match before the
        // pack is used.
        MyGame_Script::healthValue = 0.3f;
        w.mission->healthText->SetText("shown");
        Press(w, "GamePlayPanel", "MoreHealthAdd");
        EXPECT_FLOAT_EQ(w.player->hitPoints, hitPoints) << packs;
        EXPECT_FLOAT_EQ(MyGame_Script::healthValue, barFill) << packs;
        EXPECT_EQ(w.prefs.GetInt(keys::HealthEquip), packsLeft) << packs;
        EXPECT_EQ(w.mission->healthText->text(), packs ? std::to_string(packsLeft) : "shown") << packs;
    }
}

TEST(MissionRewards, CallersSkipTheFlagsWithoutALiveManager) {
    MissionWorld w;
    w.Start(9.0f);
    ASSERT_FALSE(AdManager::instance);
    w.mission->WatchVideoTime();
    w.mission->WatchVideoHealth();
    // The two calls above log the missing video and set nothing, and the game goes on at normal
    // speed.
    w.mission->BtnController("DoubleCoins");  // the completion panel is not up: nothing
    EXPECT_TRUE(w.Logged("Not A single rewarded video Ad Loaded Yet!"));
    EXPECT_EQ(w.engine.time.timeScale, 1.0f);
}

// Each request sets its own flag and clears the other two, so one reward at most is named at a
// time. With no video shown the flag stays set and nothing is paid.
TEST(MissionRewards, FlagsNameTheRewardAndStaySetWhenNothingIsShown) {
    MissionWorld w;
    auto& ads = LiveAdManager(w);
    w.Start(9.0f);
    w.mission->WatchVideoHealth();
    EXPECT_TRUE(ads.adRewardHealth);
    EXPECT_FALSE(ads.adRewardTime || ads.adRewardCoins);
    w.mission->WatchVideoTime();
    EXPECT_TRUE(ads.adRewardTime);
    EXPECT_FALSE(ads.adRewardHealth || ads.adRewardCoins);
    EXPECT_FALSE(w.Shown("TimeRewardedPanel"));

    w.mission->MissionCompletePanel->SetActive(true);
    w.prefs.SetInt(keys::TotalCoins, 100);
    w.mission->totalBonus = 430;
    w.mission->doubleScoreBonus = 860;
    Press(w, "MissionComplete-Panel", "DoubleCoins");
    EXPECT_TRUE(ads.adRewardCoins);
    EXPECT_FALSE(ads.adRewardHealth || ads.adRewardTime);
    // Pressing the button pays nothing by itself; the coins come with the reward call.
    EXPECT_EQ(w.prefs.GetInt(keys::TotalCoins), 100);
    // What the ad manager does when a video is shown: each shown video pays once more.
    w.mission->adRewardDoubleCoins();
    w.mission->adRewardDoubleCoins();
    // Each call adds the bonus once: 100 + 430 + 430 = 960. The text shows the doubled bonus of
    // 860, not the balance.
    EXPECT_EQ(w.prefs.GetInt(keys::TotalCoins), 960);
    EXPECT_EQ(w.mission->totalScoreText->text(), "860");
    EXPECT_FALSE(ads.adRewardCoins);
    EXPECT_TRUE(w.Logged("adRewardDoubleCoins"));
}

TEST(MissionRewards, HealthRewardHealsAndClosesItsPanelInGameTime) {
    MissionWorld w;
    auto& ads = LiveAdManager(w);
    w.Start();
    // Health this low brings up the offer on the next frame, which also freezes the game.
    w.player->hitPoints = 15;
    w.Frames(1);
    ASSERT_TRUE(w.Shown("HealthRewardedPanel"));
    w.mission->rewardedVideoNotShow = true;
    ads.adRewardHealth = true;
    w.mission->adRewardedHealth();
    // The reward is worth 50 hit points: 15 + 50 = 65.
    EXPECT_FLOAT_EQ(w.player->hitPoints, 65.0f);
    EXPECT_FALSE(w.mission->IsAdShown);
    EXPECT_TRUE(w.Logged("adRewardedHealth"));
    w.Seconds(5.0);  // still frozen behind the offer: the close sequence holds
    EXPECT_TRUE(w.Shown("HealthRewardedPanel"));
    // Lets game time run again, and the close goes in two steps: the panel is gone within the
    // first second, while the reward flag and rewardedVideoNotShow are cleared during the second
    // one.
    w.engine.time.timeScale = 1.0f;
    w.Seconds(1.0);
    EXPECT_FALSE(w.Shown("HealthRewardedPanel"));
    EXPECT_TRUE(ads.adRewardHealth);
    w.Seconds(1.0);
    EXPECT_FALSE(ads.adRewardHealth);
    EXPECT_FALSE(w.mission->rewardedVideoNotShow);
    EXPECT_EQ(w.engine.time.timeScale, 1.0f);
}

// A control passes if it lies wholly inside the 1280 by 720 screen and is the one a tap at its
// centre would reach. A panel or label that takes taps on top of it makes ControlAt return
// something else.
TEST(MissionUi, EveryControlIsTheFrontControlAtItsCentre) {
    struct Case {
        const char* panel;
        std::vector<const char*> controls;
    };
    const Case cases[] = {
        {"Objective-Panel", {"Start"}},
        {"GamePlayPanel", {"Pause", "MoreHealthAdd", "AutoFire", "Fire"}},
        {"Pause-Panel", {"Resume", "Restart", "Menu"}},
        {"GameOver-Panel", {"Restart", "Menu"}},
        {"MissionComplete-Panel", {"Next", "DoubleCoins", "Restart", "Menu"}},
        {"HealthRewardedPanel", {"WatchVideoHealth", "VideoNotWatch"}},
        {"TimeRewardedPanel", {"WatchVideoTime", "VideoNotWatch"}},
    };
    for (const auto& c : cases) {
        // A new world for each panel, so that nothing shown for the previous one can cover the
        // controls.
        MissionWorld w;
        w.Start();
        w.mission->ObjectivePanel->SetActive(false);
        w.engine.activeScene().FindIncludingInactive(c.panel)->SetActive(true);
        const std::string panel = c.panel;
        if (panel == "GameOver-Panel" || panel == "MissionComplete-Panel")
            w.mission->MissionSummaryPanel->SetActive(true);  // shown beside the result panels
        for (const char* name : c.controls) {
            auto* control = w.engine.Find(std::string(c.panel) + "/" + name);
            ASSERT_NE(control, nullptr) << c.panel << "/" << name;
            const auto rect = control->GetComponent<engine::RectTransform>()->WorldRect();
            EXPECT_GE(rect.x, 0.0f) << name;
            EXPECT_GE(rect.y, 0.0f) << name;
            EXPECT_LE(rect.x + rect.width, 1280.0f) << name;
            EXPECT_LE(rect.y + rect.height, 720.0f) << name;
            auto* front = engine::UiEventSystem::ControlAt(rect.center());
            // ControlAt returns null where no control takes the tap, so that case is turned into a
            // null object and fails the comparison.
            EXPECT_EQ(front ? &front->gameObject() : nullptr, control) << c.panel << "/" << name;
        }
    }
}

TEST(MissionUi, ATapOnStartDismissesTheObjective) {
    MissionWorld w;
    w.Start();
    auto* start = w.engine.Find("Objective-Panel/Start");
    // Goes through the input queue, unlike Press, so hit testing and event delivery are covered
    // too; the tap needs the frames that follow to be handled.
    w.input.QueueTap(start->GetComponent<engine::RectTransform>()->WorldRect().center());
    w.Frames(2);
    EXPECT_FALSE(w.Shown("Objective-Panel"));
    EXPECT_TRUE(w.Shown("GamePlayPanel"));
}
