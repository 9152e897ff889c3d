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
};

// The scene-wide light every camera pass shades with: the directional light, the ambient light and
// linear distance fog.
struct Lighting {
    glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};  // normalised, the way the light shines
    glm::vec3 lightColor{0.0f};                   // colour times intensity; black with no light
    glm::vec3 ambient{0.35f, 0.35f, 0.4f};
    bool fog = false;
    glm::vec3 fogColor{0.6f, 0.65f, 0.7f};
    float fogStart = 30.0f;
    float fogEnd = 150.0f;
};

// Clears the whole window, colour and depth.
struct ClearPass {
    glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
};

// One camera's view of the world, in its viewport: the clear, then the opaque items in scene order
// with depth writes, then the transparent ones back to front, blended, without depth writes.
// Back faces are culled.
struct CameraPass {
    Viewport viewport;
    std::optional<glm::vec4> clearColor;  // none keeps the colour under the viewport
    bool clearDepth = true;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 eye{0.0f};
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> transparent;
};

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
    int cameras = 0;             // enabled cameras, those with an empty viewport included
    Lighting lighting;
    std::vector<RenderPass> passes;
};

// A texture a driver can upload: it has a size and every pixel. Any other draws as plain white.
bool Drawable(const TextureRef& texture);

struct FrameStats {
    int cameras = 0;
    int drawCalls = 0;
    size_t triangles = 0;
};
FrameStats CountStats(const Frame& frame);

}  // namespace engine
