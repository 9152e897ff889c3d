#pragma once
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

namespace touch {

// The on-screen controls of a map scene, as scene objects the mission and the tutorial can show and
// hide by name: the "Move" stick, the "Rotate" look pad and the buttons "zoom", "reload", "grenade",
// "pick", "switch", "run", "cronch", "jump" and, when asked for, "shoot". They sit on a canvas of their
// own below the mission's (a lower sorting order), so the mission's panels take touches first; that
// canvas is drawn and touched only while touch is the input in use (see TouchControls::touchShown).
// Beside it the canvas "ControlHints" holds "MouseHint", shown in play while the mouse is free.
struct TouchLayout {
    engine::GameObject* root = nullptr;  // the canvas "OnScreenControls"
    std::map<std::string, engine::GameObject*, std::less<>> controls;

    engine::GameObject* operator[](std::string_view name) const;
};

// Makes a widget an on-screen control of the touch kit's kind, drawn and touched only while the
// touch controls are shown (a canvas of its own inside its parent's, which keeps its place in the tree).
void ShowWithTouchControls(engine::GameObject& widget);

// Whether the scene has on-screen controls in view (their canvas active).
bool OnScreenControlsIn(const engine::Scene& scene);

// The fire button's place, from the bottom-right corner, where a mission's own fire button stands when
// it asks for none of the kit's. The buttons' lowest row stands as high: clear above the health and
// ammunition read-outs along the bottom edge, whose backings reach 62 units up.
inline constexpr engine::Rect kFireSpot{48, 76, 160, 160};

inline constexpr const char* kMouseHint = "Click in the view to aim and shoot - Esc frees the mouse";

TouchLayout BuildTouchLayout(engine::Scene& scene, bool withFireButton = true, int sortingOrder = 5);

}  // namespace touch
