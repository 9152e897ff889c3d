#pragma once
#include "engine/core/Component.h"
#include "engine/core/Prefab.h"

namespace scenes {

// Keeps a map's enemy template for as long as its scene: the template points at that scene's firing
// points, and the spawner copies it while the scene wakes up.
class EnemyTemplate final : public engine::Component {
public:
    engine::Prefab prefab;
};

}  // namespace scenes
