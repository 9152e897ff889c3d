/*
 * Keeps a fixed table of 32 layer names, seeded with the engine's own four, and looks it up by
 * number or by name.
 */
#include "engine/core/Layers.h"

namespace engine {

LayerNames::LayerNames() {
    Set(layers::Default, "Default");
    Set(layers::TransparentFX, "TransparentFX");
    Set(layers::IgnoreRaycast, "Ignore Raycast");
    Set(layers::UI, "UI");
}

bool LayerNames::Set(int layer, std::string name) {
    if (layer < 0 || layer >= layers::kCount) return false;
    names_[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

std::string_view LayerNames::Name(int layer) const {
    if (layer < 0 || layer >= layers::kCount) return {};
    return names_[static_cast<size_t>(layer)];
}

int LayerNames::Find(std::string_view name) const {
    // Unnamed layers hold empty strings, so an empty name would otherwise match one, layer 3 in a
    // fresh table.
    if (name.empty()) return -1;
    for (int layer = 0; layer < layers::kCount; ++layer)
        if (names_[static_cast<size_t>(layer)] == name) return layer;
    return -1;
}

}  // namespace engine
