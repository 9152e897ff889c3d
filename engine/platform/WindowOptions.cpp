/*
 * Picks the window's size and fullscreen flag out of the command line in one pass; when an option
 * is repeated, its last good value wins.
 */
#include "engine/platform/WindowOptions.h"

#include <charconv>

#include "engine/core/Logbook.h"

namespace engine {

namespace {
bool ParseSize(const std::string& text, int& out) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing `end` rejects trailing text: "1280px" parses as 1280 but stops at the p. `out` is
    // written only on success, so a failure keeps the caller's value.
    if (ec != std::errc() || end != text.data() + text.size() || value < 64 || value > 16384) return false;
    out = value;
    return true;
}
}  // namespace

WindowOptions ParseWindowOptions(const std::vector<std::string>& args, Logbook& log) {
    WindowOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--fullscreen") {
            options.fullscreen = true;
        } else if (args[i] == "--width" || args[i] == "--height") {
            int& target = args[i] == "--width" ? options.width : options.height;
            // A rejected value is not skipped: in "--width --fullscreen" the next turn still reads
            // the flag.
            if (i + 1 >= args.size() || !ParseSize(args[i + 1], target))
                log.Write(args[i] + " needs a size from 64 to 16384; keeping " + std::to_string(target));
            else
                ++i;
        }
    }
    return options;
}

}  // namespace engine
