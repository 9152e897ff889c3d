#pragma once
#include <cmath>

#include "engine/core/Component.h"

namespace engine {

// A soft dark patch on the ground under a moving thing (a soldier, a pickup, a grenade): the static
// world has its shadows baked, what moves casts this. The renderer lays every visible one flat at the
// ground's height, all in one draw, so it costs the same for one or fifty. It fades as its object
// rises above the ground and is drawn on the object's layer.
class BlobShadow final : public Component {
public:
    BlobShadow() : Component(DataOnly{}) {}
    float radius = 0.45f;   // metres, on the ground
    float strength = 0.6f;  // 0..1, how much of the light it takes away at its middle
    // The world height of the ground under the object; NaN: the object's own height (its origin is at
    // its feet). Whatever knows the ground (a character controller, a ray down) writes it for things
    // that leave it.
    float groundHeight = NAN;
    float fadeHeight = 2.5f;  // gone when the object is this far above the ground
};

}  // namespace engine
