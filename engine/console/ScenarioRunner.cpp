#include "engine/console/ScenarioRunner.h"

#include <fstream>
#include <ostream>
#include <sstream>

namespace engine {

ScenarioRunner::ScenarioRunner(Engine& engine, FrameDriver& driver, std::ostream& out, std::ostream& err)
    : engine_(engine), console_(engine.Get<Console>()), driver_(driver), out_(out), err_(err) {}

ScenarioStatus ScenarioRunner::RunFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    if (!in || std::filesystem::is_directory(file, ec)) {
        err_ << file.string() << ": cannot read the scenario file\n";
        return ScenarioStatus::Unreadable;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        err_ << file.string() << ": cannot read the scenario file\n";
        return ScenarioStatus::Unreadable;
    }
    return RunText(text.str(), file.string());
}

ScenarioStatus ScenarioRunner::RunText(std::string_view text, const std::string& label) {
    std::vector<Line> lines;
    int number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        Console::Parsed parsed = console_.Parse(raw);
        if (!parsed.ok()) {
            err_ << label << ":" << number << ": cannot parse: " << raw << "\n"
                 << label << ":" << number << ": " << parsed.error << "\n";
            return ScenarioStatus::Unreadable;
        }
        if (parsed.invocation) lines.push_back({number, std::move(*parsed.invocation)});
    }

    FrameDriver* previous = console_.frameDriver();
    console_.SetFrameDriver(&driver_);
    ScenarioStatus status = ScenarioStatus::Passed;
    for (const Line& line : lines) {
        CommandResult result = console_.Run(line.invocation);
        if (!result.ok) {
            err_ << label << ":" << line.number << ": " << result.message << "\n";
            status = ScenarioStatus::Failed;
            break;
        }
        if (!result.message.empty()) {
            out_ << result.message;
            if (result.message.back() != '\n') out_ << "\n";
        }
        // The game's own quit (a Quit button, a closed window) ends the run like `quit`.
        if (result.stop || engine_.quitRequested) break;
    }
    console_.SetFrameDriver(previous);
    return status;
}

}  // namespace engine
