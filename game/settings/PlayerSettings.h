#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kits/touch/Bindings.h"

namespace engine {
class SettingsStore;
}

// The player's settings beside the music and sound switches: controls, sound, picture, key bindings.
// Each is a whole number in the settings store under a key of its own ("settings.fieldOfView",
// "bind.key.fire", "bind.pad.fire"); a missing key reads as the default.
namespace settings {

enum class Setting : std::uint8_t {
    MouseSensitivity,  // percent of 0.15 degrees per pixel
    InvertLook,        // 0 or 1
    FieldOfView,       // degrees
    MusicVolume,       // percent
    EffectsVolume,     // percent
    TouchControls,     // 0 automatic, 1 always, 2 never
    FrameRate,         // 0 or 1: the frame-rate display
    Quality,           // 0 low, 1 medium, 2 high
    Fullscreen,        // 0 or 1
    Vsync,             // 0 or 1
    UiScale,           // percent of the HUD's size
    PadDeadZone,       // percent of a stick's travel
    PadSensitivity,    // percent of 140 degrees per second
    Count
};
inline constexpr size_t kSettingCount = static_cast<size_t>(Setting::Count);

// How a setting is kept, bounded and shown.
struct SettingInfo {
    Setting setting;
    std::string_view name;   // "mouseSensitivity": the store key is "settings." + name, the console's too
    std::string_view title;  // "Mouse sensitivity"
    int min, max, step, fallback;
    enum class Shown : std::uint8_t { Percent, Degrees, Switch, Choice } shown;
    std::array<std::string_view, 3> choices{};  // the names of a choice's values
};
const SettingInfo& InfoOf(Setting setting);
// "settings.mouseSensitivity"
std::string StoreKey(Setting setting);
// "bind.key.fire" and "bind.pad.fire"
std::string BindingKey(touch::Action action, bool gamepad);
// "150 %", "90", "on", "high"
std::string Shown(Setting setting, int value);

class PlayerSettings {
public:
    int Get(Setting s) const { return values_[static_cast<size_t>(s)]; }
    bool On(Setting s) const { return Get(s) != 0; }
    // Holds the value inside the setting's bounds.
    void Set(Setting s, int value);
    touch::Bindings bindings = touch::Bindings::Defaults();

    PlayerSettings();
    // What the store holds, each setting at its default where it holds nothing usable; every value the
    // store holds but cannot be used is named in `problems`.
    static PlayerSettings Load(const engine::SettingsStore& store, std::vector<std::string>& problems);
    // Writes every setting and binding.
    void Save(engine::SettingsStore& store) const;

    friend bool operator==(const PlayerSettings&, const PlayerSettings&) = default;

private:
    std::array<int, kSettingCount> values_{};
};

}  // namespace settings
