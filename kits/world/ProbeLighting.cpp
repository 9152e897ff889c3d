#include "kits/world/ProbeLighting.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"

namespace world {

void ProbeLighting::Relight() {
    if (!probes) return;
    for (auto* renderer : scene().FindObjectsOfType<engine::MeshRenderer>()) {
        const engine::GameObject& object = renderer->gameObject();
        if (skipLayers & (1u << object.layer())) continue;
        if (staticRoot && object.parent() == staticRoot) continue;
        renderer->probeLight = probes->Sample(object.transform().position());
    }
}

}  // namespace world
