#pragma once
#include "engine/core/Component.h"

// A full-screen cover that fades away when its scene starts, then switches its image off.
class SceneFadeInOut final : public engine::Component {
public:
    float fadeSpeed = 1.5f;
    bool sceneStarting = true;

private:
    void OnCreate() override { sceneStarting = true; }
    void OnUpdate() override;
};
