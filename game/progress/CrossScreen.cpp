/*
 * Defines the static values that outlive a screen, and a reset that returns them to the empty and
 * zero state they start with.
 */
#include "game/progress/CrossScreen.h"

namespace progress {

std::string CrossScreen::loadedLevelName;
int CrossScreen::levelno = 0;
int CrossScreen::levelEnemies = 0;
float CrossScreen::timeCount = 0.0f;

void CrossScreen::ResetClassWideState() {
    loadedLevelName.clear();
    levelno = 0;
    levelEnemies = 0;
    timeCount = 0.0f;
}

}  // namespace progress
