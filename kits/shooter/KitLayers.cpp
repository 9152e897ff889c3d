/*
 * Registers names for the kit's own layers; Default and IgnoreRaycast are left to the engine.
 */
#include "kits/shooter/KitLayers.h"

namespace kit::layers {

void Name(engine::LayerNames& names) {
    names.Set(Dead, "Dead");
    names.Set(Player, "Player");
    names.Set(Enemy, "Enemy");
    names.Set(ViewModel, "ViewModel");
    names.Set(Effects, "Effects");
}

}  // namespace kit::layers
