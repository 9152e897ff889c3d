#pragma once
#include "engine/core/Component.h"

namespace engine {

// The ears of the scene, usually on the main camera: positional sounds are heard from here.
class AudioListener final : public Component {
public:
    AudioListener() : Component(DataOnly{}) {}
};

}  // namespace engine
