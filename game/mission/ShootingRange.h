#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// The tutorial's practice area: it moves the player to the practice spot until the tutorial is done,
// and removes itself from then on.
class ShootingRange final : public engine::Component {
public:
    engine::GameObject* playerPostion = nullptr;
    engine::GameObject* playerPoint = nullptr;

protected:
    void OnCreate() override;
};
