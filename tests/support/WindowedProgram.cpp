/*
 * Starts a program under Xvfb as a child process, once per scenario and all scenarios at once, and
 * loads the PNG screenshots it leaves behind. PlayInWindows checks for an X server, clears a
 * scratch directory and hands it to RunSideBySide, whose threads each rewrite a scenario, spawn
 * the program and wait for it. The exit codes go back into the caller's runs, and ReadShot takes
 * its images from the same directory.
 */
#include "tests/support/WindowedProgram.h"

#include <spawn.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <sstream>
#include <string_view>

extern char** environ;

namespace testsupport {

int RunProgram(std::vector<std::string> args) {
    // The pointers lead into the strings of `args`, so `args` must stay unchanged until the spawn;
    // the null entry ends the list.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> env;
    // ASAN_OPTIONS is left out here because a changed copy is added below, and two entries of one
    // name would be ambiguous.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "SDL_VIDEODRIVER=", 16) != 0 && std::strncmp(*e, "ASAN_OPTIONS=", 13) != 0)
            env.push_back(*e);
    // Mesa's software driver and D-Bus keep allocations past exit (from libraries already unloaded, so
    // no suppression can name them); leak checks of our own code run in the headless tests.
    std::string asan = "ASAN_OPTIONS=";
    if (const char* given = std::getenv("ASAN_OPTIONS")) asan += std::string(given) + ":";
    // Put last so that it wins over a detect_leaks=1 given by the caller: "abort_on_error=1"
    // becomes "abort_on_error=1:detect_leaks=0".
    asan += "detect_leaks=0";
    env.push_back(asan.data());
    env.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), env.data()) != 0) return -1;
    int status = 0;
    // A child killed by a signal has no exit code, so a crash gives -1 as well.
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

bool XServerAvailable() {
    return RunProgram({"xvfb-run", "-a", "true"}) == 0;
}

void RunSideBySide(const std::string& program, const std::filesystem::path& dir,
                   std::vector<WindowedRun>& runs) {
    std::vector<std::future<int>> running;
    for (size_t i = 0; i < runs.size(); ++i)
        running.push_back(std::async(std::launch::async, [&program, &dir, &runs, i] {
            const auto& run = runs[i];
            return RunScenarioInWindow(program, run.scenario, dir, dir / ("data" + std::to_string(i)),
                                       run.seed);
        }));
    // Each get() waits for its thread, so nothing still uses the captured references when this
    // returns.
    for (size_t i = 0; i < runs.size(); ++i) runs[i].exitCode = running[i].get();
}

std::filesystem::path PlayInWindows(const std::string& suite, const std::string& program,
                                    std::vector<WindowedRun>& runs) {
    if (!XServerAvailable()) return {};
    const auto dir =
        std::filesystem::temp_directory_path() / ("huntdown-" + suite + "-" + std::to_string(getpid()));
    // A process id can come round again, so leftovers under the same name are cleared first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    RunSideBySide(program, dir, runs);
    return dir;
}

int RunScenarioInWindow(const std::string& program, const std::filesystem::path& scenario,
                        const std::filesystem::path& dir, const std::filesystem::path& dataDir, int seed) {
    std::filesystem::create_directories(dataDir);
    return RunProgram({"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", program, "--seed",
                       std::to_string(seed), "--exec", WithScreenshots(scenario, dir).string(), "--data-dir",
                       dataDir.string()});
}

std::filesystem::path WithScreenshots(const std::filesystem::path& scenario,
                                      const std::filesystem::path& dir) {
    std::ifstream in(scenario);
    std::ostringstream out;
    for (std::string line; std::getline(in, line);) {
        constexpr std::string_view kShot = "# shot: ";
        // With `dir` /tmp/x, "# shot: door" becomes "screenshot /tmp/x/door.png"; other lines are
        // copied as they are.
        if (line.starts_with(kShot))
            line = "screenshot " + (dir / (line.substr(kShot.size()) + ".png")).string();
        out << line << "\n";
    }
    const std::filesystem::path file = dir / ("windowed_" + scenario.filename().string());
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // program is given its path.
    std::ofstream(file) << out.str();
    return file;
}

Png ReadPng(const std::string& path) {
    Png png;
    int channels = 0;
    if (unsigned char* p = stbi_load(path.c_str(), &png.width, &png.height, &channels, 4)) {
        // stbi_load was asked for 4 channels, so there are 4 bytes per pixel whatever the file
        // holds.
        png.rgba.assign(p, p + static_cast<size_t>(png.width) * png.height * 4);
        stbi_image_free(p);
    }
    return png;
}

Png ReadShot(const std::filesystem::path& dir, const std::string& name) {
    Png png = ReadPng((dir / (name + ".png")).string());
    return png.width == 1280 && png.height == 720 ? png : Png{};
}

}  // namespace testsupport
