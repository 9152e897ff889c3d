#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Frame.h"
#include "engine/render/drivers/gl/GlHeader.h"
#include "engine/render/drivers/gl/GlPrograms.h"
#include "engine/render/drivers/gl/GlResources.h"

namespace engine {

// The world program (mesh.vert, mesh.frag) in one variant for each set of features a material uses:
// a software renderer runs both sides of every branch, so what a material does not use is left out
// at compile time.
namespace world_variant {
inline constexpr unsigned kTextured = 1, kNormalMap = 2, kSpecular = 4, kLit = 8;
// Bits 4 and 5: how many point lights a lit variant adds up, 0, 1, 2 or 4 (kLightCounts).
inline constexpr unsigned kLightShift = 4;
inline constexpr unsigned kLightCounts[] = {0, 1, 2, 4};
inline constexpr size_t kCount = 64;
// What the variants may use on a driver. A software renderer pays for every texel it reads and every
// instruction on the CPU: there the world goes without normal maps and takes the light of the two
// point lights nearest the eye, which is where the frame rate goes otherwise.
struct Budget {
    bool normalMaps = true;
    size_t pointLights = kMaxPointLights;
};
// The features the material uses within the budget (an unlit one is only ever textured or not), lit
// by `pointLights`.
unsigned Of(const Material& material, size_t pointLights, const Budget& budget = {});
// "#define" lines for the features.
std::string Defines(unsigned features);
}  // namespace world_variant

// Draws the 3D part of camera passes into the framebuffer bound: the items with the world program's
// variants (each built the first time a material needs it), instanced items from one stream buffer,
// and the sky dome behind them.
class GlWorldPass {
public:
    // The world's variants are programs `firstWorld` on in the set, the sky dome's `sky`, the sun's `sun`.
    GlWorldPass(GlResources& resources, GlProgramSet& programs, size_t firstWorld, size_t sky, size_t sun);
    ~GlWorldPass();
    GlWorldPass(const GlWorldPass&) = delete;
    GlWorldPass& operator=(const GlWorldPass&) = delete;

    // The pass's items and sky; `flipped` for a target texture, whose rows run top to bottom. `front`,
    // when there is one, is a pass drawn over this one with a depth of its own (a first-person view
    // model): its opaque items go first, nearer than anything of the pass, so the pass shades no pixel
    // they cover, and its blended ones last.
    void Draw(const Frame& frame, const CameraPass& pass, bool flipped, const CameraPass* front = nullptr);

private:
    struct Uniforms {
        explicit Uniforms(GLuint program);
        GLuint program;
        GLint viewProjection, uvTransform, baked, mainTex, bumpMap, color, emission, specular, toSun,
            sunColor, skyAmbient, groundAmbient, eye, fog, fogColor, pointPlace, pointColor;
        std::uint64_t pass = 0;  // the pass whose light and view it has
    };
    struct SkyUniforms {
        explicit SkyUniforms(GLuint program);
        GLuint program;
        GLint viewProjection, toSun, sunColor, top, horizon, ground, glow, clouds, cloudColor, fog, fogColor,
            cloudTex, sunSize, sunShows;
    };

    // The pass whose view and light the next items take.
    void Begin(const CameraPass& pass, bool flipped);
    bool Use(unsigned features);
    void Bind(const Material& material);
    void BindTexture(GLuint unit, GLuint texture);
    void DrawItems(const std::vector<DrawItem>& items);
    void DrawInstanced(const std::vector<InstancedItem>& items);
    void DrawBlended(const std::vector<DrawItem>& items);
    void DrawSky();
    void DrawSun(const glm::mat4& aroundEye, glm::vec4 clouds);

    GlResources& resources_;
    GlProgramSet& programs_;
    size_t firstWorld_, sky_, sun_;
    const world_variant::Budget budget_;
    std::array<std::optional<Uniforms>, world_variant::kCount> variants_;
    std::optional<SkyUniforms> skyUniforms_, sunUniforms_;
    GLuint worldSampler_, skySampler_;
    GLuint instanceBuffer_ = 0;
    MeshRef dome_, sunSquare_;
    std::shared_ptr<Texture> clouds_;

    // The pass being drawn and what is bound for it.
    const Frame* frame_ = nullptr;
    const CameraPass* pass_ = nullptr;
    glm::mat4 viewProjection_{1.0f};
    std::uint64_t passes_ = 0;
    Uniforms* current_ = nullptr;
    const Material* material_ = nullptr;
    std::array<GLuint, 2> textures_{};
};

}  // namespace engine
