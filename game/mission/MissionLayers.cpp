/*
 * Names layers 8 and 9; Dead gets no name here.
 */
#include "game/mission/MissionLayers.h"

namespace mission::layers {

void Name(engine::LayerNames& names) {
    names.Set(Radar, "Radar");
    names.Set(Invisible, "Invisible");
}

}  // namespace mission::layers
