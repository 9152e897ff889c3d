#pragma once
#include "engine/core/Component.h"

namespace CorvaneGames {

// Diagnostic: marks in the log that the ad scripts are in the scene.
class GameController final : public engine::Component {
private:
    void OnCreate() override;
};

}  // namespace CorvaneGames
