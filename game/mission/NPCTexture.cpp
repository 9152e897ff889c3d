#include "game/mission/NPCTexture.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"

void NPCTexture::OnStart() {
    auto& engine = engine::Engine::Current();
    const int i = engine.random.Range(0, static_cast<int>(enemyTexture.size()));
    engine::Log("Texture " + std::to_string(i));
    if (enemyTexture.empty()) return;
    auto* renderer = gameObject().GetComponent<engine::MeshRenderer>();
    if (!renderer) {
        engine::Log("NPCTexture: no renderer on " + gameObject().name());
        return;
    }
    // The body's own copy of the material, so the other enemies keep their skins.
    renderer->material().SetTexture(engine::Material::kMainTex, enemyTexture[static_cast<size_t>(i)]);
}
