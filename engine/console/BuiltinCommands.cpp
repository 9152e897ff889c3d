/*
 * Registers the console's built-in commands and readable values: stepping frames, simulating
 * input, changing the settings store, checking game state and printing help. Arguments may first
 * go through a check function that returns a message when they are bad; a lambda then looks up
 * what it needs on the engine and answers with a CommandResult. Commands that last several frames
 * do not loop themselves but return a WhileFrames predicate that keeps its own counters. Several
 * input commands only queue an event for the next frame, so a script has to run a frame before it
 * checks the outcome.
 */
#include "engine/console/BuiltinCommands.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/console/CommandLine.h"
#include "engine/console/Console.h"
#include "engine/input/Input.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFocus.h"

namespace engine {

namespace {

// A load normally finishes at the end of the frame it was asked in; this bounds a load that never does.
constexpr int kMaxLoadFrames = 600;
// Shared by "expect timescale" and by "expect value" when the line names no tolerance of its own.
constexpr double kDefaultTolerance = 0.001;
// A scenario runs its frames as fast as the machine goes; these keep one line from running for ever.
constexpr double kMaxWaitSeconds = 24.0 * 60.0 * 60.0;  // a day of game time
constexpr int kMaxFrames = 5'000'000;                   // about a day at 60 frames a second

using Args = Console::Args;

// Puts both halves of a failed expectation into one line, so "scene Menu" and "Game" become
// "expected scene Menu got Game".
CommandResult Expected(const std::string& what, const std::string& got) {
    return CommandResult::Fail("expected " + what + " got " + got);
}

// Walks the scene's root list, which includes inactive objects. For "Menu/Panel/Play" the root
// must be named "Menu" and the rest, "Panel/Play", goes to FindChild in one piece. A root that has
// the right name but lacks the child does not end the search, since another root may share that
// name.
GameObject* FindByPath(const Scene& scene, std::string_view path) {
    const auto slash = path.find('/');
    for (auto& o : scene.objects()) {
        // Without a slash, substr(0, npos) is the whole path, so one comparison serves both forms.
        // Destroyed objects can still be in the list and must not be handed out.
        if (o->destroyed() || o->name() != path.substr(0, slash)) continue;
        if (slash == std::string_view::npos) return o.get();
        if (auto* child = o->FindChild(path.substr(slash + 1))) return child;
    }
    return nullptr;
}

// The object at PATH: the active one when there is one, else an inactive one of that path.
GameObject* FindAny(Engine& engine, std::string_view path) {
    // The order matters: an active object wins over an inactive one with the same path, and the
    // active scene wins over the persistent one.
    if (auto* o = engine.Find(path)) return o;
    if (auto* o = FindByPath(engine.activeScene(), path)) return o;
    return FindByPath(engine.persistentScene(), path);
}

// The active object at PATH, or why there is none.
GameObject* FindActive(Engine& engine, const std::string& path, std::string& why) {
    if (auto* o = engine.Find(path)) return o;
    // The second, wider lookup only chooses the wording: an object that exists but is switched off
    // is reported differently from a path that matches nothing.
    why =
        FindAny(engine, path) ? "'" + path + "' is not active in the hierarchy" : "no object '" + path + "'";
    return nullptr;
}

// Gives the control only when a player could use it: its object is active, it has a T, and that T
// is interactable. Each way of failing writes its own reason to `why`, which the caller passes to
// Fail; on success `why` is left untouched.
template <typename T>
T* ActiveControl(Engine& engine, const std::string& path, const char* kind, std::string& why) {
    GameObject* object = FindActive(engine, path, why);
    if (!object) return nullptr;
    T* control = object->GetComponent<T>();
    if (!control)
        why = "'" + path + "' has no " + kind;
    else if (!control->interactable())
        why = "'" + path + "' is not interactable";
    return control && control->interactable() ? control : nullptr;
}

// The store is optional in an engine, so callers must test for null and report `why` before they
// read or write a key.
SettingsStore* Store(Engine& engine, std::string& why) {
    auto* store = engine.Find<SettingsStore>();
    if (!store) why = "this engine has no settings store";
    return store;
}

// Like the other Check functions, it returns an empty string to accept the arguments and a message
// to refuse them. The "key" command relies on it and passes the result of KeyFromName on without
// testing for Unknown.
std::string CheckKeyName(Args args) {
    if (KeyFromName(args[0]) == Key::Unknown)
        return "'" + args[0] +
               "' is not a key name (A..Z, 0..9, Space, Escape, Enter, Tab, Left, Right, Up, Down, Shift, "
               "Ctrl, Alt, Backspace, F1..F12, ...)";
    return {};
}

// (Negative numbers are refused with the usage already.)
std::string CheckWaitSeconds(Args args) {
    // The parse result is dereferenced untested, so the argument must already have been accepted
    // as a number. Exactly 86400 is allowed. The message spells the limit out, so it has to change
    // together with kMaxWaitSeconds.
    if (*ParseNumber(args[0]) > kMaxWaitSeconds) return "SECONDS must be at most 86400 (a day)";
    return {};
}

// Has the same precondition as CheckWaitSeconds, for a whole number: ParseInt must already be
// known to succeed. Its message also repeats the limit, here kMaxFrames, in digits.
std::string CheckFrameCount(Args args) {
    if (*ParseInt(args[0]) > kMaxFrames) return "N must be at most 5000000 (a day at 60 frames a second)";
    return {};
}

// A gamepad button by its name, or a trigger ("LT", "RT") pulled all the way.
std::optional<GamepadAxis> TriggerFromName(std::string_view name) {
    if (name == "LT") return GamepadAxis::TriggerLeft;
    if (name == "RT") return GamepadAxis::TriggerRight;
    return std::nullopt;
}

std::string CheckPadButtonName(Args args) {
    // A name is refused only when it is neither a button nor a trigger. GamepadButton::Count
    // stands for "no such button" here, so it must not reach PressGamepadButton.
    if (GamepadButtonFromName(args[0]) == GamepadButton::Count && !TriggerFromName(args[0]))
        return "'" + args[0] +
               "' is not a gamepad button (A, B, X, Y, LB, RB, LT, RT, Back, Start, LS, RS, Up, Down, Left, "
               "Right)";
    return {};
}

// Only for arguments already known to be numbers: an empty parse result is dereferenced without a
// test.
float Number(const std::string& text) {
    return static_cast<float>(*ParseNumber(text));
}

void RegisterGamepadAndMouse(Console& console) {
    Engine& engine = console.engine();
    console.RegisterCommand(
        "pad", "BUTTON", "the gamepad button goes down in the next frame and up in the one after",
        [&console](Args a) {
            // Triggers are axes, not buttons, so their names are tried first; whatever remains is
            // a button name that CheckPadButtonName has let through.
            if (auto trigger = TriggerFromName(a[0]))
                console.PullTrigger(*trigger);
            else
                console.PressGamepadButton(GamepadButtonFromName(a[0]));
            return CommandResult::Ok();
        },
        CheckPadButtonName);
    console.RegisterCommand("pad stick", "left|right X Y",
                            "hold the gamepad stick at X (right) and Y (up), each -1..1, until moved again",
                            [&engine](Args a) {
                                auto* input = engine.Find<Input>();
                                if (!input) return CommandResult::Fail("this engine has no input");
                                // Anything other than "left" selects the right stick, so this
                                // relies on the usage "left|right" for the choice of words.
                                const bool left = a[0] == "left";
                                auto& pad = input->virtualGamepad();
                                // Values beyond the range are clamped, not refused. "pad stick
                                // left 0.5 2" sets LeftX to 0.5 and LeftY to -1: the 2 is clamped
                                // to 1 and then negated. The axes keep these values until another
                                // command moves them, so a script has to send "pad stick left 0 0"
                                // to let go.
                                pad.SetAxis(left ? GamepadAxis::LeftX : GamepadAxis::RightX,
                                            std::clamp(Number(a[1]), -1.0f, 1.0f));
                                // Pads report up the stick as negative.
                                pad.SetAxis(left ? GamepadAxis::LeftY : GamepadAxis::RightY,
                                            -std::clamp(Number(a[2]), -1.0f, 1.0f));
                                return CommandResult::Ok();
                            });
    console.RegisterCommand("pad trigger", "left|right NUMBER",
                            "hold the gamepad trigger pulled that far, 0..1, until moved again",
                            [&engine](Args a) {
                                auto* input = engine.Find<Input>();
                                if (!input) return CommandResult::Fail("this engine has no input");
                                // A trigger runs from 0 to 1 and has no negative half, so -0.5 is
                                // clamped to 0, which is also how a script releases it.
                                input->virtualGamepad().SetAxis(
                                    a[0] == "left" ? GamepadAxis::TriggerLeft : GamepadAxis::TriggerRight,
                                    std::clamp(Number(a[1]), 0.0f, 1.0f));
                                return CommandResult::Ok();
                            });
    console.RegisterCommand("mouse move", "X Y", "the mouse moves by X and Y pixels in the next frame",
                            [&engine](Args a) {
                                auto* input = engine.Find<Input>();
                                if (!input) return CommandResult::Fail("this engine has no input");
                                const glm::vec2 by{Number(a[0]), Number(a[1])};
                                // The move is given both as the new position and as the distance.
                                // With the mouse at (100, 50), "mouse move 10 -5" queues position
                                // (110, 45) and distance (10, -5).
                                input->QueuePointerMove(input->raw().mousePosition() + by, by);
                                return CommandResult::Ok();
                            });
    console.RegisterCommand(
        "click", "X Y [left|right]",
        "the mouse button (left unless named) clicks at the reference-canvas point in the next frame",
        [&console](Args a) {
            // The button name is optional, so the argument count is tested before a[2] is read.
            const bool right = a.size() > 2 && a[2] == "right";
            console.ClickMouse(right ? MouseButton::Right : MouseButton::Left, {Number(a[0]), Number(a[1])});
            return CommandResult::Ok();
        });
    // Reads as empty text both when the engine has no UiFocus and when no control has the focus,
    // so reading it never fails. It gives the object's bare name, not its path.
    console.RegisterValue("ui.focus", [&engine]() -> ConsoleValue {
        auto* focus = engine.Find<UiFocus>();
        auto* control = focus ? focus->focused() : nullptr;
        return control ? control->gameObject().name() : std::string();
    });
    // An engine without input reads as the keyboard, which keeps the value readable there.
    console.RegisterValue("input.device", [&engine]() -> ConsoleValue {
        auto* input = engine.Find<Input>();
        return std::string(DeviceName(input ? input->device() : InputDevice::Keyboard));
    });
}

void RegisterStepping(Console& console) {
    Engine& engine = console.engine();
    console.RegisterCommand(
        "load", "SCENE", "load the scene and run frames until its first frame has run",
        [&console, &engine](Args a) {
            if (!engine.HasScene(a[0])) return CommandResult::Fail("no scene named '" + a[0] + "'");
            // With no frame driver nothing here can run frames, so the command only asks for the
            // load and returns; the scene is not loaded yet when the next command runs.
            if (!console.frameDriver()) {
                engine.LoadScene(a[0]);
                return CommandResult::Ok("loading " + a[0]);
            }
            // Taken before LoadScene so that the load shows as a change in the count. Comparing
            // scene names would not do, because the scene asked for may be the one already loaded.
            const auto before = engine.scenesLoaded();
            engine.LoadScene(a[0]);
            // Returning true asks for one more frame, false ends the command. The lambda is
            // mutable because `frames` and `firstFrameRun` live in it between calls, and it copies
            // the name because the arguments belong to the call that is about to return.
            return CommandResult::WhileFrames([&engine, before, name = a[0], frames = 0,
                                               firstFrameRun = false](CommandResult& done) mutable {
                if (engine.quitRequested) return false;
                if (engine.scenesLoaded() == before) {
                    // The test comes before the increment, so true is returned for counts 0 to
                    // 599: 600 frames are granted, and the next check gives up with a failure.
                    if (frames++ < kMaxLoadFrames) return true;
                    done = CommandResult::Fail("scene '" + name + "' did not finish loading");
                    return false;
                }
                // The loaded scene's first frame.
                return !std::exchange(firstFrameRun, true);
            });
        });
    console.RegisterCommand(
        "wait", "SECONDS", "run fixed 1/60 s frames until that much unscaled time has passed",
        [&console, &engine](Args a) {
            if (!console.frameDriver()) return CommandResult::Fail("wait runs in scenario files only");
            // The end time is fixed once, when the command starts. At 10.0 s, "wait 0.5" ends at
            // 10.5 s, after 30 frames of 1/60 s. Unscaled time is used so that a paused or slowed
            // game still gets there.
            const double until = engine.time.unscaledTime + *ParseNumber(a[0]);
            return CommandResult::WhileFrames([&engine, until](CommandResult&) {
                // Fixed steps add up with rounding; half a microsecond early counts as there.
                return engine.time.unscaledTime + 5e-7 < until && !engine.quitRequested;
            });
        },
        CheckWaitSeconds);
    console.RegisterCommand(
        "frames", "N", "run N frames",
        [&console, &engine](Args a) {
            if (!console.frameDriver()) return CommandResult::Fail("frames runs in scenario files only");
            // Counts down in the lambda's own copy: for N = 3 it returns true at 3, 2 and 1 and
            // false at 0, which makes three frames. N = 0 runs none, and a quit request ends it
            // early.
            return CommandResult::WhileFrames([&engine, left = *ParseInt(a[0])](CommandResult&) mutable {
                return left-- > 0 && !engine.quitRequested;
            });
        },
        CheckFrameCount);
    console.RegisterCommand("screenshot", "FILE", "write a PNG of the window", [&console, &engine](Args a) {
        FrameDriver* driver = console.frameDriver();
        if (!driver) return CommandResult::Fail("screenshot runs in scenario files only");
        return driver->Screenshot(engine, a[0]);
    });
    console.RegisterCommand("quit", "", "stop and exit with the result so far", [](Args) {
        // Stopping is carried by the flag alone; the result stays Ok, so that quitting does not
        // itself count as a failure.
        CommandResult r = CommandResult::Ok();
        r.stop = true;
        return r;
    });
}

void RegisterInputCommands(Console& console) {
    Engine& engine = console.engine();
    console.RegisterCommand("press", "PATH", "click the button at PATH now, as a tap would",
                            [&engine](Args a) {
                                std::string why;
                                // Clicks the button directly, with no touch event and no frame in
                                // between, so the effects of the click are there for the next
                                // command. The "tap" command goes through the input instead.
                                auto* button = ActiveControl<Button>(engine, a[0], "button", why);
                                if (!button) return CommandResult::Fail(why);
                                if (!button->Click())
                                    return CommandResult::Fail("'" + a[0] + "' did not take the click");
                                return CommandResult::Ok();
                            });
    console.RegisterCommand("toggle", "PATH on|off", "switch the toggle at PATH as a tap would",
                            [&engine](Args a) {
                                std::string why;
                                auto* toggle = ActiveControl<Toggle>(engine, a[0], "toggle", why);
                                if (!toggle) return CommandResult::Fail(why);
                                // Sets a state instead of flipping it, so "on" sent twice leaves
                                // the toggle on. Any word but "on" means off.
                                toggle->SetIsOn(a[1] == "on");
                                return CommandResult::Ok();
                            });
    console.RegisterCommand(
        "touch", "X Y", "a touch at the reference-canvas point (1280 x 720) in the next frame",
        [&engine](Args a) {
            auto* input = engine.Find<Input>();
            if (!input) return CommandResult::Fail("this engine has no input");
            input->QueueTap({static_cast<float>(*ParseNumber(a[0])), static_cast<float>(*ParseNumber(a[1]))});
            return CommandResult::Ok();
        });
    console.RegisterCommand("tap", "PATH", "a touch at the centre of the widget at PATH in the next frame",
                            [&engine](Args a) {
                                std::string why;
                                GameObject* object = FindActive(engine, a[0], why);
                                if (!object) return CommandResult::Fail(why);
                                auto* rect = object->GetComponent<RectTransform>();
                                if (!rect) return CommandResult::Fail("'" + a[0] + "' is not a widget");
                                auto* input = engine.Find<Input>();
                                if (!input) return CommandResult::Fail("this engine has no input");
                                // The centre is measured now but the touch comes in the next
                                // frame, so a widget that is moving is touched where it was. Only
                                // an active object with a RectTransform is required; unlike
                                // "press", nothing asks whether it is interactable.
                                input->QueueTap(rect->WorldRect().center());
                                return CommandResult::Ok();
                            });
    console.RegisterCommand(
        "key", "NAME", "the key goes down in the next frame",
        [&console](Args a) {
            console.PressKey(KeyFromName(a[0]));
            return CommandResult::Ok();
        },
        CheckKeyName);
}

void RegisterStoreAndLog(Console& console) {
    Engine& engine = console.engine();
    console.RegisterCommand("store set", "KEY INT", "write one key of the settings store", [&engine](Args a) {
        std::string why;
        auto* store = Store(engine, why);
        if (!store) return CommandResult::Fail(why);
        store->SetInt(a[0], *ParseInt(a[1]));
        // Each change is committed at once, so a script needs no separate command to save.
        store->Commit();
        return CommandResult::Ok();
    });
    console.RegisterCommand("store clear", "", "erase every key of the settings store", [&engine](Args) {
        std::string why;
        auto* store = Store(engine, why);
        if (!store) return CommandResult::Fail(why);
        store->DeleteAll();
        store->Commit();
        return CommandResult::Ok();
    });
    console.RegisterCommand("log clear", "", "forget the log lines seen so far", [&console](Args) {
        // Moves the starting point for "expect log" and "expect nolog", so a script can check only
        // what a later step writes.
        console.ForgetLog();
        return CommandResult::Ok();
    });
}

void RegisterExpectations(Console& console) {
    Engine& engine = console.engine();
    console.RegisterCommand("expect store", "KEY INT", "the stored value equals INT", [&engine](Args a) {
        std::string why;
        auto* store = Store(engine, why);
        if (!store) return CommandResult::Fail(why);
        const int got = store->GetInt(a[0]);
        if (got != *ParseInt(a[1])) return Expected("store " + a[0] + " " + a[1], std::to_string(got));
        return CommandResult::Ok();
    });
    console.RegisterCommand("expect scene", "NAME", "the loaded scene's name", [&engine](Args a) {
        const std::string& got = engine.activeScene().name();
        if (got != a[0]) return Expected("scene " + a[0], got);
        return CommandResult::Ok();
    });
    console.RegisterCommand("expect text", "PATH TEXT", "the Text on the object at PATH reads TEXT exactly",
                            [&engine](Args a) {
                                // Built before the lookups because all three failures below quote
                                // it: no object, no Text on it, or different text. FindAny is
                                // used, so the text of a hidden object can be checked too.
                                const std::string what = "text " + a[0] + " " + Quote(a[1]);
                                GameObject* object = FindAny(engine, a[0]);
                                if (!object) return Expected(what, "no object '" + a[0] + "'");
                                auto* text = object->GetComponent<Text>();
                                if (!text) return Expected(what, "no Text on '" + a[0] + "'");
                                if (text->text() != a[1]) return Expected(what, Quote(text->text()));
                                return CommandResult::Ok();
                            });
    console.RegisterCommand(
        "expect active", "PATH", "the object is active in the hierarchy", [&engine](Args a) {
            // Engine::Find decides the outcome; the wider FindAny runs only after a failure, to
            // tell "inactive" from "no object".
            if (!engine.Find(a[0]))
                return Expected("active " + a[0], FindAny(engine, a[0]) ? "inactive" : "no object");
            return CommandResult::Ok();
        });
    console.RegisterCommand("expect inactive", "PATH", "the object is not active in the hierarchy, or absent",
                            [&engine](Args a) {
                                if (engine.Find(a[0])) return Expected("inactive " + a[0], "active");
                                return CommandResult::Ok();
                            });
    // Registers "expect interactable" and "expect notinteractable" from one body. `wanted` and
    // `name` are captured by value because they end with each pass of the loop, long before the
    // command runs. An absent object or control fails both forms, so "notinteractable" is not met
    // by a wrong path.
    for (const bool wanted : {true, false}) {
        const std::string name = wanted ? "interactable" : "notinteractable";
        console.RegisterCommand(
            "expect " + name, "PATH", wanted ? "the control takes presses" : "the control is disabled",
            [&engine, wanted, name](Args a) {
                GameObject* object = FindAny(engine, a[0]);
                if (!object) return Expected(name + " " + a[0], "no object");
                auto* control = object->GetComponent<Selectable>();
                if (!control) return Expected(name + " " + a[0], "no control");
                if (control->interactable() != wanted)
                    return Expected(name + " " + a[0], wanted ? "notinteractable" : "interactable");
                return CommandResult::Ok();
            });
    }
    console.RegisterCommand("expect log", "TEXT",
                            "a log line equal to TEXT was written since the start or the last "
                            "log clear",
                            [&console](Args a) {
                                auto lines = console.RecentLog();
                                // The whole line must match: "saved" does not find "saved slot 1".
                                if (std::find(lines.begin(), lines.end(), a[0]) == lines.end())
                                    return Expected("log " + Quote(a[0]), "no such line");
                                return CommandResult::Ok();
                            });
    console.RegisterCommand("expect nolog", "TEXT",
                            "no log line equal to TEXT since the start or the last log clear",
                            [&console](Args a) {
                                auto lines = console.RecentLog();
                                if (std::find(lines.begin(), lines.end(), a[0]) != lines.end())
                                    return Expected("nolog " + Quote(a[0]), "the line");
                                return CommandResult::Ok();
                            });
    console.RegisterCommand("expect timescale", "NUMBER", "the engine time scale", [&engine](Args a) {
        const double got = engine.time.timeScale;
        if (std::abs(got - *ParseNumber(a[0])) > kDefaultTolerance)
            return Expected("timescale " + a[0], FormatConsoleValue(got));
        return CommandResult::Ok();
    });
    console.RegisterCommand(
        "expect value", "NAME VALUE [TOLERANCE]",
        "a registered value (numbers within TOLERANCE, default 0.001; text exactly)", [&console](Args a) {
            const std::string what = "value " + a[0] + " " + a[1];
            auto value = console.ReadValue(a[0]);
            if (!value) return Expected(what, "no value named '" + a[0] + "'");
            const std::string got = FormatConsoleValue(*value);
            // Text is settled first and returns here, so a tolerance given for a text value has no
            // effect.
            if (auto* text = std::get_if<std::string>(&*value)) {
                if (*text != a[1]) return Expected("value " + a[0] + " " + Quote(a[1]), Quote(*text));
                return CommandResult::Ok();
            }
            // Stays empty when the argument is not a number, which fails the comparison below
            // unless the value is a bool and the word is true or false.
            auto wanted = ParseNumber(a[1]);
            if (std::holds_alternative<bool>(*value) && (a[1] == "true" || a[1] == "false"))
                wanted = a[1] == "true" ? 1.0 : 0.0;
            // Bools are compared as 1 and 0, so a true value meets both "true" and "1". What is
            // neither text nor bool must hold a double: std::get throws on any other type, so a
            // new kind of ConsoleValue needs its own branch here.
            const double reading = std::holds_alternative<bool>(*value) ? (std::get<bool>(*value) ? 1.0 : 0.0)
                                                                        : std::get<double>(*value);
            const double tolerance = a.size() > 2 ? *ParseNumber(a[2]) : kDefaultTolerance;
            // A difference equal to the tolerance still passes. With the default 0.001, a reading
            // of 0.5004 meets 0.5 and one of 0.502 does not.
            if (!wanted || std::abs(reading - *wanted) > tolerance) return Expected(what, got);
            return CommandResult::Ok();
        });
}

void RegisterValuesAndHelp(Console& console) {
    console.RegisterCommand("set", "NAME VALUE", "write a registered value that allows writing",
                            [&console](Args a) { return console.WriteValue(a[0], a[1]); });
    console.RegisterCommand("values", "", "print every registered value with its current reading",
                            [&console](Args) {
                                std::string out;
                                // ReadValue is dereferenced without a test because each name comes
                                // straight from the console's own list.
                                for (const auto& name : console.ValueNames())
                                    out += name + " = " + FormatConsoleValue(*console.ReadValue(name)) + "\n";
                                return CommandResult::Ok(out);
                            });
    console.RegisterCommand("help", "", "list every command",
                            [&console](Args) { return CommandResult::Ok(console.HelpText()); });
}

}  // namespace

// The lambdas registered here hold references to the console and its engine, so both must outlive
// the last command or value reading.
void RegisterBuiltinCommands(Console& console) {
    RegisterStepping(console);
    RegisterInputCommands(console);
    RegisterGamepadAndMouse(console);
    RegisterStoreAndLog(console);
    RegisterExpectations(console);
    RegisterValuesAndHelp(console);
}

}  // namespace engine
