/*
 * Reads the selected level once at start, maps it to optional flags and writes those that have a
 * value to the animator on the same object.
 */
#include "game/mission/AnimatorControllers.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"
#include "game/progress/Keys.h"

AnimatorControllers::Idle AnimatorControllers::IdleForLevel(int level) {
    switch (level) {
        case 0:
            // Values follow the field order of Idle: level 0 turns IDleWalk off, turns IDleRun on
            // and leaves BombFixing alone.
            return {false, true, std::nullopt};
        case 1:
        case 3:
        case 7:
        case 8:
        case 9:
        case 11:
            return {false, std::nullopt, true};
        case 10:
            return {true, std::nullopt, std::nullopt};
        // Unlisted levels return three empty values, so OnStart changes no parameter.
        default:
            return {};
    }
}

void AnimatorControllers::OnStart() {
    anim = gameObject().GetComponent<engine::Animator>();
    if (!anim) {
        engine::Log("AnimatorControllers: no animator on " + gameObject().name());
        return;
    }
    const Idle idle = IdleForLevel(engine::Prefs().GetInt(keys::SelectLevel));
    if (idle.IDleWalk) anim->SetBool("IDleWalk", *idle.IDleWalk);
    if (idle.IDleRun) anim->SetBool("IDleRun", *idle.IDleRun);
    if (idle.BombFixing) anim->SetBool("BombFixing", *idle.BombFixing);
}
