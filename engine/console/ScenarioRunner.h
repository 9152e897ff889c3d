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

    ScenarioStatus RunFile(const std::filesystem::path& file);
    // `label` names the text in messages, as a file name would.
    ScenarioStatus RunText(std::string_view text, const std::string& label);

private:
    struct Line {
        int number = 0;
        Console::Invocation invocation;
    };

    Engine& engine_;
    Console& console_;
    FrameDriver& driver_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace engine
