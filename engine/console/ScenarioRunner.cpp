/*
 * Runs a text of console commands in two stages. StartText parses every line into lines_ and only
 * then puts this runner's frame driver into the console; Advance works through the lines, pausing
 * whenever one needs a frame. The outcome collects in status_, and End gives the console its
 * earlier driver back.
 */
#include "engine/console/ScenarioRunner.h"

#include <fstream>
#include <ostream>
#include <sstream>

namespace engine {

ScenarioRunner::ScenarioRunner(Engine& engine, FrameDriver& driver, std::ostream& out, std::ostream& err)
    : engine_(engine), console_(engine.Get<Console>()), driver_(driver), out_(out), err_(err) {}

ScenarioRunner::~ScenarioRunner() {
    End();
}

ScenarioStatus ScenarioRunner::RunFile(const std::filesystem::path& file) {
    if (Start(file))
        while (Advance()) driver_.StepFrame(engine_);
    return status_;
}

ScenarioStatus ScenarioRunner::RunText(std::string_view text, const std::string& label) {
    if (StartText(text, label))
        while (Advance()) driver_.StepFrame(engine_);
    return status_;
}

bool ScenarioRunner::Start(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    // Opening a directory as a stream can succeed on some platforms, so it is ruled out
    // separately; the error_code overload keeps the test from throwing.
    bool readable = in && !std::filesystem::is_directory(file, ec);
    std::ostringstream text;
    if (readable) {
        text << in.rdbuf();
        readable = !in.bad();
    }
    if (!readable) {
        err_ << file.string() << ": cannot read the scenario file\n";
        status_ = ScenarioStatus::Unreadable;
        return false;
    }
    return StartText(text.str(), file.string());
}

bool ScenarioRunner::StartText(std::string_view text, const std::string& label) {
    // A run still in progress must end first. Otherwise this runner's own driver would be saved
    // below as the previous one, and the real one would be lost.
    End();
    label_ = label;
    lines_.clear();
    next_ = 0;
    needsFrame_ = nullptr;
    status_ = ScenarioStatus::Passed;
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
            status_ = ScenarioStatus::Unreadable;
            return false;
        }
        // Blank and comment lines are not stored but were counted, so `number` matches the line in
        // the text. A text with no commands at all passes.
        if (parsed.invocation) lines_.push_back({number, std::move(*parsed.invocation)});
    }
    previousDriver_ = console_.frameDriver();
    console_.SetFrameDriver(&driver_);
    running_ = true;
    return true;
}

bool ScenarioRunner::Advance() {
    while (running_) {
        if (needsFrame_) {
            CommandResult done;
            if (needsFrame_(done)) return true;
            needsFrame_ = nullptr;
            // next_ moved on when the line was started, so the line whose frames just ended is the
            // one before it.
            if (!Finished(lines_[next_ - 1], done)) break;
            continue;
        }
        if (next_ == lines_.size()) break;
        const Line& line = lines_[next_++];
        CommandResult result = console_.Start(line.invocation);
        if (result.needsFrame)
            needsFrame_ = std::move(result.needsFrame);
        else if (!Finished(line, result))
            break;
    }
    End();
    return false;
}

// Only a failure changes status_; a run stopped early by a quit stays Passed, and its remaining
// lines are not run.
bool ScenarioRunner::Finished(const Line& line, const CommandResult& result) {
    if (!result.ok) {
        err_ << label_ << ":" << line.number << ": " << result.message << "\n";
        status_ = ScenarioStatus::Failed;
        return false;
    }
    if (!result.message.empty()) {
        out_ << result.message;
        if (result.message.back() != '\n') out_ << "\n";
    }
    // The game's own quit (a Quit button, a closed window) ends the run like `quit`.
    return !result.stop && !engine_.quitRequested;
}

void ScenarioRunner::End() {
    // This guard makes repeated calls harmless: a second End must not put the old driver over one
    // set since.
    if (!running_) return;
    running_ = false;
    needsFrame_ = nullptr;
    console_.SetFrameDriver(previousDriver_);
}

}  // namespace engine
