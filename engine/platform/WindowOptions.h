#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Logbook;

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    // Frames a second at most in the real-clock loop. None: the display's refresh where vsync does
    // not pace them already. 0: no limit, every frame drawn and nothing waited for. N: at most N.
    std::optional<int> maxFps;
    std::string title;  // the window's caption, given by the app
    // Where the renderer keeps its linked shaders between runs; none when empty.
    std::filesystem::path programCache;
    // When set, the moment the first frame was presented is written to this file (nanoseconds of the
    // system's monotonic clock), so a program that started this one can time its start from outside.
    std::filesystem::path firstFrameReport;
    // Called once the window and its GL context are up, before the renderer builds its first program.
    // Work of the caller's that needs neither starts here rather than before the window: a thread
    // syncing files to disk while the window opens slows the opening (the driver's libraries are
    // loaded then), and one started here runs beside the program builds instead.
    std::function<void()> contextReady;
};

// Reads --fullscreen, --width N and --height N; other arguments are left to their owners.
// A bad size logs one line and keeps the default.
WindowOptions ParseWindowOptions(const std::vector<std::string>& args, Logbook& log);

}  // namespace engine
