#pragma once
#include "engine/core/Component.h"

namespace engine {
class BoxCollider;
}

// A trigger volume that switches on a second trigger the first time anything enters it.
class EdgeClimbTriggerActivate final : public engine::Component {
public:
    engine::BoxCollider* triggerToActivate = nullptr;

protected:
    void OnTriggerEnter(engine::GameObject& other) override;
};
