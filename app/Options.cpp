/*
 * Turns the command line into an Options value in one pass from left to right, and holds the usage
 * text. Flags set a bool, while options with a value also consume the next argument. The first bad
 * argument ends the parse with a message in the error field, which is what ok() tests, so a caller
 * checks that before using the options. A repeated option keeps its last value, and --help is only
 * recorded, so a bad argument after it still fails the parse.
 */
#include "app/Options.h"

#include <charconv>

namespace app {

namespace {

constexpr int kMaxFps = 1000;

// from_chars takes no leading space or plus sign, reports a number too big for T through ec, and
// stops at the first character that doesn't fit. Requiring the end of the text makes "60fps" no
// value rather than 60. With an unsigned T, as for --seed, "-5" fails too.
template <typename T>
std::optional<T> WholeNumber(std::string_view text) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

ParsedOptions ParseOptions(std::span<const std::string_view> args) {
    ParsedOptions parsed;
    Options& o = parsed.options;
    auto fail = [&](std::string error) {
        parsed.error = std::move(error);
        return parsed;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const bool hasValue = i + 1 < args.size();
        // Steps i onto the value, so the loop's own ++i then moves past it. Call it once per
        // option and only when hasValue holds, or it reads beyond args.
        auto value = [&]() { return args[++i]; };
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--show-fps") {
            o.showFps = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--exec" || arg == "--data-dir") {
            // The call to value() has moved i by the time the path is stored, so args[i] below is
            // the path and arg still the option.
            if (!hasValue || value().empty()) return fail(std::string(arg) + " needs a path");
            (arg == "--exec" ? o.exec : o.dataDir) = std::filesystem::path(args[i]);
        } else if (arg == "--seed") {
            auto n = hasValue ? WholeNumber<std::uint64_t>(value()) : std::nullopt;
            if (!n) return fail("--seed needs a whole number, 0 or more");
            o.seed = n;
        } else if (arg == "--max-fps") {
            auto n = hasValue ? WholeNumber<int>(value()) : std::nullopt;
            if (!n || *n < 0 || *n > kMaxFps)
                return fail("--max-fps needs a whole number from 0 (no limit) to " + std::to_string(kMaxFps));
            o.maxFps = n;
        } else if (arg == "--frames" || arg == "--width" || arg == "--height") {
            auto n = hasValue ? WholeNumber<int>(value()) : std::nullopt;
            if (!n || *n < (arg == "--frames" ? 0 : 1))
                return fail(std::string(arg) + (arg == "--frames"
                                                    ? " needs a whole number, 0 or more"
                                                    : " needs a whole number of pixels, 1 or more"));
            if (arg == "--frames")
                o.frames = n;
            else
                (arg == "--width" ? o.width : o.height) = *n;
        } else {
            return fail("unknown option '" + std::string(arg) + "'");
        }
    }
    // Waits until the loop is done, so the two clash in whichever order they were given.
    if (o.exec && o.frames)
        return fail("--frames and --exec don't go together: a scenario runs its own frames");
    return parsed;
}

std::string UsageText() {
    return "usage: huntdown [--headless] [--exec FILE] [--data-dir DIR] [--seed N] [--frames N]\n"
           "                [--fullscreen] [--width N] [--height N] [--max-fps N] [--show-fps]\n"
           "  --headless       no window and no sound\n"
           "  --exec FILE      run the console commands of FILE, one per line; exit 0 when every expect "
           "held,\n"
           "                   1 at the first that failed, 2 when the file can't be read or parsed\n"
           "  --data-dir DIR   keep the settings store in DIR (default $XDG_DATA_HOME/huntdown)\n"
           "  --seed N         seed the random numbers\n"
           "  --frames N       stop after N frames (headless default: 60)\n"
           "  --fullscreen, --width N, --height N   the window\n"
           "  --max-fps N      at most N frames a second (default: the display's refresh);\n"
           "                   0 draws every frame as fast as it can\n"
           "  --show-fps       the frame rate at the top right (the console's render.showFps)\n";
}

}  // namespace app
