#pragma once
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Scene.h"

namespace touch {

// The on-screen controls of a map scene, as scene objects the mission and the tutorial can show and
// hide by name: the "Move" stick, the "Rotate" look pad and the buttons "shoot", "zoom", "reload",
// "grenade", "pick", "switch", "run", "cronch" and "jump".
struct TouchLayout {
    engine::GameObject* root = nullptr;  // the canvas "TouchControls"
    std::map<std::string, engine::GameObject*, std::less<>> controls;

    engine::GameObject* operator[](std::string_view name) const;
};

TouchLayout BuildTouchLayout(engine::Scene& scene, engine::GameObject* parent = nullptr,
                             int sortingOrder = 10);

}  // namespace touch
