#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Texture.h"

namespace engine {

// How a surface is drawn: a colour multiplied by its main texture ("_MainTex"), lit by the
// scene's directional light unless `lit` is off. Blended materials (alpha or additive) are drawn in a
// second pass after every opaque one; `transparent` says "blend is not Opaque" (SetBlend keeps both).
// A normal map ("_BumpMap", tangent space) bends the light over the surface; `specular` and
// `smoothness` give it a highlight, `emission` a glow of its own. Surfaces with `receivesBakedLight`
// take the baked light of their vertices (Vertex::light) and of their renderer (MeshRenderer::probeLight).
struct Material {
    static constexpr std::string_view kMainTex = "_MainTex";
    static constexpr std::string_view kBumpMap = "_BumpMap";  // tangent-space normal map
    enum class Blend { Opaque, Alpha, Additive };

    std::string name;
    glm::vec4 color{1.0f};
    bool lit = true;
    Blend blend = Blend::Opaque;
    bool transparent = false;
    glm::vec2 textureScale{1.0f};
    glm::vec2 textureOffset{0.0f};
    float specular = 0.0f;     // 0..1 strength of the highlight
    float smoothness = 0.3f;   // gloss: how tight the highlight is
    glm::vec3 emission{0.0f};  // light of its own, added after lighting
    float depthOffset = 0.0f;  // decals: pulled toward the camera so they win over the surface under them
    bool receivesBakedLight = true;

    void SetBlend(Blend mode) {
        blend = mode;
        transparent = mode != Blend::Opaque;
    }

    void SetTexture(std::string_view property, TextureRef texture);
    TextureRef GetTexture(std::string_view property) const;
    const TextureRef& mainTexture() const { return mainTexture_; }
    void SetMainTexture(TextureRef texture) { mainTexture_ = std::move(texture); }

private:
    TextureRef mainTexture_;
    std::map<std::string, TextureRef, std::less<>> others_;
};

using MaterialRef = std::shared_ptr<Material>;

inline MaterialRef MakeMaterial(glm::vec4 color, TextureRef texture = nullptr) {
    auto m = std::make_shared<Material>();
    m->color = color;
    m->SetMainTexture(std::move(texture));
    return m;
}

}  // namespace engine
