// The full playthrough in a real window under Xvfb, with a screenshot of the menu, the level screen,
// the briefing and the mission (with its mini-map and radar), each checked for the pixels that show it
// is that screen; beside it a mission with enemies in view.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/support/WindowedProgram.h"

namespace {

namespace fs = std::filesystem;
using testsupport::CountPixels;
using testsupport::Png;

class WindowedPlaythrough : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!testsupport::XServerAvailable()) return;
        dir_ = fs::temp_directory_path() / ("huntdown-e2e-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Two games side by side, seeded so that the enemies go where they went when the checks were written.
        testsupport::RunSideBySide(HUNTDOWN_EXE, dir_, runs_);
    }
    static void TearDownTestSuite() {
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    void SetUp() override {
        if (dir_.empty()) GTEST_SKIP() << "no X server can be started here (xvfb-run failed)";
        ASSERT_EQ(runs_[0].exitCode, 0) << "the playthrough failed in the window";
        ASSERT_EQ(runs_[1].exitCode, 0) << "the mission with enemies in view failed in the window";
    }
    static Png Shot(const std::string& name) { return testsupport::ReadShot(dir_, name); }

    static inline fs::path dir_;
    static inline std::vector<testsupport::WindowedRun> runs_ = {{PLAYTHROUGH, 1}, {ENEMIES_IN_VIEW, 2}};
};

bool Bright(const unsigned char* p) {
    return p[0] > 200 && p[1] > 200 && p[2] > 200;
}
bool Green(const unsigned char* p) {
    return p[1] > 130 && p[0] < 90 && p[2] < 90;
}
bool Red(const unsigned char* p) {
    return p[0] > 160 && p[1] < 70 && p[2] < 70;
}
bool Orange(const unsigned char* p) {
    return p[0] > 130 && p[1] > 80 && p[1] < 150 && p[2] < 60;
}
bool Yellow(const unsigned char* p) {
    return p[0] > 190 && p[1] > 150 && p[2] < 90;
}

TEST_F(WindowedPlaythrough, MenuShowsTitlePlayButtonAndCoins) {
    const Png png = Shot("menu");
    ASSERT_FALSE(png.rgba.empty());
    EXPECT_GT(CountPixels(png, 450, 280, 380, 100, Green), 30000) << "the green PLAY button";
    EXPECT_GT(CountPixels(png, 360, 100, 560, 80, Bright), 3000) << "the bright title, faded in";
    EXPECT_GT(CountPixels(png, 1038, 30, 36, 36, Orange), 800) << "the coin icon of the coin bar";
    EXPECT_GT(CountPixels(png, 1080, 30, 80, 36, [](auto* p) { return p[0] > 120; }), 100) << "the balance";
    EXPECT_GT(CountPixels(png, 1060, 620, 180, 60, Red), 8000) << "the red EXIT button";
}

TEST_F(WindowedPlaythrough, LevelScreenShowsTheMapTabsAndFifteenLevels) {
    const Png png = Shot("levels");
    ASSERT_FALSE(png.rgba.empty());
    auto orange = [](const unsigned char* p) { return p[0] > 180 && p[1] > 110 && p[1] < 190 && p[2] < 110; };
    EXPECT_GT(CountPixels(png, 37, 100, 190, 80, orange), 10000) << "the current map's tab, highlighted";
    for (int tab = 1; tab < 6; ++tab)
        EXPECT_GT(CountPixels(png, 37 + 203 * tab, 100, 190, 80, orange), 100)
            << "the lock notice of tab " << tab;
    auto slate = [](const unsigned char* p) { return p[2] - p[0] > 18 && p[2] > 90; };
    auto green = [](const unsigned char* p) { return p[1] > p[0] + 40 && p[1] > p[2] + 40; };
    for (int level = 1; level <= 15; ++level) {
        const int x = 217 + 174 * ((level - 1) % 5), y = 210 + 134 * ((level - 1) / 5);
        EXPECT_GT(CountPixels(png, x, y, 150, 110, level == 1 ? +green : +slate), 14000)
            << "the button of level " << level;
        EXPECT_GT(CountPixels(png, x, y, 150, 110, Bright), 200) << "the number of level " << level;
    }
}

TEST_F(WindowedPlaythrough, BriefingShowsTheTypedObjectiveAndStart) {
    const Png png = Shot("briefing");
    ASSERT_FALSE(png.rgba.empty());
    EXPECT_GT(CountPixels(png, 350, 85, 580, 50, Bright), 3000) << "the title";
    EXPECT_GT(CountPixels(png, 330, 345, 620, 32, [](auto* p) { return p[0] > 170; }), 1500)
        << "the objective text";
    EXPECT_GT(CountPixels(png, 570, 262, 140, 24, Orange), 150) << "the objective's orange label";
    EXPECT_GT(CountPixels(png, 470, 540, 340, 90, Green), 20000) << "the green START button";
    EXPECT_EQ(CountPixels(png, 240, 150, 800, 8, Orange), 0) << "no ad card over the briefing";
}

TEST_F(WindowedPlaythrough, MissionShowsTheWorldHudCrosshairMiniMapAndRadar) {
    const Png png = Shot("mission");
    ASSERT_FALSE(png.rgba.empty());
    EXPECT_EQ(CountPixels(png, 637, 357, 6, 6, Bright), 36) << "the crosshair in the middle";
    EXPECT_GT(CountPixels(png, 560, 25, 160, 45, Bright), 300) << "the mission timer";
    EXPECT_GT(CountPixels(png, 30, 100, 290, 18, Red), 4000) << "the health bar";
    EXPECT_GT(CountPixels(png, 30, 30, 60, 36, Yellow), 60) << "the kills label";
    EXPECT_GT(CountPixels(png, 1072, 512, 160, 160, Red), 15000) << "the FIRE button";
    // The 3D view: sky above the horizon, and walls and floor of more than one colour below it.
    EXPECT_GT(CountPixels(png, 400, 150, 400, 100, [](auto* p) { return p[2] > p[0] && p[2] > 120; }), 20000)
        << "the sky";
    std::set<unsigned> colours;
    for (int y = 260; y < 460; y += 4)
        for (int x = 300; x < 840; x += 4) {
            const unsigned char* p = png.at(x, y);
            colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
        }
    EXPECT_GT(colours.size(), 6u) << "the map's walls and floor";

    // The mini-map at the left: its pale rim and the heading arrow in its middle.
    EXPECT_GT(CountPixels(png, 24, 272, 160, 160,
                          [](auto* p) { return p[1] > 200 && p[0] > 150 && p[0] < p[1] && p[2] < p[1]; }),
              800)
        << "the mini-map's rim";
    EXPECT_GT(CountPixels(png, 94, 342, 20, 20,
                          [](auto* p) { return p[0] > 220 && p[1] > 200 && p[2] > 90 && p[2] < 200; }),
              40)
        << "the mini-map's heading arrow";
    // The radar view in the top bar: its green disc, the player's bright mark in the middle and the
    // enemy's red mark, near or on the rim.
    EXPECT_GT(
        CountPixels(png, 768, 16, 160, 160, [](auto* p) { return p[1] > p[0] + 20 && p[1] > p[2] + 10; }),
        12000)
        << "the radar's disc";
    EXPECT_GT(CountPixels(png, 840, 86, 16, 20, [](auto* p) { return p[1] > 200 && p[0] < 170; }), 10)
        << "the player's mark on the radar";
    EXPECT_GT(
        CountPixels(png, 768, 16, 160, 160, [](auto* p) { return p[0] > 180 && p[1] < 140 && p[2] < 130; }),
        15)
        << "the enemy's mark on the radar";
}

TEST_F(WindowedPlaythrough, EnemiesInViewTurnTheCrosshairRed) {
    const Png png = Shot("enemies");
    ASSERT_FALSE(png.rgba.empty());
    EXPECT_EQ(CountPixels(png, 637, 357, 6, 6, Red), 36)
        << "the crosshair, red over the enemy the player faces";
    EXPECT_GT(CountPixels(png, 30, 100, 290, 18, Red), 1000) << "the health bar";
}

}  // namespace
