#include "engine/platform/OpenLink.h"

#include <cstring>
#include <string>

#include "engine/core/Logbook.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// A new tab that cannot reach back into the game's page.
EM_JS(void, OpenInNewTab, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });
#else
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;
#endif

namespace engine {

bool IsOpenableLink(std::string_view url) {
    std::string_view rest;
    if (url.starts_with("https://"))
        rest = url.substr(8);
    else if (url.starts_with("http://"))
        rest = url.substr(7);
    else
        return false;
    if (rest.empty()) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

bool OpenLink(std::string_view url, Logbook& log) {
    if (!IsOpenableLink(url)) {
        log.Write("Not opening link (only http and https links open): " + std::string(url));
        return false;
    }
#ifdef __EMSCRIPTEN__
    // The browser build opens https links only: a player leaving the game's page stays on encrypted ones.
    if (!url.starts_with("https://")) {
        log.Write("Not opening link (only https links open in the browser): " + std::string(url));
        return false;
    }
    OpenInNewTab(std::string(url).c_str());
    return true;
#else
    std::string program = "xdg-open", link(url);
    char* argv[] = {program.data(), link.data(), nullptr};
    pid_t pid = 0;
    const int err = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (err != 0) {
        log.Write("Cannot open link " + link + ": " + std::strerror(err));
        return false;
    }
    // Reap xdg-open off the main loop so the game never waits on the browser.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
#endif
}

}  // namespace engine
