#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

// A dog that walks back and forth between two points, curving toward each end.
class GameOverDogMovemet final : public engine::Component {
public:
    engine::Handle<engine::GameObject> target;  // the object tagged "followPoint"
    float rotationSpeed = 3.0f;
    float moveSpeed = 2.0f;
    float number = 1.0f;  // 1: walk to target1, 2: walk to target2
    engine::GameObject* target1 = nullptr;
    engine::GameObject* target2 = nullptr;
    bool waitToMove = false;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Sequence FindTarget();
    void Walk();
    bool walkScheduled_ = false;
};
