#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

// Makes a UI element transparent to touches: they reach whatever lies behind it.
class GraphicIgnoreRaycast final : public engine::Component, public engine::RaycastFilter {
public:
    bool IsRaycastLocationValid(glm::vec2 /*point*/) const override { return false; }
};
