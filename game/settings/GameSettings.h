#pragma once
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "game/settings/PlayerSettings.h"

namespace settings {

// The player's settings in a running game: read from the store when installed, applied at once to the
// controls, the sound, the picture and the players of every scene that loads, and stored with every
// change.
class GameSettings final : public engine::Subsystem {
public:
    explicit GameSettings(engine::Engine& engine);

    const PlayerSettings& current() const { return settings_; }
    void Set(Setting setting, int value);
    // Binds an action on its input's side; the refusal, when there is one, changes nothing.
    std::optional<std::string> Bind(touch::Action action, touch::Binding input);
    void ResetBindings(bool gamepad);

    // Pushes the settings into the controls, the audio, the display and the scene's players.
    void Apply();
    void SceneLoaded(engine::Engine&, engine::Scene&) override { Apply(); }

private:
    void Changed();

    engine::Engine& engine_;
    PlayerSettings settings_;
};

// Reads the settings, applies them and registers their console values and the `bind` command.
// Install after the controls kit and the store.
GameSettings& Install(engine::Engine& engine);
GameSettings* Find();

// The resolution scale of the 3D view at each graphics quality.
float ResolutionScaleOf(int quality);

}  // namespace settings
