#pragma once
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "engine/console/Console.h"

namespace engine {

// The exit codes of a scenario run.
enum class ScenarioStatus { Passed = 0, Failed = 1, Unreadable = 2 };

// Runs a scenario file: one console command per line, in order, against an engine whose
// boot scene is built. The whole file is parsed before anything runs, so a malformed line
// stops the run before its first command. Failures print as "FILE:LINE: message".
class ScenarioRunner {
public:
    ScenarioRunner(Engine& engine, FrameDriver& driver, std::ostream& out, std::ostream& err);
    ~ScenarioRunner();
    ScenarioRunner(const ScenarioRunner&) = delete;
    ScenarioRunner& operator=(const ScenarioRunner&) = delete;

    // The whole run, each frame the lines ask for run through the driver.
    ScenarioStatus RunFile(const std::filesystem::path& file);
    // `label` names the text in messages, as a file name would.
    ScenarioStatus RunText(std::string_view text, const std::string& label);

    // The same run a frame at a time, for a main loop that runs the frames itself (the browser's):
    // Start reads and parses the file (false when it cannot be run: status() says why); each Advance
    // runs lines up to the next frame one of them needs and says whether there is one, for the caller
    // to run through the driver before it calls again; false once the run has ended.
    bool Start(const std::filesystem::path& file);
    bool StartText(std::string_view text, const std::string& label);
    bool Advance();
    ScenarioStatus status() const { return status_; }

private:
    struct Line {
        int number = 0;
        Console::Invocation invocation;
    };
    // Reports a finished line; false when the run ends with it.
    bool Finished(const Line& line, const CommandResult& result);
    void End();

    Engine& engine_;
    Console& console_;
    FrameDriver& driver_;
    std::ostream& out_;
    std::ostream& err_;
    std::string label_;
    std::vector<Line> lines_;
    size_t next_ = 0;
    // The frames the line in progress still asks for.
    std::function<bool(CommandResult&)> needsFrame_;
    FrameDriver* previousDriver_ = nullptr;
    bool running_ = false;
    ScenarioStatus status_ = ScenarioStatus::Passed;
};

}  // namespace engine
