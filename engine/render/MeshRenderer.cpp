/*
 * Gives an object a private material on demand, copying the assigned one unless that is already
 * its own copy.
 */
#include "engine/render/MeshRenderer.h"

namespace engine {

Material& MeshRenderer::material() {
    if (sharedMaterial && sharedMaterial.get() == ownCopy_) return *sharedMaterial;
    sharedMaterial =
        sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
    ownCopy_ = sharedMaterial.get();
    return *sharedMaterial;
}

}  // namespace engine
