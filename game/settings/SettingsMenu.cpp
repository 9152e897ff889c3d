/*
 * Drives the settings screen: it writes changes into GameSettings and redraws the rows from what
 * is stored there. Step, Switch and ResetBindings each change a value and then call Refresh, so
 * the labels show the stored result, not the requested one. Rebinding spans several frames:
 * StartBinding records the action and holds the UI focus, OnUpdate watches the input, and
 * StopWaiting ends the wait however it finishes.
 */
#include "game/settings/SettingsMenu.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/UiFocus.h"
#include "game/settings/GameSettings.h"

namespace settings {

namespace {

constexpr glm::vec4 kOpenTab{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kOtherTab{0.55f, 0.6f, 0.65f, 1.0f};

void HoldFocus(bool on) {
    if (auto* focus = engine::Engine::Current().Find<engine::UiFocus>()) focus->Hold(on);
}

}  // namespace

void SettingsMenu::OnEnable() {
    ShowPage(0);
    if (message) message->SetText("");
    Refresh();
}

void SettingsMenu::OnDisable() {
    StopWaiting();
}

// Ends a pending wait first, so no prompt stays up over another page. An index past the last page
// hides them all.
void SettingsMenu::ShowPage(size_t page) {
    StopWaiting();
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i]) pages[i]->SetActive(i == page);
    for (size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i]) tabs[i]->normalColor = i == page ? kOpenTab : kOtherTab;
}

void SettingsMenu::Step(Setting setting, int direction) {
    auto* game = Find();
    if (!game) return;
    const SettingInfo& info = InfoOf(setting);
    // With min 0, max 3 and step 1, going up from 3 gives 4, which a choice turns into 0; going
    // down from 0 gives -1, which becomes 3.
    int value = game->current().Get(setting) + direction * info.step;
    // A choice goes round; a number stops at its ends.
    if (info.shown == SettingInfo::Shown::Choice)
        value = value > info.max ? info.min : value < info.min ? info.max : value;
    game->Set(setting, value);
    Refresh();
}

void SettingsMenu::Switch(Setting setting, bool on) {
    if (auto* game = Find()) game->Set(setting, on ? 1 : 0);
    Refresh();
}

void SettingsMenu::StartBinding(touch::Action action, bool gamepad) {
    waiting_ = {action, gamepad};
    // The press that opened the wait is not the one to bind.
    waitingSince_ = engine::Engine::Current().time.frameCount;
    HoldFocus(true);
    if (prompt) prompt->SetActive(true);
    if (promptText)
        promptText->SetText(
            std::string(gamepad ? "Press a gamepad button for " : "Press a key or a mouse button for ") +
            std::string(touch::ActionTitle(action)) + " (Escape or Start cancels)");
}

void SettingsMenu::StopWaiting() {
    // OnDisable and ShowPage call this without knowing whether a wait is on, so the focus hold is
    // released only if StartBinding took it.
    if (!waiting_) return;
    waiting_.reset();
    HoldFocus(false);
    if (prompt) prompt->SetActive(false);
}

void SettingsMenu::ResetBindings(bool gamepad) {
    if (auto* game = Find()) game->ResetBindings(gamepad);
    if (message)
        message->SetText(gamepad ? "Gamepad buttons back to their defaults" : "Keys back to their defaults");
    Refresh();
}

void SettingsMenu::OnUpdate() {
    if (!waiting_ || engine::Engine::Current().time.frameCount == waitingSince_) return;
    const auto& input = engine::GetInput();
    // Copied out, because StopWaiting clears waiting_ before the action is used.
    const auto [action, gamepad] = *waiting_;
    // Either way out, whichever column was pressed: a keyboard player may have opened a gamepad wait.
    const bool cancelled =
        input.GetButtonDown(engine::GamepadButton::Start) || input.GetKeyDown(engine::Key::Escape);
    const bool touched =
        std::any_of(input.touches().begin(), input.touches().end(), [&](const engine::Touch& t) {
            return t.phase == engine::TouchPhase::Began && input.device() == engine::InputDevice::Touch;
        });
    // Tested before PressedNow, so Escape and Start end the wait and never reach Bind.
    if (cancelled || touched) {
        StopWaiting();
        return;
    }
    const auto pressed = touch::PressedNow(input, gamepad);
    if (!pressed) return;
    // The wait ends before Bind answers, so a refused press closes the prompt too and the player
    // has to start again.
    StopWaiting();
    auto* game = Find();
    if (!game) return;
    const auto refused = game->Bind(action, *pressed);
    if (message)
        message->SetText(refused ? *refused
                                 : std::string(touch::ActionTitle(action)) + ": " + pressed->Name());
    Refresh();
}

void SettingsMenu::Refresh() {
    auto* game = Find();
    if (!game) return;
    const PlayerSettings& s = game->current();
    for (const ValueRow& row : rows) {
        if (row.value) row.value->SetText(Shown(row.setting, s.Get(row.setting)));
        // Sets the switch without notifying, so a redraw is not taken for a change by the player.
        if (row.toggle) row.toggle->SetIsOnWithoutNotify(s.On(row.setting));
    }
    for (const BindRow& row : bindings) {
        if (row.keyboard) row.keyboard->SetText(s.bindings.keyboard(row.action).Name());
        if (row.gamepad) {
            // The left stick moves whatever the buttons do.
            const bool move = row.action <= touch::Action::Right;
            const touch::Binding& b = s.bindings.gamepad(row.action);
            row.gamepad->SetText(move && b.none() ? "left stick" : b.Name());
        }
    }
}

}  // namespace settings
