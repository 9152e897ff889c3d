#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "kits/world/LightBake.h"

namespace engine {
class MeshRenderer;
}

namespace world {

// Lights what moves with the baked light where it is: each drawn mesh of the scene that is not part of
// the static world (whose light is in its vertices) takes the probes' light at its object's position
// into MeshRenderer::probeLight. The renderers are looked for again only when the scene gained
// components, and one is sampled again only when it moved 10 cm, so a frame costs what moves. Each
// frame relights where a renderer draws; a headless engine has nothing to light.
class ProbeLighting final : public engine::Component {
public:
    std::shared_ptr<const LightProbes> probes;
    const engine::GameObject* staticRoot = nullptr;  // the static world's meshes hang under it
    unsigned skipLayers = 0;                         // layers left alone (a radar's marks)

    void Relight();

private:
    struct Lit {
        engine::Handle<engine::MeshRenderer> renderer;
        glm::vec3 sampledAt;  // NaN until sampled, so it is always far from it
    };

    void OnUpdate() override;
    void FindRenderers();

    std::vector<Lit> lit_;
    std::uint64_t componentsSeen_ = ~std::uint64_t{0};
    const LightProbes* sampledWith_ = nullptr;
};

}  // namespace world
