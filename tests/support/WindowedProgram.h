#pragma once
#include <filesystem>
#include <string>
#include <vector>

// Helpers for tests that run a real windowed program under Xvfb and check its screenshot.
namespace testsupport {

// Runs a program with the test's environment minus the headless video driver; returns its exit code
// (-1 when it could not run or did not exit normally).
int RunProgram(std::vector<std::string> args);

// True when xvfb-run can start an X server here.
bool XServerAvailable();

// Runs a scenario file with `program` (the game or a test build of it) in a 1280 x 720 window under
// Xvfb, every "# shot: NAME" line of it turned into a screenshot `dir`/NAME.png; seeded, so that the
// enemies go where they went when the checks were written. The program's exit code.
int RunScenarioInWindow(const std::string& program, const std::filesystem::path& scenario,
                        const std::filesystem::path& dir, const std::filesystem::path& dataDir, int seed);

// One scenario of a windowed suite: which file, seeded how, and its exit code once run.
struct WindowedRun {
    std::filesystem::path scenario;
    int seed = 1;
    int exitCode = -1;
};
// Runs the scenarios side by side, each in a window and on a data dir of its own under `dir`, where their
// screenshots go too.
void RunSideBySide(const std::string& program, const std::filesystem::path& dir,
                   std::vector<WindowedRun>& runs);
// A windowed suite's set-up: a fresh scratch dir named after `suite` and this process, in which the
// scenarios run side by side. Empty, running nothing, when no X server can be started here.
std::filesystem::path PlayInWindows(const std::string& suite, const std::string& program,
                                    std::vector<WindowedRun>& runs);

// A copy of the scenario in `dir` with each "# shot: NAME" line turned into a screenshot `dir`/NAME.png.
std::filesystem::path WithScreenshots(const std::filesystem::path& scenario,
                                      const std::filesystem::path& dir);

struct Png {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    const unsigned char* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Reads a PNG as RGBA; an empty image when it can't be read.
Png ReadPng(const std::string& path);
// The screenshot NAME of a windowed run in `dir`; an empty image unless it is the full 1280 x 720 window.
Png ReadShot(const std::filesystem::path& dir, const std::string& name);

// How many pixels of the rectangle satisfy `pred`, which receives a pointer to the pixel's RGBA bytes.
template <typename Pred>
int CountPixels(const Png& png, int x, int y, int w, int h, Pred pred) {
    int n = 0;
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px)
            if (pred(png.at(px, py))) ++n;
    return n;
}

}  // namespace testsupport
