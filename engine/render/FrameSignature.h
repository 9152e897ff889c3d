#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/render/Frame.h"

namespace engine {

// Everything a frame's picture depends on, as bytes: the light and sky, the passes with their matrices,
// targets and point lights, the values of every material drawn, which meshes and textures (and each
// texture's revision), the instances' places and probe light, the canvas's vertices.
// Two frames with the same signature draw the same picture. A signature keeps the meshes and textures
// it names alive, so no new one can take an old one's place in memory and pass for it.
class FrameSignature {
public:
    void Take(const Frame& frame);
    void Clear();
    bool SameAs(const FrameSignature& other) const { return !bytes_.empty() && bytes_ == other.bytes_; }

private:
    template <typename T>
    void Append(const T& value);
    void AppendTexture(const TextureRef& texture);
    void Append(const DrawItem& item);
    void Append(const InstancedItem& item);
    void AppendLook(const MeshRef& mesh, const Material& material);

    std::vector<std::byte> bytes_;
    std::vector<std::shared_ptr<const void>> kept_;
};

}  // namespace engine
