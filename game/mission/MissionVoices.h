#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// A map's voice and scripted events for particular levels.
class MissionVoices final : public engine::Component {
public:
    engine::AudioClipRef l1_Audio;
    engine::GameObject* censor = nullptr;
    engine::GameObject* fire07 = nullptr;
    engine::GameObject* fire08 = nullptr;
    engine::GameObject* policeLevel01 = nullptr;  // carries the clip "Walk with carbine aimed"

protected:
    void OnStart() override;

private:
    engine::Sequence LevelOne();
    engine::Sequence LevelSeven();
    engine::Sequence LevelEight();
};
