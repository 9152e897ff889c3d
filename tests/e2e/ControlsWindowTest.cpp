// The controls in a real window under Xvfb: the gamepad playthrough with SDL's virtual joystick, a
// mission used with the mouse only and then touched with a finger at 800 x 600 and at 2560 x 1080, and a
// real click of the X pointer (xdotool) in the view, which takes the mouse and fires nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <future>
#include <span>
#include <string>

#include "tests/support/WindowedProgram.h"

namespace {

namespace fs = std::filesystem;
using testsupport::CountPixels;
using testsupport::Png;

std::string Screen(int w, int h) {
    return "-screen 0 " + std::to_string(w) + "x" + std::to_string(h) + "x24";
}

int RunInWindow(const fs::path& scenario, const fs::path& dir, int w, int h, const std::string& name) {
    const fs::path shots = dir / name;
    fs::create_directories(shots / "data");
    return testsupport::RunProgram({"xvfb-run", "-a", "-s", Screen(w, h), HUNTDOWN_EXE, "--width",
                                    std::to_string(w), "--height", std::to_string(h), "--exec",
                                    testsupport::WithScreenshots(scenario, shots).string(), "--data-dir",
                                    (shots / "data").string()});
}

// The game on an X server with the pointer moved and clicked by xdotool once the scenario is ready.
int RunWithRealClick(const fs::path& dir) {
    const fs::path shots = dir / "click";
    fs::create_directories(shots / "data");
    return testsupport::RunProgram({"xvfb-run", "-a", "-s", Screen(1280, 720), CLICK_IN_VIEW,
                                    (shots / "ready.png").string(), HUNTDOWN_EXE, "--exec",
                                    testsupport::WithScreenshots(MOUSE_CAPTURE, shots).string(), "--data-dir",
                                    (shots / "data").string()});
}

class ControlsInAWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!testsupport::XServerAvailable()) return;
        dir_ = fs::temp_directory_path() / ("huntdown-controls-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        auto gamepad = std::async(
            std::launch::async, [] { return RunInWindow(GAMEPAD_PLAYTHROUGH, dir_, 1280, 720, "gamepad"); });
        auto narrow = std::async(std::launch::async,
                                 [] { return RunInWindow(TOUCH_AND_MOUSE, dir_, 800, 600, "narrow"); });
        auto wide = std::async(std::launch::async,
                               [] { return RunInWindow(TOUCH_AND_MOUSE, dir_, 2560, 1080, "wide"); });
        clickCode_ = RunWithRealClick(dir_);
        gamepadCode_ = gamepad.get();
        narrowCode_ = narrow.get();
        wideCode_ = wide.get();
    }
    static void TearDownTestSuite() {
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    void SetUp() override {
        if (dir_.empty()) GTEST_SKIP() << "no X server can be started here (xvfb-run failed)";
    }
    static Png Shot(const std::string& run, const std::string& name, int w, int h) {
        Png png = testsupport::ReadPng((dir_ / run / (name + ".png")).string());
        EXPECT_EQ(png.width, w);
        EXPECT_EQ(png.height, h);
        return png;
    }

    static inline fs::path dir_;
    static inline int gamepadCode_ = -1, narrowCode_ = -1, wideCode_ = -1, clickCode_ = -1;
};

bool Red(const unsigned char* p) {
    return p[0] > 160 && p[1] < 70 && p[2] < 70;
}
// The mini-map's pale rim.
bool Rim(const unsigned char* p) {
    return p[1] > 200 && p[0] > 150 && p[0] < p[1] && p[2] < p[1];
}
// The pause button's slate grey.
bool Slate(const unsigned char* p) {
    return std::abs(p[0] - 82) < 14 && std::abs(p[1] - 89) < 14 && std::abs(p[2] - 97) < 14;
}
// The radar's green disc.
bool Disc(const unsigned char* p) {
    return p[1] > p[0] + 20 && p[1] > p[2] + 10;
}

TEST_F(ControlsInAWindow, AGamepadAlonePlaysFromTheMenuToAWonMissionThroughSdlsVirtualJoystick) {
    EXPECT_EQ(gamepadCode_, 0);
}

TEST_F(ControlsInAWindow, WithTheMouseOnlyNoTouchControlIsDrawnAndOneFingerBringsThemBack) {
    ASSERT_EQ(narrowCode_, 0) << "the scenario failed in the 800 x 600 window";
    // 800 x 600: the canvas is 1280 x 960 at 0.625 pixels a unit. FIRE stands 48 units in from the
    // right edge and 76 up from the bottom, 160 units square.
    const Png mouse = Shot("narrow", "mouse_only", 800, 600), touched = Shot("narrow", "touched", 800, 600);
    ASSERT_FALSE(mouse.rgba.empty());
    ASSERT_FALSE(touched.rgba.empty());
    EXPECT_EQ(CountPixels(mouse, 670, 453, 100, 99, Red), 0) << "no FIRE button with the mouse";
    EXPECT_GT(CountPixels(touched, 670, 453, 100, 99, Red), 7000) << "the FIRE button after a touch";
}

TEST_F(ControlsInAWindow, TheHudKeepsInsideTheWindowAt800x600And2560x1080) {
    ASSERT_EQ(narrowCode_, 0);
    ASSERT_EQ(wideCode_, 0) << "the scenario failed in the 2560 x 1080 window";
    struct Place {
        const char* what;
        int x, y, w, h;
        bool (*pred)(const unsigned char*);
        int atLeast;
    };
    // 800 x 600 (0.625 a unit; the canvas 1280 x 960) and 2560 x 1080 (1.5 a unit; 1706.7 x 720).
    const Place narrow[] = {{"the pause button, top right", 716, 10, 69, 40, Slate, 1500},
                            {"the mini-map's rim, left under the displays", 15, 170, 100, 100, Rim, 300},
                            {"the radar's disc, right of the timer", 480, 10, 100, 100, Disc, 4000},
                            {"FIRE, bottom right", 670, 453, 100, 99, Red, 7000}};
    const Place wide[] = {{"the pause button, top right", 2359, 24, 165, 96, Slate, 9000},
                          {"the mini-map's rim, left under the displays", 36, 408, 240, 240, Rim, 700},
                          {"the radar's disc, right of the timer", 1472, 24, 240, 240, Disc, 25000},
                          {"FIRE, bottom right", 2248, 726, 240, 240, Red, 40000}};
    const auto check = [](const Png& png, std::span<const Place> places, const char* size) {
        for (const Place& p : places)
            EXPECT_GE(CountPixels(png, p.x, p.y, p.w, p.h, p.pred), p.atLeast) << p.what << " at " << size;
    };
    const Png small = Shot("narrow", "touched", 800, 600), big = Shot("wide", "touched", 2560, 1080);
    ASSERT_FALSE(small.rgba.empty());
    ASSERT_FALSE(big.rgba.empty());
    check(small, narrow, "800 x 600");
    check(big, wide, "2560 x 1080");
    // The move stick, bottom left, and the mini-map above it do not meet: no rim in the stick's square.
    EXPECT_EQ(CountPixels(small, 44, 431, 125, 125, Rim), 0);
    EXPECT_EQ(CountPixels(big, 105, 675, 300, 300, Rim), 0);
}

TEST_F(ControlsInAWindow, ARealClickInTheViewTakesTheMouseAndFiresNoRound) {
    // The scenario checks the mouse is taken and the magazine is as full as before the click.
    EXPECT_EQ(clickCode_, 0);
    const Png png = Shot("click", "captured", 1280, 720);
    ASSERT_FALSE(png.rgba.empty());
    EXPECT_EQ(
        CountPixels(png, 380, 526, 520, 44, [](auto* p) { return p[0] > 230 && p[1] > 230 && p[2] > 230; }),
        0)
        << "the hint is gone once the mouse is taken";
}

}  // namespace
