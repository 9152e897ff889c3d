#pragma once
#include "engine/core/GameObject.h"
#include "game/frontend/MainMenu_Script.h"
#include "game/progress/SoundController.h"
#include "scenes/WidgetBuilder.h"

namespace scenes {

// The menu's settings panel "settingPanel": the pages "General" (the music and sound switches
// "ToggleMusic" and "ToggleSound", the volumes), "Controls", "Display" and "Keys" (a row per action
// with its "Key" and "Pad" buttons, "ResetKeys", "ResetPad"), the tabs "TabGeneral" ... and "SettingClose".
// A row is named after its setting ("MouseSensitivity") and holds "Less", "Value" and "More", or is a
// switch row.
engine::GameObject& BuildSettingPanel(const ui::WidgetBuilder& b, engine::GameObject& canvas,
                                      MainMenu_Script& menu, SoundController& sounds);

}  // namespace scenes
