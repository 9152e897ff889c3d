#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/HeadlessGamepad.h"
#include "engine/platform/OpenLink.h"
#include "engine/platform/WindowOptions.h"
#include "tests/support/WindowedProgram.h"

namespace {

TEST(OpenLink, OnlyWebLinksOpen) {
    struct Case {
        const char* url;
        bool opens;
    };
    for (auto [url, opens] : {Case{"https://example.org/page?a=1&b=2", true},
                              {"http://example.org", true},
                              {"https://", false},
                              {"file:///etc/passwd", false},
                              {"javascript:alert(1)", false},
                              {"HTTPS://example.org", false},
                              {"https://ex\nample.org", false},
                              {"", false},
                              {"--help", false},
                              {"market://details?id=x", false}})
        EXPECT_EQ(engine::IsOpenableLink(url), opens) << url;
}

TEST(OpenLink, RefusedLinkLogsAndOpensNothing) {
    engine::Engine engine;
    EXPECT_FALSE(engine::OpenLink("file:///etc/passwd", engine.log));
    EXPECT_TRUE(engine.log.Contains("Not opening link (only http and https links open): file:///etc/passwd"));
}

TEST(WindowOptions, ReadsSizeAndFullscreenAndRejectsBadSizes) {
    engine::Engine engine;
    auto o = engine::ParseWindowOptions(
        {"--exec", "x.txt", "--width", "800", "--fullscreen", "--height", "600"}, engine.log);
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_TRUE(o.fullscreen);

    auto bad = engine::ParseWindowOptions({"--width", "12abc", "--height"}, engine.log);
    EXPECT_EQ(bad.width, 1280);
    EXPECT_EQ(bad.height, 720);
    EXPECT_FALSE(bad.fullscreen);
    EXPECT_TRUE(engine.log.Contains("--width needs a size from 64 to 16384; keeping 1280"));
    EXPECT_TRUE(engine.log.Contains("--height needs a size from 64 to 16384; keeping 720"));
}

}  // namespace

namespace {

// Without a window the console's pad is SDL's virtual joystick too: its presses, sticks and triggers
// come back through SDL's game controller events, at once, for the next frame.
TEST(HeadlessGamepad, ChangesComeBackThroughSdlsControllerEvents) {
    using engine::GamepadAxis;
    using engine::GamepadButton;
    engine::Engine engine;
    auto& input = engine.Add(std::make_unique<engine::Input>());
    input.UseVirtualGamepad(engine::MakeHeadlessGamepad(input, engine.log));
    auto& pad = input.virtualGamepad();
    pad.SetButton(GamepadButton::DpadLeft, true);
    pad.SetAxis(GamepadAxis::LeftY, -1.0f);
    pad.SetAxis(GamepadAxis::TriggerRight, 1.0f);
    engine.RunFrame(engine::kFixedFrameSeconds);
    EXPECT_TRUE(input.GetButtonDown(GamepadButton::DpadLeft));
    EXPECT_NEAR(input.GetAxis(GamepadAxis::LeftY), -1.0f, 1e-3f);
    EXPECT_NEAR(input.GetAxis(GamepadAxis::TriggerRight), 1.0f, 1e-3f);
    EXPECT_EQ(input.device(), engine::InputDevice::Gamepad);
    pad.SetButton(GamepadButton::DpadLeft, false);
    pad.SetAxis(GamepadAxis::TriggerRight, 0.0f);
    engine.RunFrame(engine::kFixedFrameSeconds);
    EXPECT_FALSE(input.GetButton(GamepadButton::DpadLeft));
    EXPECT_EQ(input.GetAxis(GamepadAxis::TriggerRight), 0.0f) << "a trigger let go rests at its bottom";
    EXPECT_TRUE(engine.log.Lines().empty()) << "SDL's controllers were there: " << engine.log.Lines().front();
}

// SDL's virtual joystick is seen as a game controller: what the console drives arrives through the
// window's event loop as a real pad's buttons and sticks do (in a program of its own: the GL driver's
// allocations outlive it, and leak checks are for our own code).
TEST(VirtualGamepad, DrivesTheInputThroughSdlsControllerEvents) {
    const int code = testsupport::RunProgram({VIRTUAL_GAMEPAD_PROBE});
    if (code == 2) GTEST_SKIP() << "no window can be opened here";
    EXPECT_EQ(code, 0);
}

}  // namespace
