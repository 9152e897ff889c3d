#pragma once
#include <functional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Graphic.h"

namespace game {

// What the typewriter types and where. `source` and `pause` are fields of the owning screen, read
// while typing: the text when typing begins, the pause before every wait.
struct TypeWriterParams {
    engine::Text* target = nullptr;
    const std::string* source = nullptr;
    const float* pause = nullptr;
    engine::AudioSource* letterSound = nullptr;  // played for every letter, whatever the sound setting
    std::function<void()> onFinished;
};

// Clears the target, waits a second, then types the source letter by letter. Run it with
// StartSequence on the owning screen so it ends with that screen.
engine::Sequence TypeWriter(TypeWriterParams params);

}  // namespace game
