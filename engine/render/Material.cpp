/*
 * Looks textures up by property name, keeping the main one in its own member and the rest in a
 * map.
 */
#include "engine/render/Material.h"

namespace engine {

void Material::SetTexture(std::string_view property, TextureRef texture) {
    if (property == kMainTex) {
        mainTexture_ = std::move(texture);
        return;
    }
    if (auto it = others_.find(property); it != others_.end())
        it->second = std::move(texture);
    else
        others_.emplace(std::string(property), std::move(texture));
}

// An unset property and one set to null both come back as null.
TextureRef Material::GetTexture(std::string_view property) const {
    if (property == kMainTex) return mainTexture_;
    auto it = others_.find(property);
    return it == others_.end() ? nullptr : it->second;
}

}  // namespace engine
