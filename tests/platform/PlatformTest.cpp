#include <gtest/gtest.h>

#include "engine/core/Engine.h"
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

// SDL's virtual joystick is seen as a game controller: what the console drives arrives through the
// window's event loop as a real pad's buttons and sticks do (in a program of its own: the GL driver's
// allocations outlive it, and leak checks are for our own code).
TEST(VirtualGamepad, DrivesTheInputThroughSdlsControllerEvents) {
    const int code = testsupport::RunProgram({VIRTUAL_GAMEPAD_PROBE});
    if (code == 2) GTEST_SKIP() << "no window can be opened here";
    EXPECT_EQ(code, 0);
}

}  // namespace
