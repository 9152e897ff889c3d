#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/OpenLink.h"
#include "engine/platform/WindowOptions.h"
#include "engine/platform/WindowedRuntime.h"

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

// SDL's virtual joystick is seen as a game controller: what the console drives arrives through the
// window's event loop as a real pad's buttons and sticks do.
TEST(VirtualGamepad, DrivesTheInputThroughSdlsControllerEvents) {
    engine::Engine engine;
    engine::WindowOptions options;
    options.vsync = false;
    const auto parts = engine::CreateWindowedRuntime(engine, options);
    if (!parts.platform) GTEST_SKIP() << "no window can be opened here";
    auto& input = engine.Get<engine::Input>();
    auto& pad = input.virtualGamepad();
    pad.SetButton(engine::GamepadButton::A, true);
    pad.SetAxis(engine::GamepadAxis::LeftY, -1.0f);
    engine.RunFrame(engine::kFixedFrameSeconds);
    EXPECT_TRUE(input.GetButtonDown(engine::GamepadButton::A));
    EXPECT_NEAR(input.GetAxis(engine::GamepadAxis::LeftY), -1.0f, 1e-3f);
    EXPECT_EQ(input.device(), engine::InputDevice::Gamepad);
    pad.SetButton(engine::GamepadButton::A, false);
    pad.SetAxis(engine::GamepadAxis::TriggerRight, 1.0f);
    engine.RunFrame(engine::kFixedFrameSeconds);
    EXPECT_FALSE(input.GetButton(engine::GamepadButton::A));
    EXPECT_NEAR(input.GetAxis(engine::GamepadAxis::TriggerRight), 1.0f, 1e-3f);
}

}  // namespace
