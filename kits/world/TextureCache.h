#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/core/Texture.h"

namespace world {

// A material's two textures, as made by its recipe.
struct TexturePair {
    engine::TextureRef albedo, normal;
};

// Textures kept in files between runs (one file per material look in `folder`), so that a map's
// textures are made once on a machine and read back after: each file carries the generator's key
// (a digest of the sources that make them); a file of another key is not used, and the caller makes
// and writes it again.

// The textures stored for `name`; nothing when the file is missing (silently), of another key, or
// damaged (one log line).
std::optional<TexturePair> ReadTextures(const std::filesystem::path& folder, std::string_view name);
// Writes them in one step (a new file renamed over the old); false after one log line.
bool WriteTextures(const std::filesystem::path& folder, std::string_view name, const TexturePair& textures);

}  // namespace world
