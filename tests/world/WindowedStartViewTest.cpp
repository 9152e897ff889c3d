// The start view of level 1 of every map in a real window under Xvfb, read pixel by pixel: a textured,
// lit world under a sky that is more than one colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/WindowedProgram.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Png;

class WindowedStartView : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() { dir_ = testsupport::PlayInWindows("start-views", HUNTDOWN_EXE, runs_); }
    static void TearDownTestSuite() {
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    void SetUp() override {
        if (dir_.empty()) GTEST_SKIP() << "no X server can be started here (xvfb-run failed)";
        ASSERT_EQ(runs_[0].exitCode, 0) << "the maps failed in the window";
    }
    static Png Shot(const std::string& name) { return testsupport::ReadShot(dir_, name); }
    static inline fs::path dir_;
    static inline std::vector<testsupport::WindowedRun> runs_ = {{START_VIEWS, 1}};
};

int Luma(const unsigned char* p) {
    return (p[0] * 3 + p[1] * 6 + p[2]) / 10;
}

// The middle of the view, between the HUD's panels and the on-screen controls.
constexpr int kX = 300, kY = 260, kW = 420, kH = 200;

TEST_P(WindowedStartView, IsTexturedLitAndUnderAGradedSky) {
    const Png png = Shot(GetParam());
    ASSERT_FALSE(png.rgba.empty());
    // Texture grain: neighbouring pixels that differ by a little, not by a polygon's edge. A world of
    // flat colours scores under 0.01.
    int grainy = 0;
    for (int y = kY; y < kY + kH; ++y)
        for (int x = kX; x < kX + kW; ++x) {
            const int d = std::abs(Luma(png.at(x, y)) - Luma(png.at(x + 1, y)));
            if (d >= 2 && d <= 40) ++grainy;
        }
    EXPECT_GT(static_cast<double>(grainy) / (kW * kH), 0.08) << "the middle of the view is textured";
    // Light and shade: the brightest tenth of the middle stands well above its darkest tenth.
    std::vector<int> lumas;
    for (int y = kY; y < kY + kH; y += 2)
        for (int x = kX; x < kX + kW; x += 2) lumas.push_back(Luma(png.at(x, y)));
    std::sort(lumas.begin(), lumas.end());
    EXPECT_GT(lumas[lumas.size() * 9 / 10] - lumas[lumas.size() / 10], 60) << "sunlit and shaded surfaces";
    // The sky right of the radar: a gradient (and clouds, on most maps), not one colour.
    std::set<std::tuple<int, int, int>> sky;
    for (int y = 90; y < 180; ++y)
        for (int x = 940; x < 1140; ++x) {
            const unsigned char* p = png.at(x, y);
            sky.insert({p[0], p[1], p[2]});
        }
    EXPECT_GT(sky.size(), 12u) << "the sky is graded";
}

INSTANTIATE_TEST_SUITE_P(EveryMap, WindowedStartView,
                         ::testing::Values("industrial", "dust", "city", "desert", "snow", "aztec"));

}  // namespace
