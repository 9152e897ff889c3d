#pragma once
#include <string>
#include <string_view>

namespace engine {

// Path of a file under the game's assets folder: $HUNTDOWN_ASSETS when set, else the source
// tree's assets/ folder when it exists, else ./assets.
std::string AssetPath(std::string_view relative);

}  // namespace engine
