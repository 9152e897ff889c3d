#include "kits/world/ProbeLighting.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

namespace world {

namespace {
constexpr float kUnsampled = std::numeric_limits<float>::quiet_NaN();
// The probes stand 2 m apart: within 10 cm the light differs by a few hundredths at most, so a
// swaying limb or a step keeps its sample and a walker takes a new one every few frames.
constexpr float kResampleDistance = 0.1f;
}  // namespace

// Every renderer of the scene, active or not, so one switched on later is lit without a search.
void ProbeLighting::FindRenderers() {
    lit_.clear();
    for (const auto& object : scene().objects())
        for (const auto& component : object->components())
            if (auto* renderer = dynamic_cast<engine::MeshRenderer*>(component.get()))
                lit_.push_back({renderer->HandleAs<engine::MeshRenderer>(), glm::vec3(kUnsampled)});
}

void ProbeLighting::OnUpdate() {
    // The light is for drawing: where nothing draws (a headless run) there is nothing to light.
    if (engine::Engine::Current().Find<engine::Renderer>()) Relight();
}

void ProbeLighting::Relight() {
    if (!probes) return;
    if (const auto added = scene().componentsAdded(); added != componentsSeen_) {
        componentsSeen_ = added;
        FindRenderers();
    }
    const bool newProbes = probes.get() != sampledWith_;
    sampledWith_ = probes.get();
    for (Lit& lit : lit_) {
        engine::MeshRenderer* renderer = lit.renderer.get();
        if (!renderer) continue;
        const engine::GameObject& object = renderer->gameObject();
        if (!object.activeInHierarchy() || (skipLayers & (1u << object.layer())) ||
            (staticRoot && object.parent() == staticRoot)) {
            lit.sampledAt = glm::vec3(kUnsampled);  // sampled afresh once it counts again
            continue;
        }
        const glm::vec3 at = object.transform().position();
        const glm::vec3 moved = at - lit.sampledAt;  // NaN when unsampled: the test below fails
        if (!newProbes && glm::dot(moved, moved) <= kResampleDistance * kResampleDistance) continue;
        lit.sampledAt = at;
        renderer->probeLight = probes->Sample(at);
    }
}

}  // namespace world
