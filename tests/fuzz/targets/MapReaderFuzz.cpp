// The map-file reader: any text either reads as a map or is refused with a MapError; a map that
// reads can be turned into boxes and solids and asked where its floor is.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "kits/shooter/KitMap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const kit::KitMap map = kit::ParseMap(text, "fuzz.map");
        map.Boxes();
        map.Solids();
        map.Shades();
        map.OnFloor({map.width() / 2, 0.0f, map.depth() / 2});
        for (const auto& start : map.starts) map.OnFloor(start.position);
    } catch (const kit::MapError&) {
    }
    return 0;
}
