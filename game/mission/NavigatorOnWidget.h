#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"

class Navigation;

// Places the mini-map where a widget of the in-play display stands, so it keeps its place beside the
// rest of that display at any window shape and HUD size: the navigator's offset is the widget's top
// left corner (from the screen's top left) and its size the widget's width, set before the navigator
// anchors itself each frame.
class NavigatorOnWidget final : public engine::Component {
public:
    Navigation* navigator = nullptr;
    engine::Handle<engine::RectTransform> widget;

private:
    void OnUpdate() override;
};
