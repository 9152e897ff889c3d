#include "scenes/EnemyAids.h"

#include <memory>
#include <string>

#include "engine/render/MeshRenderer.h"
#include "game/mission/EnemyBehaviour.h"
#include "game/mission/NPCTexture.h"
#include "kits/shooter/KitSoldier.h"

namespace scenes {

using engine::GameObject;

engine::Prefab WithEnemyAids(engine::Prefab enemy, std::vector<GameObject*> firingPoints,
                             std::vector<engine::TextureRef> skins) {
    auto next = std::make_shared<size_t>(0);  // the firing point the next copy gets
    auto build = std::move(enemy.build);
    enemy.build = [build, firingPoints = std::move(firingPoints), skins = std::move(skins),
                   next](GameObject& root) {
        if (build) build(root);
        auto& behaviour = root.AddComponent<EnemyBehaviour>();
        if (!firingPoints.empty()) behaviour.shooting_Point = firingPoints[(*next)++ % firingPoints.size()];
        // The skin goes on the drawn body, "Model", whose material the whole soldier wears.
        auto* model = root.FindChild("Model");
        if (auto* body = model ? model->GetComponent<engine::MeshRenderer>() : nullptr) {
            model->AddComponent<NPCTexture>().enemyTexture = skins;
            // The renderer tints the texture with the material's colour: white shows the skin as it is.
            if (!skins.empty()) body->material().color = glm::vec4(1.0f);
        }
    };
    return enemy;
}

std::vector<engine::TextureRef> EnemySkins(std::string_view mapName) {
    // Three colours a map, mixed in pairs.
    struct MapColours {
        std::string_view map;
        glm::vec3 a, b, c;
    };
    static constexpr MapColours kColours[] = {
        {"Only_de_industrial", {0.3f, 0.32f, 0.3f}, {0.45f, 0.4f, 0.3f}, {0.2f, 0.22f, 0.25f}},
        {"Only_de_dust", {0.72f, 0.62f, 0.42f}, {0.55f, 0.45f, 0.3f}, {0.4f, 0.35f, 0.25f}},
        {"Only_de_city", {0.25f, 0.25f, 0.3f}, {0.4f, 0.4f, 0.45f}, {0.15f, 0.15f, 0.2f}},
        {"Only_de_desert", {0.8f, 0.7f, 0.5f}, {0.65f, 0.5f, 0.3f}, {0.5f, 0.45f, 0.35f}},
        {"Only_de_snow", {0.9f, 0.92f, 0.95f}, {0.6f, 0.65f, 0.7f}, {0.35f, 0.4f, 0.45f}},
        {"Only_de_aztec", {0.25f, 0.4f, 0.22f}, {0.4f, 0.35f, 0.2f}, {0.15f, 0.25f, 0.15f}},
    };
    for (const auto& p : kColours)
        if (p.map == mapName)
            return {kit::SoldierSkin(std::string(mapName) + "_skin0", p.a, p.b, 0.3f),
                    kit::SoldierSkin(std::string(mapName) + "_skin1", p.b, p.c, 1.7f),
                    kit::SoldierSkin(std::string(mapName) + "_skin2", p.c, p.a, 2.9f)};
    return {};
}

}  // namespace scenes
