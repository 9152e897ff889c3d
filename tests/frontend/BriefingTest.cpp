/*
 * Checks the briefing screen from the drawing of the mission's numbers to the loading of its map.
 * A test stores a level and loads the scene, whose own code then sets the enemy count and the time
 * limit in static fields and types them out as the objective. Since those fields outlive a scene,
 * a test that needs known values in them sets them before the load. The tests that cover a range
 * of draws seed the engine's random numbers first, so each run sees the same ones.
 */
#include <set>

#include "game/frontend/LevelObjective.h"
#include "game/frontend/LevelSelection_Script.h"
#include "game/mission/MyGame_Script.h"
#include "game/progress/Keys.h"
#include "tests/frontend/FrontendFixture.h"

namespace {

struct BriefingTest : FrontendFixture {
    // The level must be in the store before the scene loads, because the count and the time are
    // already settled when Load returns.
    void Brief(int level) {
        store.SetInt(keys::SelectLevel, level);
        Load("LevelObjective");
    }
    std::string Objective() const { return TextOf("ObjectiveBox/objectiveText"); }
};

}  // namespace

// Every band of the level table: over many seeds the count covers exactly its range.
TEST_F(BriefingTest, LevelTableBands) {
    struct Band {
        int level, fewest, most;
        float seconds;
    };
    // Only the first row has to name Band; the type of the list follows from it. Levels 5 and 10
    // stand apart from their neighbours 4, 6 and 9, as they can draw no enemies at all.
    for (auto band : {Band{1, 1, 1, 120},
                      {2, 2, 2, 120},
                      {3, 3, 3, 180},
                      {4, 4, 6, 300},
                      {6, 4, 6, 300},
                      {9, 4, 6, 300},
                      {5, 0, 5, 300},
                      {10, 0, 5, 300},
                      {11, 5, 6, 300},
                      {30, 5, 6, 300},
                      {31, 6, 7, 360},
                      {50, 6, 7, 360},
                      {51, 7, 9, 420},
                      {100, 7, 9, 420},
                      {101, 10, 14, 500},
                      {1000, 10, 14, 500}}) {
        std::set<int> counts;
        for (std::uint64_t seed = 1; seed <= 60; ++seed) {
            engine.random.Seed(seed);
            Brief(band.level);
            counts.insert(LevelObjective::levelEnemies);
            EXPECT_FLOAT_EQ(MyGame_Script::timeCount, band.seconds) << band.level;
        }
        EXPECT_EQ(*counts.begin(), band.fewest) << band.level;
        EXPECT_EQ(*counts.rbegin(), band.most) << band.level;
        // With both ends matched, the number of distinct counts rules out gaps: 4 to 6 must give 6
        // - 4 + 1 = 3 of them.
        EXPECT_EQ(counts.size(), static_cast<size_t>(band.most - band.fewest + 1)) << band.level;
    }
}

TEST_F(BriefingTest, MultiplesOfFiveDrawTheirBoundsFirst) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        engine.random.Seed(seed);
        Brief(5);
        auto* briefing = Find("LevelObjective")->GetComponent<LevelObjective>();
        EXPECT_TRUE(briefing->minimumEnemies == 0 || briefing->minimumEnemies == 1);
        EXPECT_TRUE(briefing->maximumEnemies == 5 || briefing->maximumEnemies == 6);
        EXPECT_GE(LevelObjective::levelEnemies, briefing->minimumEnemies);
        // The upper bound is exclusive. Bounds of 0 and 6 allow 0 to 5, the whole range in the
        // level table, while 1 and 5 allow only 1 to 4.
        EXPECT_LT(LevelObjective::levelEnemies, briefing->maximumEnemies);
    }
}

TEST_F(BriefingTest, TypesTheObjectiveWithALetterSoundEach) {
    store.SetInt(keys::Sound, 0);  // the letter sound plays whatever the switch
    Brief(12);
    // Built after Brief, since the load draws the count. The 300 seconds are those of the band
    // from level 11 to 30.
    const std::string expected =
        "Find and Kill " + std::to_string(LevelObjective::levelEnemies) + " terrorist! in 300 seconds";
    EXPECT_TRUE(Logged("levelEnemies " + std::to_string(LevelObjective::levelEnemies)));
    EXPECT_EQ(Objective(), "");
    Run(1.0);
    EXPECT_EQ(Objective(), "F");
    // Allows 0.2 seconds a letter: with a one-digit count the text has 41 characters, so 8.2
    // seconds or 492 frames.
    Run(0.2 * static_cast<double>(expected.size()));
    EXPECT_EQ(Objective(), expected);
    // Spaces sound too, as the count equals the full length of the text.
    EXPECT_EQ(audio.PlayCount("type"), static_cast<int>(expected.size()));
}

TEST_F(BriefingTest, LevelsOutsideTheTableKeepThePreviousValues) {
    // One level past the table's end, then zero and a negative one. Zero must not pass for a
    // multiple of five.
    for (int level : {1001, 0, -3}) {
        LevelObjective::levelEnemies = 7;
        MyGame_Script::timeCount = 42.5f;
        Brief(level);
        EXPECT_EQ(LevelObjective::levelEnemies, 7);
        EXPECT_FLOAT_EQ(MyGame_Script::timeCount, 42.5f);
        // Long enough for the 42 characters at the pace allowed above, 1 + 8.4 seconds. The half
        // second in the time shows that a fraction is printed.
        Run(12);
        EXPECT_EQ(Objective(), "Find and Kill 7 terrorist! in 42.5 seconds") << level;
    }
}

TEST_F(BriefingTest, StartLoadsTheSelectedMapAfterASecond) {
    engine.RegisterScene("Only_de_city", [](engine::Scene& s) { s.CreateObject("Map"); });
    LevelSelection_Script::loadedLevelName = "Only_de_city";
    Brief(3);
    // Drops what the load logged, so the lines found below come from the tap.
    engine.log.Clear();
    Tap("GameStartBtn");
    EXPECT_TRUE(Logged("level: 3"));
    EXPECT_TRUE(Logged("scene nameOnly_de_city"));
    EXPECT_TRUE(Active("loading"));
    // Tap has already run 2 frames, so this reaches frame 56 of the 60 in a second; the 12 frames
    // after it pass the mark.
    Run(0.9);
    EXPECT_EQ(engine.activeScene().name(), "LevelObjective");
    Run(0.2);
    EXPECT_EQ(engine.activeScene().name(), "Only_de_city");
}

TEST_F(BriefingTest, AMissingMapSceneLogsAndStays) {
    LevelSelection_Script::loadedLevelName = "Only_de_moon";
    Brief(1);
    Tap("GameStartBtn");
    Run(1.2);
    EXPECT_EQ(engine.activeScene().name(), "LevelObjective");
    // Exactly one such line: the load is tried once and not repeated on later frames.
    EXPECT_EQ(Count("Scene 'Only_de_moon' couldn't be loaded because it is not registered"), 1);
}
