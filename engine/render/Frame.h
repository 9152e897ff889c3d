#pragma once
#include <cstddef>
#include <optional>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Texture.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// What one frame draws, as plain data: built from the scenes and the UI passes by the Renderer each
// frame and handed to the RenderDriver, which draws its passes in order. The pointers and references
// in it are valid for that one frame.

// Window pixels, origin bottom left.
struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Viewport&) const = default;
};

// One mesh drawn once: one draw call.
struct DrawItem {
    glm::mat4 model{1.0f};
    MeshRef mesh;                        // never null, never without triangles
    const Material* material = nullptr;  // never null
    glm::vec2 probeLight{1.0f};          // the renderer's MeshRenderer::probeLight
};

// Copies of one mesh with one opaque material, each at its own place: one instanced draw call.
struct InstancedItem {
    struct Instance {
        glm::mat4 model{1.0f};
        glm::vec2 probeLight{1.0f};
    };
    MeshRef mesh;
    const Material* material = nullptr;
    std::vector<Instance> instances;  // two or more
};

// A PointLight as a camera pass lights with it.
struct PointLightItem {
    glm::vec3 position{0.0f};
    glm::vec3 color{0.0f};  // colour times intensity, linear
    float range = 1.0f;     // nothing beyond it
};

// The sky that cameras clearing to it show behind the world, in colours as authored (sRGB): a
// gradient from the horizon up to the top (and down to the ground below it), the sun's disc towards
// the light (`sunDiscSize` degrees across, 0 for none) and clouds over `cloudCover` of it (0..1).
struct SkyLook {
    glm::vec3 top{0.25f, 0.45f, 0.8f};
    glm::vec3 horizon{0.6f, 0.72f, 0.88f};
    glm::vec3 ground{0.3f, 0.28f, 0.25f};
    float sunDiscSize = 0.0f;
    float cloudCover = 0.0f;
    glm::vec3 cloudColor{1.0f};
    glm::vec3 sunColor{0.0f};  // the light's colour; black with no light
};

// The scene-wide light every camera pass shades with, in linear light (ColorSpace.h): the
// directional light (the sun), the hemispheric ambient light (`ambient` from the sky above,
// `groundAmbient` from below), linear distance fog, and the sky.
struct Lighting {
    glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};  // normalised, the way the light shines
    glm::vec3 lightColor{0.0f};                   // colour times intensity; black with no light
    glm::vec3 ambient{0.1f, 0.1f, 0.13f};
    glm::vec3 groundAmbient{0.07f, 0.06f, 0.05f};
    bool fog = false;
    glm::vec3 fogColor{0.32f, 0.39f, 0.46f};
    float fogStart = 30.0f;
    float fogEnd = 150.0f;
    SkyLook sky;
};

// Clears the whole window, colour and depth.
struct ClearPass {
    glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
};

// One camera's view of the world, in its viewport of the window or of its target texture: the
// clear, the opaque items (nearest first by bands of distance, grouped by texture and material
// within a band) and the instanced ones with depth writes, the sky behind them, then the transparent
// ones back to front, blended, without depth writes. Back faces are culled. A camera's view-model
// layers follow in a pass of their own that clears only the depth and has its own projection; a
// driver may draw such a pass's opaque items first, nearer than all of the pass before it, so that
// the world is not shaded under them: the picture is the same.
struct CameraPass {
    TextureRef target;  // the camera's target texture; null draws into the window
    Viewport viewport;
    std::optional<glm::vec4> clearColor;  // none keeps the colour under the viewport
    bool clearDepth = true;
    bool sky = false;  // draws Lighting::sky where no opaque item covers the view
    bool fog = true;   // the scene's fog; not in orthographic views (a radar's), where depth is no distance
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 eye{0.0f};
    std::vector<PointLightItem> pointLights;  // the nearest to the eye, at most kMaxPointLights
    std::vector<DrawItem> opaque;
    std::vector<InstancedItem> instanced;
    std::vector<DrawItem> transparent;
};
inline constexpr size_t kMaxPointLights = 4;

// 2D triangles in window pixels (origin top left, y down), blended over everything before them.
struct UiVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
};
// Consecutive vertices drawn with one texture: one draw call.
struct UiRun {
    TextureRef texture;  // null draws the vertex colours alone (a white texture)
    size_t first = 0;
    size_t count = 0;
};
struct CanvasPass {
    std::vector<UiVertex> vertices;
    std::vector<UiRun> runs;  // in drawing order, none empty
};

// A new kind of pass is a new alternative here, a step in the Renderer that adds it in its place, and
// a case in every driver.
using RenderPass = std::variant<ClearPass, CameraPass, CanvasPass>;

struct Frame {
    glm::ivec2 size{1280, 720};  // the drawable, in pixels
    // The world's passes are drawn at this share of the drawable's pixels each way and stretched to
    // it (a lower graphics quality); the canvas is always drawn at full size.
    float worldScale = 1.0f;
    int cameras = 0;    // enabled cameras, those with an empty viewport included
    double time = 0.0;  // game seconds: the clouds drift with it
    Lighting lighting;
    std::vector<RenderPass> passes;
};

// A texture a driver can upload: it has a size and every pixel. Any other draws as plain white, but
// for a target texture.
bool Drawable(const TextureRef& texture);
// A texture with a size and no pixels, which a camera draws into (RenderTexture): it shows what the
// camera drew, nothing before it has.
bool RenderTarget(const TextureRef& texture);

struct FrameStats {
    int cameras = 0;
    int drawCalls = 0;
    size_t triangles = 0;
};
FrameStats CountStats(const Frame& frame);

}  // namespace engine
