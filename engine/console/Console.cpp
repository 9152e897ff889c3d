/*
 * Keeps the tables of named commands and values and carries a typed line from text to result.
 * Parse finds the command and checks its arguments, Start checks them again and calls the handler,
 * and Run also steps the frames the handler asks for through the frame driver. Values are read and
 * written through their registered getters and setters. Simulated presses span frames: each queues
 * its release in releases_, which BeginFrame plays back and empties.
 */
#include "engine/console/Console.h"

#include <algorithm>
#include <exception>

#include "engine/console/BuiltinCommands.h"
#include "engine/console/CommandLine.h"
#include "engine/core/NumberText.h"

namespace engine {

namespace {

// The kind of word a placeholder takes, by its name.
std::string CheckPlaceholder(std::string_view placeholder, const std::string& word) {
    // Only the names tested here limit the word; any other placeholder in a usage text accepts
    // whatever is typed.
    if (placeholder == "N" || placeholder == "INT") {
        auto n = ParseInt(word);
        if (!n) return "'" + word + "' is not a whole number";
        if (placeholder == "N" && *n < 0) return "'" + word + "' is negative";
        return {};
    }
    if (placeholder == "SECONDS" || placeholder == "NUMBER" || placeholder == "X" || placeholder == "Y" ||
        placeholder == "TOLERANCE") {
        auto n = ParseNumber(word);
        if (!n) return "'" + word + "' is not a number";
        if ((placeholder == "SECONDS" || placeholder == "TOLERANCE") && *n < 0)
            return "'" + word + "' is negative";
    }
    return {};
}

}  // namespace

std::string FormatConsoleValue(const ConsoleValue& value) {
    if (auto* b = std::get_if<bool>(&value)) return *b ? "1" : "0";
    if (auto* s = std::get_if<std::string>(&value)) return *s;
    // Negative zero compares equal to 0.0, so it is replaced by plain zero before it is turned
    // into text.
    const double d = std::get<double>(value) == 0.0 ? 0.0 : std::get<double>(value);
    return ShortestText(d);
}

Console::Console(Engine& engine) : engine_(engine) {
    RegisterBuiltinCommands(*this);
}

void Console::RegisterCommand(std::string name, std::string usage, std::string help, Handler handler,
                              Check check) {
    commands_[std::move(name)] =
        Command{std::move(usage), std::move(help), std::move(handler), std::move(check)};
}

void Console::RegisterValue(std::string name, Getter get, Setter set) {
    values_[std::move(name)] = Value{std::move(get), std::move(set)};
}

void Console::UnregisterCommand(std::string_view name) {
    if (auto it = commands_.find(name); it != commands_.end()) commands_.erase(it);
}

void Console::UnregisterValue(std::string_view name) {
    if (auto it = values_.find(name); it != values_.end()) values_.erase(it);
}

std::optional<ConsoleValue> Console::ReadValue(std::string_view name) const {
    auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second.get();
}

CommandResult Console::WriteValue(std::string_view name, std::string_view text) {
    auto it = values_.find(name);
    if (it == values_.end()) return CommandResult::Fail("no value named '" + std::string(name) + "'");
    if (!it->second.set) return CommandResult::Fail("value '" + std::string(name) + "' can't be written");
    // The type of the current reading decides how the text is understood, so the getter has to run
    // before anything is written. The setter can then rely on receiving that same type.
    const ConsoleValue current = it->second.get();
    ConsoleValue next;
    if (std::holds_alternative<double>(current)) {
        auto n = ParseNumber(text);
        if (!n)
            return CommandResult::Fail("value '" + std::string(name) + "' takes a number, not '" +
                                       std::string(text) + "'");
        next = *n;
    } else if (std::holds_alternative<bool>(current)) {
        if (text == "1" || text == "true" || text == "on")
            next = true;
        else if (text == "0" || text == "false" || text == "off")
            next = false;
        else
            return CommandResult::Fail("value '" + std::string(name) + "' takes 1 or 0, not '" +
                                       std::string(text) + "'");
    } else {
        next = std::string(text);
    }
    if (!it->second.set(next))
        return CommandResult::Fail("value '" + std::string(name) + "' refused '" + std::string(text) + "'");
    // The value is read again after the write, so the message shows what is now held, for example
    // after a float variable has rounded the number.
    return CommandResult::Ok(std::string(name) + " = " + FormatConsoleValue(it->second.get()));
}

std::vector<std::string> Console::ValueNames() const {
    std::vector<std::string> names;
    for (auto& [name, value] : values_) names.push_back(name);
    return names;
}

// Matches usage word i with argument i and counts how many arguments are required and allowed. "N
// [SECONDS]" gives 1 required and 2 allowed: "5" passes, while "5 x" fails because x is not a
// number. The counts are compared after the loop, so a wrong word is reported before a wrong
// number of words.
std::string Console::CheckArgs(const std::string& usage, Args args) {
    size_t required = 0, allowed = 0;
    bool rest = false;
    const auto words = Tokenize(usage).words;
    for (size_t i = 0; i < words.size(); ++i) {
        std::string_view w = words[i];
        // A trailing "WORD..." demands at least one argument and lifts the upper limit. The words
        // it takes are not checked here, and usage words after it are ignored.
        if (w.ends_with("...")) {
            rest = true;
            ++required;
            break;
        }
        const bool optional = w.starts_with('[') && w.ends_with(']');
        if (optional) w = w.substr(1, w.size() - 2);
        ++allowed;
        if (!optional) ++required;
        // Missing arguments have nothing to check, but the loop goes on so that `required` and
        // `allowed` cover the whole usage.
        if (i >= args.size()) continue;
        if (w.find('|') != std::string_view::npos) {
            bool matched = false;
            // For "on|off" the first pass compares "on" (start 0, bar 2) and the second "off"
            // (start 3, bar 6); start then becomes 7, past the size of 6, and the loop ends.
            // Capping `bar` at the size is what lets the last choice, which has no bar after it,
            // be compared.
            for (size_t start = 0; start <= w.size();) {
                const size_t bar = std::min(w.find('|', start), w.size());
                matched = matched || w.substr(start, bar - start) == args[i];
                start = bar + 1;
            }
            if (!matched) return "'" + args[i] + "' is not one of " + std::string(w);
        } else if (auto error = CheckPlaceholder(w, args[i]); !error.empty()) {
            return error;
        }
    }
    if (args.size() < required) return "too few arguments";
    if (!rest && args.size() > allowed) return "too many arguments";
    return {};
}

Console::Parsed Console::Parse(std::string_view line) const {
    Parsed parsed;
    if (IsBlankOrComment(line)) return parsed;
    Tokens tokens = Tokenize(line);
    if (!tokens.ok()) {
        parsed.error = tokens.error;
        return parsed;
    }
    // The longest run of leading words that names a command ("expect store" before "expect").
    const std::map<std::string, Command, std::less<>>::const_iterator none = commands_.end();
    auto found = none;
    size_t nameWords = 0;
    std::string name;
    // A name of more than three words would never be found. A miss does not end the search, so
    // "expect store" is found even when "expect" alone is no command, and a longer match
    // overwrites a shorter one.
    for (size_t n = 1; n <= std::min<size_t>(tokens.words.size(), 3); ++n) {
        name += (n > 1 ? " " : "") + tokens.words[n - 1];
        if (auto it = commands_.find(name); it != none) {
            found = it;
            nameWords = n;
        }
    }
    if (found == none) {
        // "expect colour": name the family's word too, so the message points at the right word.
        const std::string family = tokens.words[0] + " ";
        const bool inFamily = tokens.words.size() > 1 &&
                              std::any_of(commands_.begin(), commands_.end(),
                                          [&](const auto& c) { return c.first.starts_with(family); });
        parsed.error = "unknown command '" + (inFamily ? family + tokens.words[1] : tokens.words[0]) + "'";
        return parsed;
    }
    Invocation inv{found->first,
                   {tokens.words.begin() + static_cast<std::ptrdiff_t>(nameWords), tokens.words.end()}};
    std::string error = CheckArgs(found->second.usage, inv.args);
    // The command's own check runs only once the usage check has passed, so it can count on the
    // number of arguments and on the placeholder types.
    if (error.empty() && found->second.check) error = found->second.check(inv.args);
    if (!error.empty()) {
        parsed.error = error + " (usage: " + found->first +
                       (found->second.usage.empty() ? "" : " " + found->second.usage) + ")";
        return parsed;
    }
    parsed.invocation = std::move(inv);
    return parsed;
}

// Start does everything up to the first frame. needsFrame is asked before each step, so a command
// that turns out to need no frame takes none, and what `done` holds when the answer is first false
// becomes the result.
CommandResult Console::Run(const Invocation& invocation) {
    CommandResult result = Start(invocation);
    if (!result.needsFrame) return result;
    // Commands ask for frames only when there is a driver to run them.
    CommandResult done;
    while (result.needsFrame(done)) driver_->StepFrame(engine_);
    return done;
}

CommandResult Console::Start(const Invocation& invocation) {
    auto it = commands_.find(invocation.command);
    if (it == commands_.end()) return CommandResult::Fail("unknown command '" + invocation.command + "'");
    // Handlers rely on checked arguments; an invocation made by hand gets the same checks as a parsed one.
    std::string error = CheckArgs(it->second.usage, invocation.args);
    if (error.empty() && it->second.check) error = it->second.check(invocation.args);
    if (!error.empty()) return CommandResult::Fail(error);
    // The handler may replace or remove its own command; keep it alive while it runs.
    Handler handler = it->second.handler;
    // A standard exception from the handler becomes a failed result that names the command, so the
    // caller sees it like any other failure.
    try {
        return handler(invocation.args);
    } catch (const std::exception& e) {
        return CommandResult::Fail(invocation.command + ": " + e.what());
    }
}

CommandResult Console::Execute(std::string_view line) {
    Parsed parsed = Parse(line);
    if (!parsed.ok()) return CommandResult::Fail(parsed.error);
    if (!parsed.invocation) return CommandResult::Ok();
    return Run(*parsed.invocation);
}

std::string Console::HelpText() const {
    std::string out;
    for (auto& [name, command] : commands_) {
        out += name;
        if (!command.usage.empty()) out += " " + command.usage;
        if (!command.help.empty()) out += "  - " + command.help;
        out += "\n";
    }
    return out;
}

void Console::PressKey(Key key) {
    // With no Input in the engine the press is dropped, and no release is queued for it either.
    // The release captures the key by value because it runs after this call has returned, and it
    // is handed the Input found at that time instead of keeping this pointer.
    if (auto* input = engine_.Find<Input>()) {
        input->QueueKey(key, true);
        releases_.push_back([key](Input& in) { in.QueueKey(key, false); });
    }
}

void Console::PressGamepadButton(GamepadButton button) {
    if (auto* input = engine_.Find<Input>()) {
        input->virtualGamepad().SetButton(button, true);
        releases_.push_back([button](Input& in) { in.virtualGamepad().SetButton(button, false); });
    }
}

void Console::PullTrigger(GamepadAxis trigger) {
    if (auto* input = engine_.Find<Input>()) {
        input->virtualGamepad().SetAxis(trigger, 1.0f);
        releases_.push_back([trigger](Input& in) { in.virtualGamepad().SetAxis(trigger, 0.0f); });
    }
}

void Console::ClickMouse(MouseButton button, glm::vec2 at) {
    if (auto* input = engine_.Find<Input>()) {
        // The move is queued ahead of the button, so the pointer is already at the point when the
        // press arrives; the release uses the same point.
        input->QueuePointerMove(at, {0, 0});
        input->QueuePointerButton(button, true, at);
        releases_.push_back([button, at](Input& in) { in.QueuePointerButton(button, false, at); });
    }
}

std::span<const std::string> Console::RecentLog() const {
    const auto& lines = engine_.log.Lines();
    // The log may hold fewer lines than were written since the mark, so the count is capped. With
    // 120 written and a mark of 100, the last 20 of 50 held lines are returned; if only 15 are
    // held, all 15 are.
    const size_t since = std::min(engine_.log.writtenCount() - logMark_, lines.size());
    return std::span<const std::string>(lines).subspan(lines.size() - since);
}

void Console::ForgetLog() {
    // Only the mark moves; the log keeps its lines.
    logMark_ = engine_.log.writtenCount();
}

void Console::BeginFrame(Engine& engine) {
    // The presses went down when this frame's input was read; they come up in the next frame.
    if (releases_.empty()) return;
    if (auto* input = engine.Find<Input>())
        for (auto& release : releases_) release(*input);
    // Cleared even when no Input was found, so an old release can't hit a later press.
    releases_.clear();
}

}  // namespace engine
