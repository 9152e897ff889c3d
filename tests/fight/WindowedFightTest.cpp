// The fight in a real window under Xvfb: the test scenes' pictures, read pixel by pixel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/support/WindowedProgram.h"

namespace {

namespace fs = std::filesystem;
using testsupport::CountPixels;
using testsupport::Png;

class WindowedFight : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!testsupport::XServerAvailable()) return;
        dir_ = fs::temp_directory_path() / ("huntdown-fight-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        testsupport::RunSideBySide(FIGHT_RUNNER, dir_, runs_);
    }
    static void TearDownTestSuite() {
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    void SetUp() override {
        if (dir_.empty()) GTEST_SKIP() << "no X server can be started here (xvfb-run failed)";
        ASSERT_EQ(runs_[0].exitCode, 0) << "the range scenario failed in the window";
        ASSERT_EQ(runs_[1].exitCode, 0) << "the enemy scenario failed in the window";
    }
    static Png Shot(const std::string& name) { return testsupport::ReadShot(dir_, name); }
    static inline fs::path dir_;
    static inline std::vector<testsupport::WindowedRun> runs_ = {{RANGE_SCENARIO, 3}, {ENEMY_SCENARIO, 3}};
};

// The first-person gun is drawn in the lower right: count the pixels that differ between two pictures.
int Differing(const Png& a, const Png& b, int x, int y, int w, int h) {
    int n = 0;
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px) {
            const unsigned char *p = a.at(px, py), *q = b.at(px, py);
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60) ++n;
        }
    return n;
}

TEST_F(WindowedFight, EachStoreGunHasItsOwnModel) {
    const Png pistol = Shot("pistol"), smg = Shot("smg");
    ASSERT_FALSE(pistol.rgba.empty());
    ASSERT_FALSE(smg.rgba.empty());
    // Both guns are there, dark against the pale wall and floor...
    auto dark = [](const unsigned char* p) { return p[0] < 90 && p[1] < 90 && p[2] < 100; };
    EXPECT_GT(CountPixels(pistol, 700, 420, 580, 300, dark), 3000);
    EXPECT_GT(CountPixels(smg, 700, 420, 580, 300, dark), 3000);
    // ... and not the same.
    EXPECT_GT(Differing(pistol, smg, 700, 420, 580, 300), 4000);
}

TEST_F(WindowedFight, AShotFlashesAtTheMuzzleAndLeavesAHoleInTheWall) {
    const Png before = Shot("before"), flash = Shot("flash"), hole = Shot("hole");
    ASSERT_FALSE(before.rgba.empty());
    auto glow = [](const unsigned char* p) { return p[0] > 230 && p[1] > 170 && p[2] < 200; };
    EXPECT_GT(CountPixels(flash, 640, 300, 640, 420, glow),
              CountPixels(before, 640, 300, 640, 420, glow) + 150)
        << "the muzzle area is brighter in the frame after the shot";
    // The hole: pixels much darker than the pale blue wall round the crosshair (white, and left out).
    auto dark = [](const unsigned char* p) { return p[0] < 110 && p[2] < 170; };
    const int around =
        CountPixels(hole, 590, 310, 100, 100, dark) - CountPixels(hole, 634, 354, 12, 12, dark);
    EXPECT_EQ(CountPixels(before, 590, 310, 100, 100, dark), 0) << "a clean wall before the shot";
    EXPECT_GT(around, 25) << "a bullet hole where the shot hit";
}

// The enemy's pixels: neither the blue wall, the pale floor, nor the crosshair's white or red.
bool Soldier(const unsigned char* p) {
    const bool wall = p[2] > p[0] + 30;
    const bool floor = p[0] > 170 && p[1] > 170;
    const bool red = p[0] > 150 && p[1] < 90;
    return !wall && !floor && !red;
}

TEST_F(WindowedFight, AnEnemyInViewShowsItsLimbs) {
    const Png png = Shot("alive");
    ASSERT_FALSE(png.rgba.empty());
    int left = 1280, right = 0, top = 720, bottom = 0, count = 0;
    for (int y = 250; y < 620; ++y)
        for (int x = 380; x < 680; ++x)
            if (Soldier(png.at(x, y))) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
                ++count;
            }
    ASSERT_GT(count, 2000) << "the enemy is in view";
    const int width = right - left + 1, height = bottom - top + 1;
    EXPECT_GT(height, width * 3 / 2) << "taller than wide: " << width << " x " << height;
    EXPECT_LT(count, width * height * 7 / 10) << "not a box: limbs leave space between them";
    // Two legs: across the shins the soldier is two runs of pixels.
    const int shins = top + height * 82 / 100;
    int runs = 0;
    for (int x = left; x <= right; ++x)
        if (Soldier(png.at(x, shins)) && !Soldier(png.at(x - 1, shins))) ++runs;
    EXPECT_GE(runs, 2) << "two legs";
}

TEST_F(WindowedFight, AKilledEnemysBodyStaysDrawnAndLaterFades) {
    const Png fallen = Shot("fallen"), faded = Shot("faded");
    ASSERT_FALSE(fallen.rgba.empty());
    const int lying = CountPixels(fallen, 380, 250, 300, 370, Soldier);
    EXPECT_GT(lying, 800) << "one second after the kill the body lies there";
    EXPECT_LT(CountPixels(faded, 380, 250, 300, 370, Soldier), lying / 10) << "ten seconds on it has gone";
}

}  // namespace
