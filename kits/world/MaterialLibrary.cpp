/*
 * Turns (name, variant) looks into textures and finished materials, doing as little work as it
 * can. Get reuses a material still in use, or builds one from TexturesOf, which falls back on
 * Ready; Prepare runs Ready for a whole map at once. Ready tries live textures, then files, then
 * painting. The maps hold weak references, so an entry may have expired, and only held_ keeps
 * textures alive for the library.
 */
#include "kits/world/MaterialLibrary.h"

#include <algorithm>

#include "kits/world/Parallel.h"

namespace world {

namespace {

// % keeps the sign of its left side, so the recipe's count is added and the remainder taken again:
// of 2 variants, -1 gives -1, then 1, and 1 stays 1.
int Wrapped(const MaterialRecipe& recipe, int variant) {
    return ((variant % recipe.variants) + recipe.variants) % recipe.variants;
}

}  // namespace

TexturePair MakeLook(const MaterialRecipe& recipe, int variant) {
    const texgen::Surface surface = recipe.paint(recipe.size, variant, MaterialSeed(recipe.name, variant));
    const std::string name = LookName(recipe.name, variant);
    return {surface.Albedo(name), surface.NormalMap(name + "_normal", recipe.normalDepth)};
}

std::uint32_t MaterialSeed(std::string_view name, int variant) {
    std::uint32_t h = 2166136261u;  // FNV-1a over the name, then the variant
    for (char c : name) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return (h ^ static_cast<std::uint32_t>(variant)) * 16777619u;
}

std::string LookName(std::string_view name, int variant) {
    return std::string(name) + std::to_string(variant);
}

MaterialLibrary& MaterialLibrary::Current() {
    auto& engine = engine::Engine::Current();
    return engine.Ensure<MaterialLibrary>();
}

float MaterialLibrary::TileMetres(std::string_view name) {
    const auto* recipe = FindMaterialRecipe(name);
    return recipe ? recipe->tileMetres : 2.0f;
}

std::optional<TexturePair> MaterialLibrary::Alive(const Look& look) const {
    const auto it = textures_.find(look);
    if (it == textures_.end()) return std::nullopt;
    // Both are locked before they are tested, so neither can expire between the test and the
    // return; a pair with one half gone counts as gone.
    TexturePair pair{it->second.albedo.lock(), it->second.normal.lock()};
    if (!pair.albedo || !pair.normal) return std::nullopt;
    return pair;
}

std::optional<TexturePair> MaterialLibrary::Stored(const Look& look) const {
    const std::string name = LookName(look.first, look.second);
    for (const auto* folder : {&shippedFolder, &cacheFolder})
        if (!folder->empty())
            if (auto found = ReadTextures(*folder, name)) return found;
    return std::nullopt;
}

void MaterialLibrary::Store(const Look& look, const TexturePair& textures) {
    textures_[look] = {textures.albedo, textures.normal};
}

void MaterialLibrary::Prepare(const std::vector<std::pair<std::string, int>>& looks) {
    // Filled while held_ still owns the previous map's textures, so a look both maps use is found
    // alive and not read or painted again.
    std::vector<TexturePair> held;
    Ready(looks, held);
    held_ = std::move(held);
}

void MaterialLibrary::Ready(const std::vector<Look>& looks, std::vector<TexturePair>& held) {
    std::vector<std::pair<const MaterialRecipe*, int>> missing;
    for (const auto& [name, variant] : looks) {
        const auto* recipe = FindMaterialRecipe(name);
        if (!recipe) continue;
        const Look look{name, Wrapped(*recipe, variant)};
        if (auto alive = Alive(look)) {
            held.push_back(*alive);
        } else if (auto stored = Stored(look)) {
            Store(look, *stored);
            held.push_back(*stored);
            ++read_;
        } else if (std::find(missing.begin(), missing.end(), std::make_pair(recipe, look.second)) ==
                   missing.end()) {
            missing.emplace_back(recipe, look.second);
        }
    }
    std::vector<TexturePair> made(missing.size());
    RunInParallel(
        missing.size(), 0,
        [&](size_t from, size_t to) {
            // Each index writes its own element of a vector sized beforehand, so no lock is
            // needed; the maps and counters are touched only after the painting, on the calling
            // thread.
            for (size_t i = from; i < to; ++i) made[i] = MakeLook(*missing[i].first, missing[i].second);
        },
        1);
    for (size_t i = 0; i < missing.size(); ++i) {
        const Look look{std::string(missing[i].first->name), missing[i].second};
        Store(look, made[i]);
        held.push_back(made[i]);
        ++made_;
        if (!cacheFolder.empty()) WriteTextures(cacheFolder, LookName(look.first, look.second), made[i]);
    }
}

TexturePair MaterialLibrary::TexturesOf(const MaterialRecipe& recipe, int variant) {
    const Look look{std::string(recipe.name), variant};
    if (auto alive = Alive(look)) return *alive;
    Ready({look}, held_);  // one not prepared with its map: readied on its own, and held with it
    // Never empty here, since Ready has just put the pair in held_. This needs a variant already
    // wrapped, as Get passes it: Ready files under the wrapped number.
    return *Alive(look);
}

engine::MaterialRef MaterialLibrary::Get(std::string_view name, int variant, const glm::vec3& tint) {
    const auto* recipe = FindMaterialRecipe(name);
    if (!recipe) return nullptr;
    variant = Wrapped(*recipe, variant);
    const auto key = std::make_tuple(std::string(name), variant, tint.r, tint.g, tint.b);
    if (auto it = materials_.find(key); it != materials_.end())
        if (auto material = it->second.lock()) return material;
    const TexturePair textures = TexturesOf(*recipe, variant);
    auto material = engine::MakeMaterial(glm::vec4(tint, 1.0f), textures.albedo);
    material->name = LookName(name, variant);
    material->SetTexture(engine::Material::kBumpMap, textures.normal);
    material->specular = recipe->specular;
    material->smoothness = recipe->smoothness;
    if (recipe->glows) {
        // A glowing material shows its tint as emission and takes neither direct nor baked light.
        material->emission = tint;
        material->receivesBakedLight = false;
        material->lit = false;
    }
    materials_[key] = material;
    return material;
}

}  // namespace world
