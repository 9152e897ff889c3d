#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Texture.h"

// Gives an NPC body one skin drawn at random from a list.
class NPCTexture final : public engine::Component {
public:
    std::vector<engine::TextureRef> enemyTexture;

protected:
    void OnStart() override;
};
