#include "game/mission/MissionSetup.h"

#include <cstdint>
#include <memory>

#include "engine/console/Console.h"
#include "game/mission/KitSeams.h"
#include "game/mission/MissionConsole.h"
#include "game/mission/MissionLayers.h"
#include "game/mission/MyGame_Script.h"
#include "kits/adnet/AdNetwork.h"
#include "kits/shooter/ShooterKit.h"

namespace {

// A full-screen ad that comes up over a live mission stops it, as a phone stops the app under it: the
// enemies, the timer and every sequence wait until it closes (the ad counts down in real time). The
// menus and a decided mission's result carry on under their ads, and so does a scene that has been
// covered since it loaded (the player cannot have started it: the ad takes every touch).
void PauseMissionsUnderFullScreenAds(engine::Engine& engine) {
    engine.PauseScenesWhile([&engine, uncoveredScene = std::int64_t{-1}]() mutable {
        const auto* ads = engine.Find<adnet::AdNetwork>();
        if (!ads || !ads->IsCoveringScreen()) {
            uncoveredScene = engine.scenesLoaded();
            return false;
        }
        if (uncoveredScene != engine.scenesLoaded()) return false;
        const auto* mission = engine.activeScene().FindObjectOfType<MyGame_Script>();
        return mission && !mission->gameOver && !mission->missionComplete;
    });
}

}  // namespace

void InstallMissionRules(engine::Engine& engine) {
    mission::layers::Name(engine.layerNames);
    InstallKitSeams(engine.Ensure<kit::ShooterKit>());
    PauseMissionsUnderFullScreenAds(engine);
    if (auto* console = engine.Find<engine::Console>()) RegisterMissionConsole(*console);
}
