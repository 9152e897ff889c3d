/*
 * Converts between names and codes using the position in kNames, so "city" gives 2 and 2 gives
 * "Only_de_city"; reordering the table changes stored selections.
 */
#include "game/frontend/MapTable.h"

namespace maps {

std::optional<int> CodeOf(std::string_view mapName) {
    for (int i = 0; i < kCount; ++i)
        if (kNames[static_cast<size_t>(i)] == mapName) return i;
    return std::nullopt;
}

std::optional<std::string> SceneName(int code) {
    if (code < 0 || code >= kCount) return std::nullopt;
    return "Only_de_" + std::string(kNames[static_cast<size_t>(code)]);
}

}  // namespace maps
