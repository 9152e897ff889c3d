#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "kits/world/MaterialRecipes.h"
#include "kits/world/TextureCache.h"

namespace world {

// The world's materials as surfaces take them. A map asks for its looks when it loads (Prepare): the
// textures (albedo and normal map) come from the ones still in use, from the set the build made
// (`shippedFolder`), from those kept in `cacheFolder`, or are made from their recipes, those in
// parallel, and written there. The library holds the textures of the last map prepared; others live
// as long as a material uses them. Every (name, variant) has its own fixed seed: the same textures
// on every run.
class MaterialLibrary final : public engine::Subsystem {
public:
    // The textures the build made; empty for none.
    std::filesystem::path shippedFolder;
    // Where textures made at run time are kept between runs (beside the shader cache); empty keeps none.
    std::filesystem::path cacheFolder;

    // The library of the current engine, added on first use.
    static MaterialLibrary& Current();

    // Readies the textures of these looks (name, variant) and lets go of the previous map's.
    void Prepare(const std::vector<std::pair<std::string, int>>& looks);
    // The material `name` in look `variant` (wrapped into the recipe's variants), its colour
    // multiplied by `tint`; the same object for the same arguments while it is in use. nullptr for an
    // unknown name.
    engine::MaterialRef Get(std::string_view name, int variant, const glm::vec3& tint = glm::vec3(1.0f));
    // Metres one repeat of the material's texture covers (2 for an unknown name).
    static float TileMetres(std::string_view name);

    // How many looks were made, and read from the build's set or the cache.
    int texturesMade() const { return made_; }
    int texturesRead() const { return read_; }

private:
    struct Kept {
        std::weak_ptr<const engine::Texture> albedo, normal;
    };
    using Look = std::pair<std::string, int>;
    std::optional<TexturePair> Alive(const Look& look) const;
    std::optional<TexturePair> Stored(const Look& look) const;
    void Ready(const std::vector<Look>& looks, std::vector<TexturePair>& held);
    TexturePair TexturesOf(const MaterialRecipe& recipe, int variant);
    void Store(const Look& look, const TexturePair& textures);

    std::map<Look, Kept> textures_;
    std::vector<TexturePair> held_;  // the last prepared map's
    std::map<std::tuple<std::string, int, float, float, float>, std::weak_ptr<engine::Material>> materials_;
    int made_ = 0;
    int read_ = 0;
};

// A look's textures made from its recipe.
TexturePair MakeLook(const MaterialRecipe& recipe, int variant);
// The seed of one material's look.
std::uint32_t MaterialSeed(std::string_view name, int variant);
// The name a look's textures go by ("brick1").
std::string LookName(std::string_view name, int variant);

}  // namespace world
