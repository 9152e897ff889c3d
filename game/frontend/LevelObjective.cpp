/*
 * Turns the stored level number into a mission. When the screen is enabled, the level table sets
 * the enemy count and the time in progress::CrossScreen, and the objective is built from both and
 * typed out. The start button then shows the loading panel and, a second later, loads the scene
 * named by the level selection.
 */
#include "game/frontend/LevelObjective.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"
#include "game/frontend/LevelSelection_Script.h"
#include "game/frontend/Panels.h"
#include "game/progress/ClickSound.h"
#include "game/progress/Keys.h"
#include "game/progress/TypeWriter.h"

namespace {
// The time as the objective prints it: general format, at most 7 significant digits.
std::string FormatSeconds(float seconds) {
    // Whole times print without a decimal point, so 120 gives "120"; 32 characters hold any float
    // in this format.
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(seconds));
    return text;
}
}  // namespace

void LevelObjective::ApplyLevelTable(int level) {
    auto& random = engine::Engine::Current().random;
    // A band with fixed bounds: the count is drawn from minimum inclusive to maximum exclusive.
    auto band = [&](int minimum, int maximum, float seconds) {
        minimumEnemies = minimum;
        maximumEnemies = maximum;
        levelEnemies = random.Range(minimum, maximum);
        progress::CrossScreen::timeCount = seconds;
    };
    // The count is given outright here and the bounds are only recorded: level 2 stores 1 and 3
    // with a count of 2.
    auto fixed = [&](int minimum, int maximum, int count, float seconds) {
        minimumEnemies = minimum;
        maximumEnemies = maximum;
        levelEnemies = count;
        progress::CrossScreen::timeCount = seconds;
    };
    if (level == 1) {
        fixed(0, 1, 1, 120);
    } else if (level == 2) {
        fixed(1, 3, 2, 120);
    } else if (level == 3) {
        fixed(3, 6, 3, 180);
    } else if (level >= 4 && level <= 10) {
        // Levels 5 and 10 draw the bounds first, 0 or 1 and 5 or 6, then the count between them;
        // bounds of 1 and 6 give 1 to 5 enemies.
        if (level % 5 == 0)
            band(random.Range(0, 2), random.Range(5, 7), 300);
        else
            band(4, 7, 300);
    } else if (level >= 11 && level <= 30) {
        band(5, 7, 300);
    } else if (level >= 31 && level <= 50) {
        band(6, 8, 360);
    } else if (level >= 51 && level <= 100) {
        band(7, 10, 420);
    } else if (level >= 101 && level <= 1000) {
        band(10, 15, 500);
    }
}

void LevelObjective::OnEnable() {
    // The table must run first, because the sentence reads the count and time it sets; level 2
    // gives "Find and Kill 2 terrorist! in 120 seconds".
    ApplyLevelTable(engine::Prefs().GetInt(keys::SelectLevel));
    currentWord = "Find and Kill " + std::to_string(levelEnemies) + " terrorist! in " +
                  FormatSeconds(progress::CrossScreen::timeCount) + " seconds";
    StartSequence(TypeText());
    engine::Log("levelEnemies " + std::to_string(levelEnemies));
}

engine::Sequence LevelObjective::TypeText() {
    // The typewriter gets pointers to currentWord and letterPause, so both must outlive the
    // sequence and cannot become locals.
    return game::TypeWriter({.target = objectiveText,
                             .source = &currentWord,
                             .pause = &letterPause,
                             .letterSound = typeSound,
                             .onFinished = {}});
}

void LevelObjective::GameStartBtn() {
    engine::Log("level: " + std::to_string(engine::Prefs().GetInt(keys::SelectLevel)));
    StartSequence(ShowAdsLevel());
}

engine::Sequence LevelObjective::ShowAdsLevel() {
    engine::Log("scene name" + LevelSelection_Script::loadedLevelName);
    ButtonClick();
    frontend::Show(loading, true);
    co_await engine::Wait(1.0);
    engine::Engine::Current().LoadScene(LevelSelection_Script::loadedLevelName);
}

void LevelObjective::ButtonClick() {
    sound::PlayClick(btnSound);
}
