#pragma once
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/settings/PlayerSettings.h"

namespace settings {

// The settings screen beside the music and sound switches: a page of rows per subject, each row a
// setting with its value between a "<" and a ">" (or a switch), and the key bindings, where pressing a
// binding's button waits for the next key, mouse button or gamepad button and binds it, or says why not.
class SettingsMenu final : public engine::Component {
public:
    struct ValueRow {
        Setting setting;
        engine::Text* value = nullptr;     // rows with "<" and ">"
        engine::Toggle* toggle = nullptr;  // switch rows
    };
    struct BindRow {
        touch::Action action;
        engine::Text* keyboard = nullptr;  // the captions of its two buttons
        engine::Text* gamepad = nullptr;
    };
    std::vector<ValueRow> rows;
    std::vector<BindRow> bindings;
    std::vector<engine::GameObject*> pages;
    std::vector<engine::Button*> tabs;  // one per page, the open page's highlighted
    engine::Text* message = nullptr;    // what the last rebind did
    engine::GameObject* prompt = nullptr;
    engine::Text* promptText = nullptr;

    void ShowPage(size_t page);
    // One step of a row's value up (+1) or down (-1).
    void Step(Setting setting, int direction);
    void Switch(Setting setting, bool on);
    // Waits for the next key or mouse button (or gamepad button) to bind the action to.
    void StartBinding(touch::Action action, bool gamepad);
    void ResetBindings(bool gamepad);

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void Refresh();
    void StopWaiting();

    std::optional<std::pair<touch::Action, bool>> waiting_;
    std::int64_t waitingSince_ = 0;
};

}  // namespace settings
