#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

// The maps of the game by the level screen's map code, the code stored under "isScene_Selected":
// it decides which scene loads and which map a completion unlocks next.
namespace maps {

inline constexpr std::array<std::string_view, 6> kNames = {"industrial", "dust", "city",
                                                           "desert",     "snow", "aztec"};
inline constexpr int kCount = static_cast<int>(kNames.size());

// The level screen's code of a map name, none for a name that is no map of the game.
std::optional<int> CodeOf(std::string_view mapName);
// "Only_de_" + map name; none for a code outside the table.
std::optional<std::string> SceneName(int code);

}  // namespace maps
