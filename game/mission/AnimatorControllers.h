#pragma once
#include <optional>

#include "engine/core/Component.h"

namespace engine {
class Animator;
}

// Picks a non-enemy NPC's idle animation from the level being played.
class AnimatorControllers final : public engine::Component {
public:
    engine::Animator* anim = nullptr;

    // The idle parameters a level sets; an empty one is left as the animator has it.
    struct Idle {
        std::optional<bool> IDleWalk, IDleRun, BombFixing;
    };
    static Idle IdleForLevel(int level);

protected:
    void OnStart() override;
};
