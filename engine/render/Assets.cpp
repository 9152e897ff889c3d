/*
 * Resolves asset paths against a root chosen anew at each call; an empty environment variable
 * counts as unset, and a set one is used without checking that the folder exists.
 */
#include "engine/render/Assets.h"

#include <cstdlib>
#include <filesystem>

namespace engine {

std::string AssetPath(std::string_view relative) {
    std::filesystem::path root = "assets";
    if (const char* env = std::getenv("HUNTDOWN_ASSETS"); env && *env)
        root = env;
    else if (std::filesystem::is_directory(HUNTDOWN_ASSET_DIR))
        root = HUNTDOWN_ASSET_DIR;
    return (root / relative).string();
}

}  // namespace engine
