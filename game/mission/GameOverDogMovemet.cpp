/*
 * Walks a dog between target1 and target2 once an object with the "followPoint" tag turns up. A
 * sequence started in OnStart keeps target up to date, and OnUpdate does nothing while target is
 * empty. The first update that finds it set starts a one second delay, after which Walk runs in
 * each such update and number picks the end to head for.
 */
#include "game/mission/GameOverDogMovemet.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

void GameOverDogMovemet::OnStart() {
    StartSequence(FindTarget());
}

engine::Sequence GameOverDogMovemet::FindTarget() {
    for (;;) {
        auto* found = engine::Engine::Current().FindWithTag("followPoint");
        // Looked up again each second, so a follow point that appears late is still found and one
        // that is gone empties the handle.
        target = found ? found->handle() : engine::Handle<engine::GameObject>{};
        co_await engine::Wait(1.0);
    }
}

void GameOverDogMovemet::OnUpdate() {
    // Without a follow point the dog stays where it is.
    if (!target) return;
    if (!walkScheduled_) {
        walkScheduled_ = true;
        Invoke([this] { waitToMove = true; }, 1.0f);
    }
    // The follow point keeps its place in the world however its parent moves.
    target->SetParent(nullptr, true);
    if (waitToMove) Walk();
}

void GameOverDogMovemet::Walk() {
    engine::GameObject* end = number == 1.0f ? target1 : number == 2.0f ? target2 : nullptr;
    if (!end) return;
    auto& t = transform();
    const glm::vec3 to = end->transform().position();
    const float d = glm::distance(t.position(), to);
    const float dt = engine::GetTime().deltaTime;
    if (d > 1.0f) {
        if (auto* animation = gameObject().GetComponent<engine::Animation>()) animation->Play("walk");
        const glm::quat look = engine::LookRotation(to - t.position());
        // At 60 frames a second the factor is 3 * 1/60 = 0.05 of the remaining turn; the clamp
        // keeps a long frame from turning past the end point.
        t.SetRotation(glm::slerp(t.rotation(), look, std::clamp(rotationSpeed * dt, 0.0f, 1.0f)));
        t.SetPosition(t.position() + t.forward() * (moveSpeed * dt));
    }
    if (d < 1.0f) number = number == 1.0f ? 2.0f : 1.0f;
}
