#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class NavMeshAgent;
class Animator;
}  // namespace engine
namespace kit {
class KitNpc;
}

// Sends an enemy running to its firing point while the player is shooting.
class EnemyBehaviour final : public engine::Component {
public:
    engine::GameObject* shooting_Point = nullptr;  // followed every frame, so it may move
    engine::NavMeshAgent* agent = nullptr;
    kit::KitNpc* ai = nullptr;

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    engine::Animator* animator_ = nullptr;  // the NPC's animator
};
