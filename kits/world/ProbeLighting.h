#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "kits/world/LightBake.h"

namespace world {

// Lights what moves with the baked light where it is: every frame, each drawn mesh of the scene that
// is not part of the static world (whose light is in its vertices) takes the probes' light at its
// object's position into MeshRenderer::probeLight.
class ProbeLighting final : public engine::Component {
public:
    std::shared_ptr<const LightProbes> probes;
    const engine::GameObject* staticRoot = nullptr;  // the static world's meshes hang under it
    unsigned skipLayers = 0;                         // layers left alone (a radar's marks)

    void Relight();

private:
    void OnUpdate() override { Relight(); }
};

}  // namespace world
