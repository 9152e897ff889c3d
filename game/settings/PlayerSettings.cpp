/*
 * Describes the numeric settings in one table and moves them, along with the key bindings, to and
 * from the store. The table supplies the defaults, bounds, key names and display words, and a
 * setting's enum value is its row number. Load begins with the defaults and lays the usable stored
 * values over them, reporting the rest. Numbers are judged one by one, but bindings also have to
 * agree within their side, keyboard or gamepad.
 */
#include "game/settings/PlayerSettings.h"

#include <algorithm>

#include "engine/store/SettingsStore.h"

namespace settings {

namespace {

using Shown = SettingInfo::Shown;

// clang-format off
const SettingInfo kSettings[] = {
    {Setting::MouseSensitivity, "mouseSensitivity", "Mouse sensitivity",  10, 400, 10, 100, Shown::Percent},
    {Setting::InvertLook,       "invertLook",       "Invert look",         0,   1,  1,   0, Shown::Switch},
    {Setting::FieldOfView,      "fieldOfView",      "Field of view",      50, 100,  5,  60, Shown::Degrees},
    {Setting::MusicVolume,      "musicVolume",      "Music volume",        0, 100, 10, 100, Shown::Percent},
    {Setting::EffectsVolume,    "effectsVolume",    "Effects volume",      0, 100, 10, 100, Shown::Percent},
    {Setting::TouchControls,    "touchControls",    "Touch controls",      0,   2,  1,   0, Shown::Choice,
     {"automatic", "always", "never"}},
    {Setting::FrameRate,        "frameRate",        "Frame rate",          0,   1,  1,   0, Shown::Switch},
    {Setting::Quality,          "quality",          "Graphics quality",    0,   2,  1,   2, Shown::Choice,
     {"low", "medium", "high"}},
    {Setting::Fullscreen,       "fullscreen",       "Fullscreen",          0,   1,  1,   0, Shown::Switch},
    {Setting::Vsync,            "vsync",            "Vertical sync",       0,   1,  1,   1, Shown::Switch},
    // Up to the size the 16:9 display was laid out at: any bigger and the mini-map meets the move stick.
    {Setting::UiScale,          "uiScale",          "HUD size",           70, 100,  5, 100, Shown::Percent},
    {Setting::PadDeadZone,      "padDeadZone",      "Stick dead zone",     5,  50,  5,  20, Shown::Percent},
    {Setting::PadSensitivity,   "padSensitivity",   "Stick sensitivity",  25, 300, 25, 100, Shown::Percent},
};
// clang-format on
static_assert(std::size(kSettings) == kSettingCount);

// Puts every action of one side back to its default when the stored bindings give one input to two
// actions (a store written by hand), so no key is left doing two things.
bool SideIsConsistent(const touch::Bindings& b, bool gamepad) {
    // Each bound input must lead back to the action that holds it. If fire and jump both hold J,
    // BoundTo(J) can name only one of them, so the other fails. Unbound actions are skipped, since
    // several may be empty at once. The function only reports; Load does the reset.
    for (size_t i = 0; i < touch::kActionCount; ++i) {
        const auto input = b.Of(static_cast<touch::Action>(i), gamepad);
        if (!input.none() && b.BoundTo(input) != static_cast<touch::Action>(i)) return false;
    }
    return true;
}

}  // namespace

const SettingInfo& InfoOf(Setting setting) {
    // The enum value is the index, so the rows must stand in the enum's order; the static_assert
    // checks their number only. Setting::Count has no row and must not be passed.
    return kSettings[static_cast<size_t>(setting)];
}

std::string StoreKey(Setting setting) {
    return "settings." + std::string(InfoOf(setting).name);
}

std::string BindingKey(touch::Action action, bool gamepad) {
    // The key holds the action's name, not its number, so reordering the actions does not move
    // stored bindings.
    return std::string(gamepad ? "bind.pad." : "bind.key.") + std::string(touch::ActionName(action));
}

std::string Shown(Setting setting, int value) {
    const SettingInfo& info = InfoOf(setting);
    switch (info.shown) {
        case Shown::Percent:
            return std::to_string(value) + " %";
        case Shown::Degrees:
            return std::to_string(value);
        case Shown::Switch:
            return value ? "on" : "off";
        case Shown::Choice:
            break;
    }
    // Clamping keeps the index inside the three names: a quality of 5 shows "high".
    return std::string(info.choices[static_cast<size_t>(std::clamp(value, 0, 2))]);
}

PlayerSettings::PlayerSettings() {
    for (const auto& info : kSettings) values_[static_cast<size_t>(info.setting)] = info.fallback;
}

void PlayerSettings::Set(Setting s, int value) {
    const SettingInfo& info = InfoOf(s);
    // Only the bounds are enforced, not the step: a field of view of 120 becomes 100, while 63
    // stays 63.
    values_[static_cast<size_t>(s)] = std::clamp(value, info.min, info.max);
}

PlayerSettings PlayerSettings::Load(const engine::SettingsStore& store, std::vector<std::string>& problems) {
    PlayerSettings p;
    for (const auto& info : kSettings) {
        const std::string key = StoreKey(info.setting);
        // A missing key keeps the constructor's default and is not reported as a problem.
        if (!store.HasKey(key)) continue;
        const int stored = store.GetInt(key);
        p.Set(info.setting, stored);
        // Set clamps, so a value that reads back differently was out of bounds: a stored
        // fieldOfView of 30 comes back as 50.
        if (p.Get(info.setting) != stored)
            problems.push_back(key + " holds " + std::to_string(stored) + ", outside " +
                               std::to_string(info.min) + ".." + std::to_string(info.max) + "; using " +
                               std::to_string(p.Get(info.setting)));
    }
    // The working copy starts with the defaults, so actions without a stored key still take part
    // in the consistency check.
    touch::Bindings stored = p.bindings;
    for (bool gamepad : {false, true}) {
        for (size_t i = 0; i < touch::kActionCount; ++i) {
            const auto action = static_cast<touch::Action>(i);
            const std::string key = BindingKey(action, gamepad);
            if (!store.HasKey(key)) continue;
            const auto input = touch::Binding::FromCode(store.GetInt(key));
            // Turns down a code that decodes to no binding, an input from the other side, and one
            // that KeptInput claims. An empty binding belongs to neither side, so it skips the
            // side test.
            if (!input || (!input->none() && input->onGamepad() != gamepad) || touch::KeptInput(*input)) {
                problems.push_back(key + " holds " + std::to_string(store.GetInt(key)) +
                                   ", which it can't be bound to; keeping the default");
                continue;
            }
            stored.Set(action, gamepad, *input);
        }
        // Checked only after the whole side is read, because two swapped inputs would clash
        // halfway through. A stored input can also clash with the default of an action that has no
        // key. The reset covers this side and leaves the other alone.
        if (!SideIsConsistent(stored, gamepad)) {
            problems.push_back(std::string("the stored ") + (gamepad ? "gamepad" : "keyboard") +
                               " bindings give one input to two actions; using the defaults");
            gamepad ? stored.ResetGamepad() : stored.ResetKeyboard();
        }
    }
    p.bindings = stored;
    return p;
}

void PlayerSettings::Save(engine::SettingsStore& store) const {
    // Values still at their default are written too, so a fallback changed later in the table does
    // not reach a store that has been saved.
    for (const auto& info : kSettings) store.SetInt(StoreKey(info.setting), Get(info.setting));
    for (bool gamepad : {false, true})
        for (size_t i = 0; i < touch::kActionCount; ++i) {
            const auto action = static_cast<touch::Action>(i);
            // Code must stay the inverse of the FromCode call in Load, or saved bindings would not
            // read back.
            store.SetInt(BindingKey(action, gamepad), bindings.Of(action, gamepad).Code());
        }
}

}  // namespace settings
