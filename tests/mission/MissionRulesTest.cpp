/*
 * Plays missions frame by frame at 60 frames a second and checks them from the start values to the
 * stored result. MissionWorld loads the map, then a test bends the state a mission reads, such as
 * the class-wide timer and kill count or the player's hit points, and steps frames to let the
 * mission react. Settings and the enemy count go in before Start, while changes during play come
 * after it. The pay figures and the timer text are checked on their own, and so is the typewriter,
 * on a small scene that needs no mission.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/progress/Keys.h"
#include "game/progress/TypeWriter.h"
#include "tests/mission/MissionTestScene.h"

using testing_mission::MissionWorld;
using Figures = MyGame_Script::Figures;

TEST(MissionFigures, CompletionAndFailureColumns) {
    struct Case {
        bool won;
        int level;
        float timeLeft;
        int kills;
        Figures expected;
    };
    // The figures are time bonus, mission bonus, kill bonus, their sum and the doubled sum. The
    // won level 7 pays 65 + (100 + 20 * 7) + 5 * 25 = 430 and doubles to 860. The lost one pays 5
    // + 10 * 7 + 2 * 25 = 125, and its time left plays no part.
    const Case cases[] = {
        {true, 7, 130.6f, 5, {65, 240, 125, 430, 860}},
        {false, 7, 130.6f, 2, {5, 70, 50, 125, 250}},
        {true, 1, 9.9f, 1, {0, 120, 25, 145, 290}},
        {false, 1, 0.0f, 0, {5, 10, 0, 15, 30}},
        {true, 1000, 0.0f, 0, {0, 20100, 0, 20100, 40200}},
        // A level number far beyond the table holds at the 32-bit limit instead of wrapping.
        {true, INT_MAX, 0.0f, 0, {0, INT_MAX, 0, INT_MAX, INT_MAX}},
    };
    for (const auto& c : cases) {
        const auto f = c.won ? MyGame_Script::CompletionFigures(c.level, c.timeLeft, c.kills)
                             : MyGame_Script::FailureFigures(c.level, c.kills);
        EXPECT_EQ(f, c.expected) << "level " << c.level << (c.won ? " won" : " lost");
    }
}

TEST(MissionTimerDisplay, FormatsMinutesAndSeconds) {
    struct Case {
        float seconds;
        const char* shown;
    };
    // Seconds are cut, not rounded, so 69.99 reads 01:09. The zero before the minutes stays even
    // when they have two digits, hence 010:00 for ten minutes, and a timer just below zero shows
    // 00:00.
    for (auto [seconds, shown] : {Case{120, "02:00"},
                                  {75.9f, "01:15"},
                                  {9.7f, "00:09"},
                                  {600, "010:00"},
                                  {0, "00:00"},
                                  {-0.01f, "00:00"},
                                  {69.99f, "01:09"},
                                  {70, "01:10"}})
        EXPECT_EQ(MyGame_Script::FormatMissionTime(seconds), shown) << seconds;
}

TEST(MissionStart, ResetsTheMissionAndTypesTheObjective) {
    MissionWorld w;
    w.prefs.SetInt(keys::SelectLevel, 7);
    w.prefs.SetInt(keys::GrenadeEquip, 10);
    w.prefs.SetInt(keys::HealthEquip, 2);
    w.prefs.SetInt(keys::HealthPurchased(0), 1);
    w.prefs.SetInt(keys::HealthPurchased(1), 1);
    // Stale values have to go in after the world is built, because its constructor resets the
    // class-wide state. The mission's own start must then clear them.
    MyGame_Script::EnemyDie = 3;
    MyGame_Script::healthValue = 0.2f;
    w.Start();
    EXPECT_EQ(MyGame_Script::EnemyDie, 0);
    EXPECT_FLOAT_EQ(MyGame_Script::healthValue, 1.0f);
    EXPECT_EQ(w.mission->currentWord, "Find and Kill 5 terrorist!");
    EXPECT_TRUE(w.Logged("levelno7"));
    EXPECT_EQ(w.mission->grenadeAmmo->text(), "10");
    EXPECT_EQ(w.mission->healthText->text(), "2");
    EXPECT_EQ(w.prefs.GetInt(keys::HealthPurchased(0)), 0);
    EXPECT_EQ(w.prefs.GetInt(keys::HealthPurchased(1)), 0);
    EXPECT_FALSE(w.Logged("Mission: no \"FPS Player\" with a player component in this scene"));
    EXPECT_EQ(w.mission->objectiveText->text(), "");
    // With the frame inside Start this makes 61 frames, so the timer stands at 120 - 61/60, about
    // 118.98, and the cut shows 01:58. The first letter comes a second after typing begins.
    w.Seconds(1.0);
    EXPECT_EQ(w.mission->objectiveText->text(), "F");
    EXPECT_EQ(w.mission->timeText->text(), "01:58");
    EXPECT_EQ(w.mission->enemiesText->text(), "5/0");
    EXPECT_EQ(w.mission->objectiveFailText->text(), "5");
    // The navigator shows its map while the mission runs.
    EXPECT_TRUE(w.navigator->shown.back());
}

TEST(MissionStart, RestoresTheAutoFireChoice) {
    for (int stored : {0, 1}) {
        MissionWorld w;
        w.prefs.SetInt(keys::AutoFire, stored);
        w.Start();
        EXPECT_EQ(w.mission->autoFireButton->isOn(), stored == 1);
        EXPECT_EQ(w.mission->shootButton->activeSelf(), stored == 0);
        // Flipping the toggle must write the setting and swap the shoot button, which shows only
        // while auto fire is off.
        w.mission->autoFireButton->SetIsOn(stored == 0);
        EXPECT_EQ(w.prefs.GetInt(keys::AutoFire), stored == 0 ? 1 : 0);
        EXPECT_EQ(w.mission->shootButton->activeSelf(), stored == 1);
    }
}

TEST(MissionOffers, ThresholdsOfTimeAndHealth) {
    struct Case {
        float time;
        float hp;
        bool timeOffer, healthOffer, failed;
    };
    // The limits are inclusive: 20 hit points bring the health offer and 5 fail the mission, while
    // 21 bring no offer and 6 no failure. At 5 both happen in the same frame.
    const Case cases[] = {
        {60, 100, false, false, false}, {9.9f, 100, true, false, false}, {60, 21, false, false, false},
        {60, 20, false, true, false},   {60, 6, false, true, false},     {60, 5, false, true, true},
        {9.9f, 15, true, false, false},  // both call for an offer: only the time offer goes up
    };
    for (const auto& c : cases) {
        MissionWorld w;
        // The frame inside Start takes off the extra sixtieth, so the timer reads c.time when the
        // hit points are set. The time offer can be up by then, ahead of the low health in the
        // last case.
        w.Start(c.time + 1.0f / 60.0f);
        w.player->hitPoints = c.hp;
        w.Frames(1);
        SCOPED_TRACE(testing::Message() << "time " << c.time << " hp " << c.hp);
        EXPECT_EQ(w.Shown("TimeRewardedPanel"), c.timeOffer);
        EXPECT_EQ(w.Shown("HealthRewardedPanel"), c.healthOffer);
        EXPECT_EQ(w.mission->gameOver, c.failed);
        EXPECT_EQ(w.mission->IsAdShown, c.timeOffer || c.healthOffer);
        if (c.timeOffer || c.healthOffer) {
            EXPECT_EQ(w.engine.time.timeScale, 0.0f);
        }
        EXPECT_EQ(w.Logged("video ads"), c.healthOffer || c.failed);
    }
}

TEST(MissionOffers, OneOfferPerMissionUnlessARewardClearsIt) {
    MissionWorld w;
    w.Start(9.0f);
    ASSERT_TRUE(w.Shown("TimeRewardedPanel"));
    // Accepted with no video loaded: the panel closes, no reward, and the offer stays spent.
    w.mission->WatchVideoTime();
    EXPECT_FALSE(w.Shown("TimeRewardedPanel"));
    EXPECT_EQ(w.engine.time.timeScale, 1.0f);
    EXPECT_TRUE(w.Logged("Not A single rewarded video Ad Loaded Yet!"));
    w.player->hitPoints = 10;
    w.Frames(2);
    EXPECT_FALSE(w.Shown("HealthRewardedPanel"));
    // A reward clears the block: the next low value puts an offer up again.
    MyGame_Script::timeCount = 9.5f;
    // Called directly, since no video is loaded to lead here. The reward adds 40 seconds, 9.5 to
    // 49.5, which takes the timer out of the offer range and leaves the ten hit points as the
    // reason for the next offer.
    w.mission->adRewardedTime();
    EXPECT_FLOAT_EQ(MyGame_Script::timeCount, 49.5f);
    EXPECT_TRUE(w.Logged("adRewardedTime"));
    w.Frames(1);
    EXPECT_TRUE(w.Shown("HealthRewardedPanel"));
    // Declined: no further offer, even when time runs low.
    w.mission->VideoNotWatch();
    EXPECT_TRUE(w.mission->rewardedVideoNotShow);
    MyGame_Script::timeCount = 5.0f;
    w.Frames(2);
    EXPECT_FALSE(w.Shown("TimeRewardedPanel"));
    EXPECT_FALSE(w.Shown("HealthRewardedPanel"));
}

TEST(MissionResult, NoEnemiesCompletesInTheFirstFrame) {
    MissionWorld w;
    // Set before Start because the map is built with this count. Zero kills then equal zero
    // enemies at once.
    w.enemies = 0;
    w.Start();
    EXPECT_TRUE(w.mission->missionComplete);
    EXPECT_FALSE(w.Shown("GamePlayPanel"));
}

TEST(MissionResult, TimerAtZeroIsCountedDownAndFailsWhenNegative) {
    MissionWorld w;
    w.Start(1.0f / 60.0f);  // the first frame brings the timer to about 0
    EXPECT_FALSE(w.mission->gameOver);
    EXPECT_EQ(w.mission->timeText->text(), "00:00");
    // Time stands still while an offer is up, so it is declined first. Two running frames then
    // take the timer below zero, and the failure leaves it at exactly 0.
    w.mission->VideoNotWatch();
    w.Frames(2);
    EXPECT_TRUE(w.mission->gameOver);
    EXPECT_EQ(MyGame_Script::timeCount, 0.0f);
}

TEST(MissionResult, OneResultPerMissionWhenFailureAndWinMeet) {
    MissionWorld w;
    w.prefs.SetInt(keys::SelectLevel, 3);
    w.Start();
    MyGame_Script::EnemyDie = MyGame_Script::TotalEnemies;
    // Four hit points fail the mission in the same frame in which the kill count would win it.
    // Failure takes precedence: the pay is 5 + 10 * 3 + 5 * 25 = 160 and no level is recorded.
    w.player->hitPoints = 4;
    w.Frames(1);
    w.mission->VideoNotWatch();  // the health offer went up in the same frame
    EXPECT_TRUE(w.mission->gameOver);
    EXPECT_FALSE(w.mission->missionComplete);
    EXPECT_FALSE(w.mission->isMissionCompleteApear);
    w.Seconds(4.0);
    EXPECT_TRUE(w.Shown("GameOver-Panel"));
    EXPECT_FALSE(w.Shown("MissionComplete-Panel"));
    EXPECT_EQ(w.prefs.GetInt(keys::TotalCoins), MyGame_Script::FailureFigures(3, 5).totalBonus);
    EXPECT_EQ(w.prefs.GetInt(keys::LastLevel(testing_mission::kScene)), 0);
}

TEST(MissionResult, CompletionSequenceTimingHoldsWhileFrozen) {
    MissionWorld w;
    w.prefs.SetInt(keys::SelectLevel, 7);
    w.prefs.SetInt(keys::TotalCoins, 500);
    w.Start(131.0f);
    w.player->hitPoints = 15;  // the health offer freezes the game in the completing frame
    MyGame_Script::EnemyDie = 5;
    // The next frame takes off a sixtieth and leaves 130.6, the time in the first row of the
    // figures table, so 500 + 430 = 930 coins are expected.
    MyGame_Script::timeCount = 130.6f + 1.0f / 60.0f;
    w.Frames(1);
    ASSERT_TRUE(w.mission->missionComplete);
    EXPECT_EQ(w.mission->timeBonusText->text(), "65");
    EXPECT_EQ(w.mission->missionBonusText->text(), "240");
    EXPECT_EQ(w.mission->killPointBonusText->text(), "125");
    EXPECT_EQ(w.mission->totalScoreText->text(), "430");
    EXPECT_EQ(w.mission->doubleScoreText->text(), "860");
    EXPECT_EQ(w.prefs.GetInt(keys::TotalCoins), 930);
    EXPECT_TRUE(w.Logged("level : 7Next Level :7"));
    EXPECT_TRUE(w.Logged("level Complete: 7"));
    EXPECT_EQ(w.prefs.GetInt(keys::LevelUnlocked(testing_mission::kScene, 7)), 1);
    EXPECT_EQ(w.prefs.GetInt(keys::LastLevel(testing_mission::kScene)), 7);
    w.Seconds(10.0);  // frozen behind the offer: the 3-second wait holds
    EXPECT_FALSE(w.Shown("MissionComplete-Panel"));
    w.mission->VideoNotWatch();
    // Three seconds are 180 frames: 178 leave the panel hidden and two more bring it up. The ten
    // frozen seconds add nothing, because the wait runs in scaled game time.
    w.Frames(178);
    EXPECT_FALSE(w.Shown("MissionComplete-Panel"));
    w.Frames(2);
    EXPECT_TRUE(w.Shown("MissionComplete-Panel"));
    EXPECT_TRUE(w.Shown("MissionSummaryPanel"));
    EXPECT_FALSE(w.Logged("Not A single Interstitial Ad Loaded Yet!"));
    w.Seconds(0.5);
    EXPECT_TRUE(w.Logged("Not A single Interstitial Ad Loaded Yet!"));
    EXPECT_EQ(w.engine.time.timeScale, 0.0f);
    EXPECT_EQ(w.prefs.GetInt(keys::TotalCoins), 930);  // paid once
}

TEST(MissionResult, ProgressRecordsByLevelNumber) {
    struct Case {
        int level;
        int lastLevel;  // stored scene + "_level" afterwards
        bool nextMap;
    };
    // With map 2 selected, levels 15 and 999 open map 3 and level 14 does not. The preset 20 shows
    // two things: a lower level overwrites it, so it holds the latest level and not the highest,
    // and level 1000 leaves it as it was while still paying coins.
    for (auto [level, lastLevel, nextMap] :
         {Case{14, 14, false}, {15, 15, true}, {999, 999, true}, {1000, 20, false}}) {
        MissionWorld w;
        w.prefs.SetInt(keys::SelectLevel, level);
        w.prefs.SetInt(keys::SceneSelected, 2);
        w.prefs.SetInt(keys::LastLevel(testing_mission::kScene), 20);
        w.enemies = 0;
        w.Start();
        EXPECT_EQ(w.prefs.GetInt(keys::LastLevel(testing_mission::kScene)), lastLevel) << level;
        EXPECT_EQ(w.prefs.GetInt(keys::SceneUnlock(3)), nextMap ? 1 : 0) << level;
        EXPECT_EQ(w.prefs.GetInt(keys::LevelUnlocked(testing_mission::kScene, level)), level <= 999 ? 1 : 0);
        // After one frame the timer is near 119.98; 119.9 gives the same time bonus.
        EXPECT_EQ(w.prefs.GetInt(keys::TotalCoins),
                  MyGame_Script::CompletionFigures(level, 119.9f, 0).totalBonus);
    }
}

TEST(MissionKills, KillSeamCountsOncePerEnemyAndPopsUpThePoints) {
    MissionWorld w;
    w.Start();
    // An empty text marks the frames before the count begins, which the loop below skips.
    w.mission->killPointText->SetText("");
    w.npcs[0]->ApplyDamage(150);
    w.npcs[0]->ApplyDamage(50);  // a dead enemy is never counted twice
    EXPECT_EQ(MyGame_Script::EnemyDie, 1);
    EXPECT_TRUE(w.npcs[0]->gameObject().CompareTag("Dead"));
    EXPECT_TRUE(w.Shown("killPoints"));
    // Each 0.02 s wait lasts whole frames, so the count is read frame by frame.
    std::vector<std::string> counted;
    int frames = 0;
    int heldFrames = 0;
    // The limit of 600 frames ends the loop should the popup stay up. Repeats of a text are folded
    // into one entry, so the list must run from +0 to +25 without a gap.
    while (frames < 600) {
        w.Frames(1);
        ++frames;
        if (!w.Shown("killPoints")) break;
        const auto& shown = w.mission->killPointText->text();
        if (shown.empty()) continue;
        if (counted.empty() || counted.back() != shown) counted.push_back(shown);
        if (shown == "+25") ++heldFrames;
    }
    std::vector<std::string> expected;
    for (int i = 0; i <= 25; ++i) expected.push_back("+" + std::to_string(i));
    EXPECT_EQ(counted, expected);
    EXPECT_EQ(heldFrames, 42);  // +25 stays up for 0.7 s
    EXPECT_TRUE(w.Logged("killPoints"));
    EXPECT_EQ(w.mission->enemiesText->text(), "5/1");
}

namespace {
// Hands the sequence pointers to its word and pause, so both must outlive the typing, and a change
// to the pause reaches the letters still to come.
struct TypingScreen final : engine::Component {
    engine::Text* text = nullptr;
    std::string word = "Go";
    float pause = 0.2f;
    int finished = 0;
    void Type() {
        StartSequence(game::TypeWriter({text, &word, &pause, nullptr, [this] { ++finished; }}));
    }
};
}  // namespace

TEST(TypeWriter, TypesLetterByLetterInGameTime) {
    engine::Engine engine;
    TypingScreen* screen = nullptr;
    engine.RegisterScene("T", [&](engine::Scene& s) {
        auto& o = s.CreateObject("t");
        screen = &o.AddComponent<TypingScreen>();
        screen->text = &o.AddComponent<engine::Text>("old");
    });
    engine.LoadSceneNow("T");
    // Old text is cleared at once, then a full second, 60 frames, passes before the first letter.
    screen->Type();
    EXPECT_EQ(screen->text->text(), "");
    engine.RunFixedFrames(59);
    EXPECT_EQ(screen->text->text(), "");
    engine.RunFixedFrames(1);  // 1.0 s
    EXPECT_EQ(screen->text->text(), "G");
    engine.time.timeScale = 0.0f;  // frozen: typing halts
    engine.RunFixedFrames(60);
    EXPECT_EQ(screen->text->text(), "G");
    engine.time.timeScale = 1.0f;
    // The frozen frames did not count, so the 0.2 s pause still needs its 12 frames.
    engine.RunFixedFrames(12);  // 1.2 s
    EXPECT_EQ(screen->text->text(), "Go");
    EXPECT_EQ(screen->finished, 0);
    engine.RunFixedFrames(12);  // one frame and one pause after the last letter
    EXPECT_EQ(screen->finished, 0);
    engine.RunFixedFrames(1);
    EXPECT_EQ(screen->finished, 1);
}

TEST(TypeWriter, PauseChangesTakeEffectAtTheNextLetterAndEmptyTextFinishes) {
    engine::Engine engine;
    TypingScreen* screen = nullptr;
    engine.RegisterScene("T", [&](engine::Scene& s) {
        auto& o = s.CreateObject("t");
        screen = &o.AddComponent<TypingScreen>();
        screen->text = &o.AddComponent<engine::Text>();
    });
    engine.LoadSceneNow("T");
    screen->word = "abc";
    screen->Type();
    engine.RunFixedFrames(60);
    EXPECT_EQ(screen->text->text(), "a");
    screen->pause = 1.0f;  // the wait after "a" is already running at 0.2
    engine.RunFixedFrames(12);
    EXPECT_EQ(screen->text->text(), "ab");
    // The wait after the b is the first to use the new pause: 60 frames instead of 12.
    engine.RunFixedFrames(59);
    EXPECT_EQ(screen->text->text(), "ab");
    engine.RunFixedFrames(1);
    EXPECT_EQ(screen->text->text(), "abc");
    engine.RunFixedFrames(70);
    EXPECT_EQ(screen->finished, 1);

    // Empty text still clears the display and reports its end once.
    screen->word.clear();
    screen->Type();
    engine.RunFixedFrames(60);
    EXPECT_EQ(screen->text->text(), "");
    EXPECT_EQ(screen->finished, 2);
}
