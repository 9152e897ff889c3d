#pragma once
#include <string>

namespace progress {

// What one run of the game carries from screen to screen, outside the settings store: the map picked on
// the level screen, its page, the briefing's enemy count and the mission's timer. Each screen that the
// rules say owns one of them names it as its own class-wide value (`LevelSelection_Script::loadedLevelName`,
// `LevelObjective::levelEnemies`, `MyGame_Script::timeCount`), a reference to the value kept here, so
// the screens that read it need not know that screen.
struct CrossScreen {
    static std::string loadedLevelName;  // the selected map's scene name
    static int levelno;                  // the first level of the level screen's page
    static int levelEnemies;             // the briefing's enemy count
    static float timeCount;              // the mission timer, set by the briefing
    static void ResetClassWideState();
};

}  // namespace progress
