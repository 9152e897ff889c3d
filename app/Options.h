#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace app {

// The command line of the game.
struct Options {
    bool headless = false;
    std::optional<std::filesystem::path> exec;     // a scenario file to run
    std::optional<std::filesystem::path> dataDir;  // where the settings store lives
    std::optional<std::uint64_t> seed;
    std::optional<int> frames;  // stop after this many frames
    std::optional<int> maxFps;  // frames a second at most; 0: no limit (see engine::WindowOptions)
    bool fullscreen = false;
    bool showFps = false;  // the frame rate on screen
    int width = 1280;
    int height = 720;
    bool help = false;
};

struct ParsedOptions {
    Options options;
    std::string error;  // set when an option is unknown or malformed
    bool ok() const { return error.empty(); }
};

// The arguments after the program name.
ParsedOptions ParseOptions(std::span<const std::string_view> args);
std::string UsageText();

}  // namespace app
