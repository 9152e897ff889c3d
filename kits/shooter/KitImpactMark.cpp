/*
 * Turns a bullet hit into a short-lived object that makes its effect when it starts.
 * SpawnImpactMark sets the surface after Instantiate, so it relies on OnStart running later than
 * that.
 */
#include "kits/shooter/KitImpactMark.h"

#include "engine/core/Scene.h"

namespace kit {

void KitImpactMark::OnStart() {
    if (auto* effects = KitEffects::Find())
        effects->Impact(transform().position(), transform().forward(), surface);
    Invoke([this] { scene().Destroy(gameObject()); }, lifetime);
}

engine::GameObject& SpawnImpactMark(engine::Scene& scene, const glm::vec3& point, const glm::vec3& normal,
                                    Surface surface) {
    static const engine::Prefab prefab{"Impact",
                                       [](engine::GameObject& root) { root.AddComponent<KitImpactMark>(); }};
    // Normalizing a zero vector would give NaN, so a missing normal is taken as pointing up.
    const glm::vec3 n = glm::length(normal) > 0.0f ? glm::normalize(normal) : glm::vec3(0.0f, 1.0f, 0.0f);
    // On floors and ceilings the normal is nearly parallel to the y axis, which would leave the
    // rotation undefined, so x serves as up there.
    const glm::vec3 up = std::abs(n.y) > 0.99f ? glm::vec3(1.0f, 0.0f, 0.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    auto& mark = scene.Instantiate(prefab, point, engine::LookRotation(n, up));
    mark.GetComponent<KitImpactMark>()->surface = surface;
    return mark;
}

}  // namespace kit
