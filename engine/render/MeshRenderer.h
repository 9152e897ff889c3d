#pragma once
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// Draws a mesh at its object's transform. `sharedMaterial` may be shared by many objects;
// `material()` gives this object its own copy the first time it is asked for, so changing
// it (a colour, "_MainTex") affects this object only.
class MeshRenderer final : public Component {
public:
    MeshRenderer() : Component(DataOnly{}) {}
    MeshRef mesh;
    MaterialRef sharedMaterial;
    // The baked light where a moving object stands (ambient occlusion, sun visibility), written each
    // frame from the world's light probes; (1, 1) is open and sunlit.
    glm::vec2 probeLight{1.0f, 1.0f};

    Material& material();
    const Material* drawnMaterial() const { return sharedMaterial.get(); }

private:
    const Material* ownCopy_ = nullptr;  // the copy material() made, while still assigned
};

}  // namespace engine
