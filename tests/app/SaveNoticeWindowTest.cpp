// The game in a real window under Xvfb, on a data dir it cannot save in and on one it can: the
// notice shows low in the middle of the screen in the first case only.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/WindowedProgram.h"

namespace {

namespace fs = std::filesystem;
using testsupport::CountPixels;
using testsupport::Png;

bool Amber(const unsigned char* p) {
    return p[0] > 200 && p[1] > 150 && p[1] < 225 && p[2] < 110;
}

// A screenshot of the splash at 640 x 360 (half the reference canvas) a few frames in.
Png Shoot(const fs::path& dir, const fs::path& dataDir) {
    const fs::path scenario = dir / "shot.scn", shot = dir / "shot.png";
    std::ofstream(scenario) << "frames 20\nscreenshot " << shot.string() << "\n";
    const int code = testsupport::RunProgram({"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", HUNTDOWN_EXE,
                                              "--width", "640", "--height", "360", "--exec",
                                              scenario.string(), "--data-dir", dataDir.string()});
    EXPECT_EQ(code, 0);
    Png png = testsupport::ReadPng(shot.string());
    fs::remove(shot);
    return png;
}

TEST(SaveNoticeWindow, ShowsOnlyWhenProgressIsNotSaved) {
    if (!testsupport::XServerAvailable()) GTEST_SKIP() << "no X server can be started here (xvfb-run failed)";
    const fs::path dir = fs::temp_directory_path() / ("huntdown-notice-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "a file") << "not a folder";

    const Png unsaved = Shoot(dir, dir / "a file" / "data");
    ASSERT_EQ(unsaved.width, 640);
    // The amber edge of the panel (canvas x 290 to 296, y 510 to 596) and its amber headline.
    EXPECT_GT(CountPixels(unsaved, 145, 256, 3, 42, Amber), 100);
    EXPECT_GT(CountPixels(unsaved, 155, 258, 180, 16, Amber), 150);

    const Png saving = Shoot(dir, dir / "data");
    ASSERT_EQ(saving.width, 640);
    EXPECT_EQ(CountPixels(saving, 145, 255, 350, 44, Amber), 0);
    fs::remove_all(dir);
}

}  // namespace
