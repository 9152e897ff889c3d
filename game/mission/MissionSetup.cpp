#include "game/mission/MissionSetup.h"

#include <memory>

#include "engine/console/Console.h"
#include "game/mission/KitSeams.h"
#include "game/mission/MissionConsole.h"
#include "game/mission/MissionLayers.h"
#include "kits/shooter/ShooterKit.h"

void InstallMissionRules(engine::Engine& engine) {
    mission::layers::Name(engine.layerNames);
    auto* kit = engine.Find<kit::ShooterKit>();
    if (!kit) kit = &engine.Add(std::make_unique<kit::ShooterKit>());
    InstallKitSeams(*kit);
    if (auto* console = engine.Find<engine::Console>()) RegisterMissionConsole(*console);
}
