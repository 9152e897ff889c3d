#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class Logbook;

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    std::string title;  // the window's caption, given by the app
    // Where the renderer keeps its linked shaders between runs; none when empty.
    std::filesystem::path programCache;
};

// Reads --fullscreen, --width N and --height N; other arguments are left to their owners.
// A bad size logs one line and keeps the default.
WindowOptions ParseWindowOptions(const std::vector<std::string>& args, Logbook& log);

}  // namespace engine
