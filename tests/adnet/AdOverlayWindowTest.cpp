#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/WindowedProgram.h"

namespace {

using testsupport::CountPixels;
using testsupport::Png;
using testsupport::ReadPng;
using testsupport::RunProgram;

bool Bright(const unsigned char* p) {
    return p[0] > 200 && p[1] > 200 && p[2] > 200;
}
bool Orange(const unsigned char* p) {
    return p[0] > 200 && p[1] > 110 && p[1] < 180 && p[2] < 70;
}

TEST(AdOverlayWindow, CardDimsTheGameAndShowsItsTextsAndADisabledClose) {
    if (!testsupport::XServerAvailable()) GTEST_SKIP() << "no X server can be started here (xvfb-run failed)";
    const std::string shot =
        (std::filesystem::temp_directory_path() / ("huntdown-adshot-" + std::to_string(getpid()) + ".png"))
            .string();
    ASSERT_EQ(RunProgram({"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", AD_OVERLAY_SCENE, "--width",
                          "1280", "--height", "720", "--screenshot", shot}),
              0);
    const Png png = ReadPng(shot);
    std::filesystem::remove(shot);
    ASSERT_EQ(png.width, 1280);
    ASSERT_EQ(png.height, 720);

    // The white game is dimmed everywhere outside the card, and nothing of it shows bright.
    const unsigned char* dimmed = png.at(100, 400);
    EXPECT_LT(dimmed[0], 100);
    EXPECT_GT(dimmed[0], 40);
    EXPECT_EQ(CountPixels(png, 0, 0, 230, 720, Bright), 0);
    // The banner strip is under the dim too: its orange border shows darkened.
    const unsigned char* border = png.at(407, 700);
    EXPECT_GT(border[0], border[1]);
    EXPECT_GT(border[1], border[2]);
    EXPECT_LT(border[0], 120);

    // The card: its orange top strip, the white title and a dark body.
    EXPECT_GT(CountPixels(png, 240, 150, 800, 8, Orange), 5000);
    EXPECT_GT(CountPixels(png, 280, 220, 720, 70, Bright), 400);
    const unsigned char* card = png.at(260, 540);
    EXPECT_LT(card[0], 60);
    EXPECT_GT(card[2], card[0]);
    // The countdown in orange near the card's foot.
    EXPECT_GT(CountPixels(png, 280, 490, 720, 50, Orange), 100);

    // The close button is greyed out: no bright pixel in it yet.
    EXPECT_EQ(CountPixels(png, 1184, 24, 72, 72, Bright), 0);
    const unsigned char* close = png.at(1190, 30);
    EXPECT_GT(close[0], 60);
    EXPECT_LT(close[0], 120);
}

}  // namespace
