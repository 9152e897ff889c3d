#pragma once
#include "engine/core/Scene.h"

class Navigation;
class Radar;

namespace scenes {

// What AddMissionAids made, for map builders and tests that wire further.
struct MissionAidsParts {
    Navigation* navigator = nullptr;          // on "Main Camera"
    Radar* radar = nullptr;                   // "Radar", a child of the player
    engine::GameObject* radarView = nullptr;  // "RadarCamera": the small top-down view of the layer "Radar"
};

// The mini-map on "Main Camera" and the radar on the player with its view in the top bar, and a
// reminder that hides itself. The main camera stops drawing the radar's layers. Also registers the
// aids' console values.
MissionAidsParts AddMissionAids(engine::Scene& scene, engine::GameObject& player,
                                engine::GameObject& mainCamera);

}  // namespace scenes
