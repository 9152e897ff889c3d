/*
 * Sets the starting panels, copies the coin balance to its label every update and offers handlers
 * that switch the reward panels. Unwired panels and labels are skipped.
 */
#include "game/frontend/SliderController.h"

#include <charconv>

#include "engine/core/Engine.h"
#include "game/frontend/Panels.h"
#include "game/progress/Coins.h"

using frontend::Show;

void SliderController::OnStart() {
    Show(gos_Menu, true);
    Show(gos_DogSelection, false);
}

void SliderController::OnUpdate() {
    if (totalScore) totalScore->SetText(std::to_string(coins::Balance()));
}

void SliderController::VideoDialogue() {
    Show(gos_watchVideo, true);
}

void SliderController::WatchVideo(std::string_view bonusPoints) {
    int value = 0;
    const auto [end, err] =
        std::from_chars(bonusPoints.data(), bonusPoints.data() + bonusPoints.size(), value);
    // Both checks are needed: "50x" parses as 50 without an error but stops before the end, while
    // empty or overflowing text sets the error. Rejected text leaves cashAdded unchanged.
    if (err != std::errc() || end != bonusPoints.data() + bonusPoints.size()) {
        engine::Log("WatchVideo: '" + std::string(bonusPoints) + "' is not a whole number");
        return;
    }
    cashAdded = value;
}

void SliderController::Congratulaion() {
    Show(gos_Cong, true);
}

void SliderController::CloseDialogue() {
    Show(gos_watchVideo, false);
    Show(gos_Cong, false);
    Show(gos_buyFailPanel, false);
}

void SliderController::VideoNotShow() {
    engine::Log("Xarr Sa");
    Show(gos_VideoNotAvaiable, false);
}
