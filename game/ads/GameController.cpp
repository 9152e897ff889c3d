/*
 * Writes two log lines on creation, the second one empty.
 */
#include "game/ads/GameController.h"

#include "engine/core/Engine.h"

namespace CorvaneGames {

void GameController::OnCreate() {
    engine::Log("video ads");
    engine::Log("");
}

}  // namespace CorvaneGames
