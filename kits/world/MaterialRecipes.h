#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/texgen/Surface.h"

namespace world {

// How one of the world's materials is made: its texture recipe and how the surface takes light.
struct MaterialRecipe {
    std::string_view name;
    int variants = 2;          // looks of the same material, so neighbouring walls differ
    int size = 128;            // texels along each side of its textures
    float tileMetres = 2.0f;   // metres one repeat of the texture covers on a wall or floor
    float normalDepth = 4.0f;  // texels the relief spans, for the normal map
    float specular = 0.0f;
    float smoothness = 0.3f;
    texgen::Surface (*paint)(int size, int variant, std::uint32_t seed) = nullptr;
    bool glows = false;  // gives off its own light (lamps): unlit, its colour as emission
};

// Every material of the world: concrete, plaster, brick, stone, sand, snow, rock, asphalt, metal,
// corrugated, planks, crate, grass, moss, and the props' own (paint, glass, rubber, leaves, canvas,
// lamp).
std::span<const MaterialRecipe> MaterialRecipes();
// The recipe of that name, or nullptr.
const MaterialRecipe* FindMaterialRecipe(std::string_view name);

}  // namespace world
