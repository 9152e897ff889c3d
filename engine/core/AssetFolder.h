#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Where the game's files (fonts, maps, sounds, textures) are found: the folder the app names at start,
// else ./assets. Every layer that loads a file asks for its path here.
class AssetFolder {
public:
    void SetRoot(std::filesystem::path root) { root_ = std::move(root); }
    const std::filesystem::path& root() const { return root_; }
    std::string Path(std::string_view relative) const { return (root_ / relative).string(); }

private:
    std::filesystem::path root_ = "assets";
};

// The path of a file under the current engine's asset folder (under ./assets without an engine).
std::string AssetPath(std::string_view relative);

}  // namespace engine
