#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/WindowedProgram.h"

namespace {

using testsupport::Png;
using testsupport::ReadPng;
using testsupport::RunProgram;

// Counts pixels in a region (reference-canvas units scaled to the image) that pass a test.
template <typename Pred>
int Count(const Png& png, float x, float y, float w, float h, Pred pred) {
    const float s = static_cast<float>(png.width) / 1280.0f;
    int n = 0;
    for (int py = static_cast<int>(y * s); py < static_cast<int>((y + h) * s); ++py)
        for (int px = static_cast<int>(x * s); px < static_cast<int>((x + w) * s); ++px)
            if (pred(png.at(px, py))) ++n;
    return n;
}

bool Red(const unsigned char* p) {
    return p[0] > 120 && p[1] < 80 && p[2] < 80;
}
bool White(const unsigned char* p) {
    return p[0] > 200 && p[1] > 200 && p[2] > 200;
}
bool Yellow(const unsigned char* p) {
    return p[0] > 200 && p[1] > 200 && p[2] < 80;
}
bool Green(const unsigned char* p) {
    return p[1] > 200 && p[0] < 80 && p[2] < 120;
}

std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("huntdown-" + name + "-" + std::to_string(getpid())))
        .string();
}

// A test scene's screenshot at 640 x 360, with the extra arguments given.
Png ShootScene(const std::string& scene, std::vector<std::string> extra = {}) {
    const std::string shot = TempPath("shot.png");
    std::vector<std::string> args = {"xvfb-run",
                                     "-a",
                                     "-s",
                                     "-screen 0 1280x1024x24",
                                     RENDER_TEST_SCENE,
                                     "--scene",
                                     scene,
                                     "--width",
                                     "640",
                                     "--height",
                                     "360",
                                     "--frames",
                                     "3",
                                     "--screenshot",
                                     shot};
    args.insert(args.end(), extra.begin(), extra.end());
    Png png;
    if (RunProgram(args) == 0) png = ReadPng(shot);
    std::filesystem::remove(shot);
    return png;
}

void ExpectTheLitBoxScene(const Png& png) {
    ASSERT_EQ(png.width, 640);
    ASSERT_EQ(png.height, 360);

    // The box fills the middle of the view and is lit: its faces are red but not all the same shade.
    EXPECT_TRUE(Red(png.at(320, 180)));
    EXPECT_GT(Count(png, 560, 280, 160, 160, Red), 20000 / 4);
    EXPECT_FALSE(Red(png.at(10, 180))) << "the sky shows beside the box";

    // The caption's white glyphs on the dark panel.
    EXPECT_GT(Count(png, 20, 20, 420, 90, White), 300);
    // The bar is filled halfway from the left.
    EXPECT_GT(Count(png, 30, 610, 180, 60, Green), 1500);
    EXPECT_EQ(Count(png, 230, 610, 180, 60, Green), 0);
    // The dial is filled 3/8 of a turn clockwise from the bottom: the lower left quarter, nothing on the
    // right.
    EXPECT_GT(Count(png, 1085, 605, 70, 70, Green), 1000);
    EXPECT_EQ(Count(png, 1165, 605, 70, 70, Green), 0);
    EXPECT_EQ(Count(png, 1165, 525, 70, 70, Green), 0);

    // The "Radar" plate shows in the radar camera's corner and nowhere in the main view.
    EXPECT_GT(Count(png, 960, 36, 281, 252, Yellow), 3000);
    EXPECT_EQ(Count(png, 0, 300, 1280, 420, Yellow), 0);
    EXPECT_EQ(Count(png, 0, 0, 940, 720, Yellow), 0);
}

int Luma(const unsigned char* p) {
    return (p[0] * 3 + p[1] * 6 + p[2]) / 10;
}

// The mean brightness of a rectangle of window pixels.
double MeanLuma(const Png& png, int x, int y, int w, int h) {
    double sum = 0;
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px) sum += Luma(png.at(px, py));
    return sum / (w * h);
}

// The share of horizontally neighbouring window pixels in a rectangle that differ a little: the grain
// of a texture, not the edges between surfaces.
double Grain(const Png& png, int x, int y, int w, int h) {
    int grainy = 0;
    for (int py = y; py < y + h; ++py)
        for (int px = x; px + 1 < x + w; ++px) {
            const int d = std::abs(Luma(png.at(px, py)) - Luma(png.at(px + 1, py)));
            if (d >= 2 && d <= 40) ++grainy;
        }
    return static_cast<double>(grainy) / ((w - 1) * h);
}

TEST(WindowedRun, ScreenshotShowsTheLitBoxTheTextTheFilledImagesAndTheRadarView) {
    if (!testsupport::XServerAvailable()) GTEST_SKIP() << "no X server can be started here (xvfb-run failed)";
    ExpectTheLitBoxScene(ShootScene("box"));
}

// The first run compiles the shaders and keeps them, the next loads them; a cache the driver refuses
// is compiled again and replaced.
TEST(WindowedRun, ShadersFromTheProgramCacheDrawTheSamePicture) {
    if (!testsupport::XServerAvailable()) GTEST_SKIP() << "no X server can be started here (xvfb-run failed)";
    const std::string cache = TempPath("shaders.cache");
    std::filesystem::remove(cache);
    ExpectTheLitBoxScene(ShootScene("box", {"--program-cache", cache}));
    ASSERT_TRUE(std::filesystem::exists(cache));
    const auto written = std::filesystem::last_write_time(cache);
    std::ifstream in(cache, std::ios::binary);
    const std::string stored((std::istreambuf_iterator<char>(in)), {});
    in.close();
    ExpectTheLitBoxScene(ShootScene("box", {"--program-cache", cache}));
    EXPECT_EQ(std::filesystem::last_write_time(cache), written) << "a usable cache is not written again";

    std::string broken = stored;
    broken.back() = static_cast<char>(~broken.back());
    std::ofstream(cache, std::ios::binary | std::ios::trunc) << broken;
    ExpectTheLitBoxScene(ShootScene("box", {"--program-cache", cache}));
    std::ifstream again(cache, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), stored);
    std::filesystem::remove(cache);
}

// The feature scene (TestScenes.h), in window pixels of the 640 x 360 shot.
TEST(WindowedRun, TheWorldIsTexturedAndLitUnderASkyWithEffectsAViewModelAndACameraPicture) {
    if (!testsupport::XServerAvailable()) GTEST_SKIP() << "no X server can be started here (xvfb-run failed)";
    const Png png = ShootScene("features");
    ASSERT_EQ(png.width, 640);
    ASSERT_EQ(png.height, 360);

    EXPECT_GT(Grain(png, 40, 300, 560, 50), 0.3) << "the ground's texture";
    EXPECT_GT(Luma(png.at(150, 210)), Luma(png.at(200, 210)) + 60)
        << "the block's sunlit side, then its shade";
    std::set<int> skyColours;
    for (int y = 0; y < 60; y += 2)
        for (int x = 0; x < 540; x += 2) {
            const unsigned char* p = png.at(x, y);
            skyColours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
        }
    EXPECT_GT(skyColours.size(), 40u) << "the sky's gradient and clouds";
    EXPECT_GT(CountPixels(png, 0, 0, 540, 60, White), 200) << "the clouds";

    EXPECT_GT(Luma(png.at(300, 125)), Luma(png.at(250, 125)) + 40) << "the additive glow brightens the wall";
    EXPECT_LT(Luma(png.at(373, 126)), 40) << "the decal on the wall";
    EXPECT_GT(MeanLuma(png, 420, 170, 40, 30), MeanLuma(png, 110, 170, 40, 30) + 40)
        << "the lamp on the wall";
    EXPECT_LT(MeanLuma(png, 225, 272, 30, 12), 0.6 * MeanLuma(png, 385, 272, 30, 12)) << "the blob shadow";
    const unsigned char* weapon = png.at(360, 180);
    EXPECT_TRUE(weapon[2] > 200 && weapon[0] < 60 && weapon[1] < 100)
        << "the view model, over the wall it is in";

    const auto magenta = [](const unsigned char* p) { return p[0] > 200 && p[1] < 80 && p[2] > 200; };
    const auto yellow = [](const unsigned char* p) { return p[0] > 200 && p[1] > 200 && p[2] < 80; };
    EXPECT_TRUE(magenta(png.at(590, 50))) << "the camera's picture in the image";
    EXPECT_TRUE(yellow(png.at(590, 25))) << "the right way up";
    EXPECT_FALSE(magenta(png.at(560, 80)) || yellow(png.at(560, 80))) << "the sky through its clear corners";
}

// The browser build compiles the same shaders as GLSL ES 3.00: every program and variant builds so.
TEST(WindowedRun, EveryProgramBuildsAsOpenGlEs3) {
    if (!testsupport::XServerAvailable()) GTEST_SKIP() << "no X server can be started here (xvfb-run failed)";
    const int code = RunProgram({"xvfb-run", "-a", ES_SHADER_CHECK});
    if (code == 3) GTEST_SKIP() << "no OpenGL ES 3 context here";
    EXPECT_EQ(code, 0) << "a program does not build as GLSL ES 3.00 (the reason is in the output)";
}

}  // namespace
