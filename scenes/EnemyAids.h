#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/Texture.h"

namespace scenes {

// The enemy template with the map's aids: every copy runs to one of the firing points (in turn) while
// the player shoots, and its drawn body, "Model", gets one of the skins.
engine::Prefab WithEnemyAids(engine::Prefab enemy, std::vector<engine::GameObject*> firingPoints,
                             std::vector<engine::TextureRef> skins);

// The enemy skins of a map, by scene name ("Only_de_dust"): three soldier skins (kit::SoldierSkin) in
// the map's colours; none for a map without its own.
std::vector<engine::TextureRef> EnemySkins(std::string_view mapName);

}  // namespace scenes
