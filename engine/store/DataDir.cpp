#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "engine/store/SettingsStore.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

bool IsAbsolute(const char* path) {
    return path && path[0] == '/';
}

// The home folder from the user database, for a process started without $HOME.
fs::path HomeFromUserDatabase() {
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    constexpr std::size_t kMaxBuffer = 1 << 20;
    passwd entry{};
    passwd* found = nullptr;
    int error = 0;
    while ((error = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < kMaxBuffer)
        buffer.resize(buffer.size() * 2);
    if (error != 0 || !found || !IsAbsolute(found->pw_dir)) return {};
    return found->pw_dir;
}

}  // namespace

std::optional<fs::path> DefaultDataDir(std::string_view appFolder) {
    // Relative values are to be ignored, as for every XDG directory variable.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); IsAbsolute(xdg)) return fs::path(xdg) / appFolder;
    const char* envHome = std::getenv("HOME");
    const fs::path home = IsAbsolute(envHome) ? fs::path(envHome) : HomeFromUserDatabase();
    if (home.empty()) return std::nullopt;
    return home / ".local" / "share" / appFolder;
}

}  // namespace engine
