#pragma once
#include <array>
#include <string>
#include <string_view>

namespace engine {

// Objects sit on one of 32 numbered layers; cameras draw, and physics queries see, masks of them. The
// engine uses the four below itself; the layers above name the rest for what they put there.
namespace layers {
inline constexpr int Default = 0;
inline constexpr int TransparentFX = 1;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int UI = 5;
inline constexpr int kCount = 32;
inline constexpr unsigned Mask(int layer) {
    return 1u << layer;
}
}  // namespace layers

// The names of the layers, for logs, the console and lookups by name: the engine names its own, the
// layers above name theirs at start.
class LayerNames {
public:
    LayerNames();
    // False, changing nothing, for a layer outside 0..31.
    bool Set(int layer, std::string name);
    std::string_view Name(int layer) const;  // empty for an unnamed or out-of-range layer
    int Find(std::string_view name) const;   // -1 when no layer has that name

private:
    std::array<std::string, layers::kCount> names_;
};

}  // namespace engine
