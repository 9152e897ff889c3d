/*
 * Holds the live player settings and spreads them to the subsystems that use them. Install creates
 * the object, whose constructor loads the store, then applies the values and registers console
 * access. Changes from the setters and the console meet in Changed, which saves the whole set and
 * then applies it. Apply looks its targets up afresh each time and skips absent subsystems, so it
 * can be repeated after every scene load.
 */
#include "game/settings/GameSettings.h"

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/console/Console.h"
#include "engine/core/DisplaySettings.h"
#include "engine/store/SettingsStore.h"
#include "kits/shooter/KitPlayer.h"
#include "kits/touch/TouchControls.h"

namespace settings {

namespace {

using touch::Action;
using touch::Binding;

// Turns a whole percentage into a factor: 150 becomes 1.5.
float Percent(const PlayerSettings& s, Setting setting) {
    return static_cast<float>(s.Get(setting)) / 100.0f;
}

// Searches the action names in order for an exact match; an unknown name gives nullopt.
std::optional<Action> ActionNamed(std::string_view name) {
    for (size_t i = 0; i < touch::kActionCount; ++i)
        if (touch::ActionName(static_cast<Action>(i)) == name) return static_cast<Action>(i);
    return std::nullopt;
}

// An input by its console name: a key's ("J", "Shift"), "MouseLeft", "MouseRight", "MouseMiddle"; on the
// gamepad a button's ("A", "LB", "Up") or "LT" and "RT".
std::optional<Binding> InputNamed(std::string_view name, bool gamepad) {
    // LT and RT are tested before the button names because they become trigger bindings, not
    // button bindings.
    if (gamepad) {
        if (name == "LT" || name == "RT") return Binding::Trigger(name == "RT");
        const auto button = engine::GamepadButtonFromName(name);
        if (button != engine::GamepadButton::Count) return Binding::Of(button);
        return std::nullopt;
    }
    const std::pair<std::string_view, engine::MouseButton> mouse[] = {
        {"MouseLeft", engine::MouseButton::Left},
        {"MouseRight", engine::MouseButton::Right},
        {"MouseMiddle", engine::MouseButton::Middle}};
    for (auto [word, button] : mouse)
        if (name == word) return Binding::Of(button);
    const engine::Key key = engine::KeyFromName(name);
    if (key != engine::Key::Unknown) return Binding::Of(key);
    return std::nullopt;
}

// The lambdas hold a reference to game, so it must live as long as the console can call them.
void RegisterConsole(engine::Console& console, GameSettings& game) {
    for (size_t i = 0; i < kSettingCount; ++i) {
        const auto setting = static_cast<Setting>(i);
        console.RegisterValue(
            StoreKey(setting),
            [&game, setting]() -> engine::ConsoleValue { return double(game.current().Get(setting)); },
            [&game, setting](const engine::ConsoleValue& v) {
                const double d = std::get<double>(v);
                const SettingInfo& info = InfoOf(setting);
                // Fractions and out-of-range numbers are turned down here because Set would clamp
                // them: 500 for mouseSensitivity returns false instead of becoming 400. NaN fails
                // the first test, as it never equals itself.
                if (d != std::floor(d) || d < info.min || d > info.max) return false;
                game.Set(setting, static_cast<int>(d));
                return true;
            });
    }
    for (bool gamepad : {false, true})
        for (size_t i = 0; i < touch::kActionCount; ++i) {
            const auto action = static_cast<Action>(i);
            // Registered with a getter only; the console changes bindings through the bind
            // command, which can give a reason for a refusal.
            console.RegisterValue(BindingKey(action, gamepad),
                                  [&game, action, gamepad]() -> engine::ConsoleValue {
                                      return game.current().bindings.Of(action, gamepad).Name();
                                  });
        }
    console.RegisterCommand(
        "bind", "key|pad ACTION INPUT",
        "bind an action (fire, jump, ...) to a key (J, Shift, MouseLeft) or a gamepad button (A, LB, RT), "
        "as the settings screen does",
        [&game](engine::Console::Args a) {
            // This only picks the set of names the input is looked up in; Bind is given the action
            // and the input, not the side.
            const bool gamepad = a[0] == "pad";
            const auto action = ActionNamed(a[1]);
            if (!action) return engine::CommandResult::Fail("no action named '" + a[1] + "'");
            const auto input = InputNamed(a[2], gamepad);
            if (!input)
                return engine::CommandResult::Fail("'" + a[2] + "' is not " +
                                                   (gamepad ? "a gamepad button" : "a key or mouse button"));
            if (auto refused = game.Bind(*action, *input)) return engine::CommandResult::Fail(*refused);
            return engine::CommandResult::Ok();
        });
}

}  // namespace

// Every int has an answer: 0 and below give half scale, 2 and above give full scale.
float ResolutionScaleOf(int quality) {
    return quality <= 0 ? 0.5f : quality == 1 ? 0.75f : 1.0f;
}

// Without a store, settings_ keeps the defaults from its own constructor. Problems found while
// loading are logged and do not stop the start.
GameSettings::GameSettings(engine::Engine& engine) : engine_(engine) {
    if (auto* store = engine.Find<engine::SettingsStore>()) {
        std::vector<std::string> problems;
        settings_ = PlayerSettings::Load(*store, problems);
        for (const auto& problem : problems) engine.log.Write("Settings: " + problem);
    }
}

void GameSettings::Set(Setting setting, int value) {
    settings_.Set(setting, value);
    Changed();
}

std::optional<std::string> GameSettings::Bind(touch::Action action, touch::Binding input) {
    // A refusal returns before Changed, so nothing is saved or applied.
    if (auto refused = settings_.bindings.Bind(action, input)) return refused;
    Changed();
    return std::nullopt;
}

void GameSettings::ResetBindings(bool gamepad) {
    gamepad ? settings_.bindings.ResetGamepad() : settings_.bindings.ResetKeyboard();
    Changed();
}

void GameSettings::Changed() {
    if (auto* store = engine_.Find<engine::SettingsStore>()) settings_.Save(*store);
    Apply();
}

void GameSettings::Apply() {
    const PlayerSettings& s = settings_;
    if (auto* controls = engine_.Find<touch::TouchControls>()) {
        auto& c = controls->settings;
        c.mouseSensitivity = Percent(s, Setting::MouseSensitivity);
        c.invertLook = s.On(Setting::InvertLook);
        c.padDeadZone = Percent(s, Setting::PadDeadZone);
        c.padSensitivity = Percent(s, Setting::PadSensitivity);
        // The stored 0, 1 or 2 is cast straight to TouchShown, so that enum's order must match the
        // choices in the settings table.
        c.touchShown = static_cast<touch::TouchShown>(s.Get(Setting::TouchControls));
        c.bindings = s.bindings;
    }
    if (auto* display = engine_.Find<engine::DisplaySettings>()) {
        display->fullscreen = s.On(Setting::Fullscreen);
        display->vsync = s.On(Setting::Vsync);
        display->showFrameRate = s.On(Setting::FrameRate);
        // Quality drives two values: the effects level by a direct cast, which ties it to that
        // enum's order, and the resolution scale, where 1 gives 0.75.
        display->effects = static_cast<engine::DisplaySettings::Effects>(s.Get(Setting::Quality));
        display->resolutionScale = ResolutionScaleOf(s.Get(Setting::Quality));
        display->hudScale = Percent(s, Setting::UiScale);
    }
    if (auto* audio = engine_.Find<engine::AudioSystem>()) {
        audio->SetVolume(engine::AudioChannel::Music, Percent(s, Setting::MusicVolume));
        audio->SetVolume(engine::AudioChannel::Effects, Percent(s, Setting::EffectsVolume));
    }
    // Passed on in degrees, unlike the percentages above. Players belong to a scene, so those of a
    // newly loaded one get the value when SceneLoaded calls Apply.
    const auto fieldOfView = static_cast<float>(s.Get(Setting::FieldOfView));
    for (auto* player : engine_.activeScene().FindObjectsOfType<kit::KitPlayer>())
        player->fieldOfView = fieldOfView;
}

GameSettings& Install(engine::Engine& engine) {
    // The display settings must exist before Apply, which skips whatever it cannot find. Controls
    // and audio are not created here, so they need to be present already to receive the first
    // values.
    engine.Ensure<engine::DisplaySettings>();
    GameSettings& game = engine.Ensure<GameSettings>(engine);
    game.Apply();
    if (auto* console = engine.Find<engine::Console>()) RegisterConsole(*console, game);
    return game;
}

GameSettings* Find() {
    // HasCurrent is asked first, so a call with no current engine gives null, as does one made
    // before Install.
    return engine::Engine::HasCurrent() ? engine::Engine::Current().Find<GameSettings>() : nullptr;
}

}  // namespace settings
