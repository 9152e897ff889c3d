/*
 * Starts a level's opening effect, chosen once by the stored level number. That number counts from
 * 0, so 0 runs LevelOne, 6 LevelSeven and 7 LevelEight, and other levels get nothing. Each effect
 * is a sequence that waits first and then changes those scene objects that are set.
 */
#include "game/mission/MissionVoices.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"
#include "game/progress/Keys.h"

void MissionVoices::OnStart() {
    switch (engine::Prefs().GetInt(keys::SelectLevel)) {
        case 0:
            StartSequence(LevelOne());
            break;
        case 6:
            StartSequence(LevelSeven());
            break;
        case 7:
            StartSequence(LevelEight());
            break;
        default:
            break;
    }
}

engine::Sequence MissionVoices::LevelOne() {
    co_await engine::Wait(1.0);
    // Needs both a source on this object and a clip; without them it logs a message, and the steps
    // below still run.
    if (auto* source = gameObject().GetComponent<engine::AudioSource>(); source && l1_Audio)
        source->PlayOneShot(l1_Audio);
    else
        engine::Log("MissionVoices: no voice or audio source on " + gameObject().name());
    if (censor) censor->SetActive(true);
    if (policeLevel01)
        if (auto* animation = policeLevel01->GetComponent<engine::Animation>())
            animation->Play("Walk with carbine aimed");
}

engine::Sequence MissionVoices::LevelSeven() {
    co_await engine::Wait(3.0);
    if (fire07) fire07->SetActive(false);
}

engine::Sequence MissionVoices::LevelEight() {
    co_await engine::Wait(3.0);
    if (fire08) fire08->SetActive(false);
}
