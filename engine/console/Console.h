#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace engine {

// What a console command reports: whether it held, a text for the person at the console, and
// whether the run should stop here (quit).
struct CommandResult {
    bool ok = true;
    std::string message;
    bool stop = false;
    // Set by a command that runs frames (load, wait, frames) when it starts: asked before each frame
    // whether the command needs that frame; once it does not, `done` (Ok until then) is its result.
    std::function<bool(CommandResult& done)> needsFrame;

    static CommandResult Ok(std::string message = {}) { return {true, std::move(message), false, nullptr}; }
    static CommandResult Fail(std::string message) { return {false, std::move(message), false, nullptr}; }
    static CommandResult WhileFrames(std::function<bool(CommandResult& done)> needsFrame) {
        return {true, {}, false, std::move(needsFrame)};
    }
};

// Runs frames for the commands that need them (load, wait, frames) and takes screenshots.
// Headless runs step the engine; windowed runs also pump events and draw every frame.
class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    // One fixed 1/60 s frame.
    virtual void StepFrame(Engine& engine) = 0;
    virtual CommandResult Screenshot(Engine& engine, const std::filesystem::path& file) = 0;
};

// A reading of a registered value: a number, a flag or a text.
using ConsoleValue = std::variant<double, bool, std::string>;
// Shows a value the way the console prints it: numbers shortest, flags 1 and 0, text as it is.
std::string FormatConsoleValue(const ConsoleValue& value);

// The command console: named values and commands that layers register, run one line at a time.
// Scenario files and the in-game console both go through Parse and Run.
class Console final : public Subsystem {
public:
    using Args = std::span<const std::string>;
    using Handler = std::function<CommandResult(Args)>;
    using Getter = std::function<ConsoleValue()>;
    // Receives the new value in the type of the current reading; false refuses it.
    using Setter = std::function<bool(const ConsoleValue&)>;
    // Extra checks of a command's arguments when a line is parsed: an error text, or empty.
    using Check = std::function<std::string(Args)>;

    // A command line split into its command and arguments, checked against the command's usage.
    struct Invocation {
        std::string command;
        std::vector<std::string> args;
    };
    struct Parsed {
        std::optional<Invocation> invocation;  // none for a blank or comment line
        std::string error;                     // set when the line can't be parsed
        bool ok() const { return error.empty(); }
    };

    explicit Console(Engine& engine);

    // `name` may be several words ("expect store"); `usage` names the arguments: UPPER words are
    // placeholders (N and INT take whole numbers; SECONDS, NUMBER, X, Y and TOLERANCE take numbers),
    // a|b words are literal choices, [WORD] is optional and a trailing WORD... takes the rest.
    // Registering a name again replaces the command.
    void RegisterCommand(std::string name, std::string usage, std::string help, Handler handler,
                         Check check = nullptr);
    // A value read by `expect value` and `values`; with a setter, `set` can write it.
    void RegisterValue(std::string name, Getter get, Setter set = nullptr);
    // A variable (a class-wide counter, a setting) read and, when writable, written in place.
    template <typename T>
    void RegisterVariable(std::string name, T& variable, bool writable);
    void UnregisterCommand(std::string_view name);
    void UnregisterValue(std::string_view name);

    bool HasCommand(std::string_view name) const { return commands_.find(name) != commands_.end(); }
    std::optional<ConsoleValue> ReadValue(std::string_view name) const;
    CommandResult WriteValue(std::string_view name, std::string_view text);
    std::vector<std::string> ValueNames() const;

    Parsed Parse(std::string_view line) const;
    // Runs the command to its end, the frames it needs through the frame driver.
    CommandResult Run(const Invocation& invocation);
    // Runs the command up to its first frame: one that needs frames comes back with `needsFrame` set,
    // for a caller that runs the frames itself (a scenario stepped by the browser's main loop).
    CommandResult Start(const Invocation& invocation);
    // Parses and runs one typed line; a blank line does nothing.
    CommandResult Execute(std::string_view line);
    // "name usage - help" for every command, in name order.
    std::string HelpText() const;

    // Frames run through the driver; without one (the in-game console) `load` only queues the
    // load and the commands that wait refuse to run.
    void SetFrameDriver(FrameDriver* driver) { driver_ = driver; }
    FrameDriver* frameDriver() const { return driver_; }

    // Presses from the console go down in the next frame and up in the one after: a key, a gamepad
    // button or trigger (through the input's virtual gamepad) and a click of the mouse at a canvas point.
    void PressKey(Key key);
    void PressGamepadButton(GamepadButton button);
    void PullTrigger(GamepadAxis trigger);
    void ClickMouse(MouseButton button, glm::vec2 at);
    // Log lines written since the start or the last `log clear`.
    std::span<const std::string> RecentLog() const;
    void ForgetLog();

    void BeginFrame(Engine& engine) override;

    Engine& engine() const { return engine_; }

private:
    struct Command {
        std::string usage;
        std::string help;
        Handler handler;
        Check check;
    };
    struct Value {
        Getter get;
        Setter set;
    };
    static std::string CheckArgs(const std::string& usage, Args args);

    Engine& engine_;
    FrameDriver* driver_ = nullptr;
    std::map<std::string, Command, std::less<>> commands_;
    std::map<std::string, Value, std::less<>> values_;
    // What the presses of the last frame let go in this one.
    std::vector<std::function<void(Input&)>> releases_;
    size_t logMark_ = 0;  // the log's written count at the last `log clear`
};

template <typename T>
void Console::RegisterVariable(std::string name, T& variable, bool writable) {
    Getter get;
    if constexpr (std::is_same_v<T, bool>)
        get = [&variable] { return ConsoleValue{variable}; };
    else if constexpr (std::is_arithmetic_v<T>)
        get = [&variable] { return ConsoleValue{static_cast<double>(variable)}; };
    else
        get = [&variable] { return ConsoleValue{std::string(variable)}; };
    Setter set;
    if (writable) {
        set = [&variable](const ConsoleValue& v) {
            if constexpr (std::is_same_v<T, bool>)
                variable = std::get<bool>(v);
            else if constexpr (std::is_integral_v<T>) {
                const double d = std::get<double>(v);
                // A whole-number variable takes whole numbers only, never a silently truncated one.
                if (d != static_cast<double>(static_cast<T>(d))) return false;
                variable = static_cast<T>(d);
            } else if constexpr (std::is_arithmetic_v<T>)
                variable = static_cast<T>(std::get<double>(v));
            else
                variable = std::get<std::string>(v);
            return true;
        };
    }
    RegisterValue(std::move(name), std::move(get), std::move(set));
}

}  // namespace engine
