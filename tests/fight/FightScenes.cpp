/*
 * Builds the scenes for the fight's pictures out of code alone. Range lays out what both scenes
 * share: light, floor, wall, the player and the touch controls. The registered functions choose
 * the wall's distance, and the enemy scene adds its enemy once Range has finished.
 */
#include "tests/fight/FightScenes.h"

#include <vector>

#include "engine/nav/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Graphic.h"
#include "kits/shooter/KitEffects.h"
#include "kits/shooter/KitFactory.h"
#include "kits/touch/TouchLayout.h"

namespace {

// The collider and the mesh get the same size round the same centre, so the faces seen are also
// the solid ones.
void Block(engine::Scene& scene, engine::GameObject& level, glm::vec3 centre, glm::vec3 size,
           glm::vec3 colour) {
    auto& block = scene.CreateObject("Block", &level);
    block.transform().SetPosition(centre);
    block.AddComponent<engine::BoxCollider>().size = size;
    block.AddComponent<kit::KitSurface>().surface = kit::Surface::Concrete;
    auto& renderer = block.AddComponent<engine::MeshRenderer>();
    renderer.mesh = engine::MakeMesh(engine::Mesh::Box(size));
    renderer.sharedMaterial = engine::MakeMaterial(glm::vec4(colour, 1.0f));
}

void Range(engine::Scene& scene, float wallAt) {
    auto& look = scene.CreateObject("Environment").AddComponent<engine::RenderSettings>();
    look.ambientLight = glm::vec3(0.55f);
    look.skyColor = {0.9f, 0.9f, 0.95f};
    auto& sun = scene.CreateObject("Directional Light");
    sun.transform().SetRotation(engine::EulerDegrees(40.0f, 20.0f, 0.0f));  // from behind the player
    sun.AddComponent<engine::Light>().intensity = 0.5f;
    auto& level = scene.CreateObject("Level");
    level.AddComponent<engine::NavMeshSource>();
    // The floor is 1 thick and centred at -0.5, which puts its top at height 0, where the player
    // and the enemy stand.
    Block(scene, level, {0, -0.5f, 0}, {60, 1, 60}, {0.85f, 0.85f, 0.8f});
    // The half added is half the wall's thickness: with wallAt 4 the centre is at 4.5 and the near
    // face at exactly 4.
    Block(scene, level, {0, 4, wallAt + 0.5f}, {60, 8, 1}, {0.5f, 0.72f, 0.95f});
    kit::BuildPlayer(scene, {0, 0, 0}, 0.0f);
    // The controls take taps but draw nothing over the picture.
    const auto touch = touch::BuildTouchLayout(scene, true);
    std::vector<engine::Graphic*> drawn;
    touch.root->GetComponentsInChildren(drawn, true);
    for (auto* g : drawn) g->color.a = 0.0f;
}

}  // namespace

void RegisterFightScenes(engine::Engine& engine) {
    engine.RegisterScene("FightRange", [](engine::Scene& scene) { Range(scene, 4.0f); });
    engine.RegisterScene("FightEnemy", [](engine::Scene& scene) {
        Range(scene, 14.0f);
        // Static, so the prefab is built at the first load of this scene and reused by later ones.
        static const engine::Prefab enemy = kit::EnemyPrefab();
        // Turned by 180 degrees, the enemy looks back along z towards the player at the origin.
        scene.Instantiate(enemy, {-1.2f, 0, 7}, engine::EulerDegrees(0, 180, 0));
    });
}
