/*
 * Draws a frame's list of passes with OpenGL, either straight into the window or first into a
 * smaller offscreen target that is then stretched over it. GlDriver::Draw sets the state the
 * passes share (screen, target, scale), walks the list in order and picks the Impl::Draw overload
 * for each pass's type. Camera passes get their viewport and clears here and leave the items to
 * GlWorldPass, while canvas passes are drawn here with the UI's own program. The move from the
 * small target to the window comes at the first canvas pass, so the canvas keeps full resolution.
 */
#include "engine/render/drivers/gl/GlDriver.h"

#include <algorithm>
#include <variant>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Shaders.h"
#include "engine/render/drivers/gl/GlHeader.h"
#include "engine/render/drivers/gl/GlPrograms.h"
#include "engine/render/drivers/gl/GlResources.h"
#include "engine/render/drivers/gl/GlWorldPass.h"

namespace engine {

namespace {

// The programs of the set: the UI's is built at start, the others the first time they draw.
enum ProgramIndex : size_t { kUiProgram, kSkyProgram, kSunProgram, kFirstWorldProgram };

// The order must match ProgramIndex, whose values are the indices given to Get: UI, sky, sun, then
// the world variants, with variant f at kFirstWorldProgram + f.
std::vector<GlProgramSource> ProgramSources() {
    std::vector<GlProgramSource> sources = {{shaders::kUiVertex, shaders::kUiFragment, {}},
                                            {shaders::kSkyVertex, shaders::kSkyFragment, {}},
                                            {shaders::kSkyVertex, shaders::kSkyFragment, "#define SUN\n"}};
    for (unsigned features = 0; features < world_variant::kCount; ++features)
        sources.push_back({shaders::kMeshVertex, shaders::kMeshFragment, world_variant::Defines(features)});
    return sources;
}

// `next` when it is a camera pass drawn over `pass` with a depth of its own (into the same pixels,
// keeping their colour and clearing only the depth) and `pass` starts from a clear depth too: the two
// can share one depth buffer, `next` nearer than all of `pass`.
const CameraPass* InFront(const RenderPass& pass, const RenderPass& next) {
    const auto* camera = std::get_if<CameraPass>(&pass);
    const auto* front = std::get_if<CameraPass>(&next);
    if (!camera || !front || !camera->clearDepth || front->clearColor || !front->clearDepth) return nullptr;
    // Both are drawn in the framebuffer and viewport of `pass`, so a front pass with another
    // target or rectangle has to be drawn on its own.
    return front->target == camera->target && front->viewport == camera->viewport ? front : nullptr;
}

}  // namespace

// Members are built top to bottom and destroyed in reverse. `world` is built from `resources` and
// `programs`, so it has to stay below both.
struct GlDriver::Impl {
    std::shared_ptr<void> context;  // first member: released after the GPU objects below
    GlResources resources;
    std::unique_ptr<GlProgramSet> programs;
    GlWorldPass world;
    GLuint uiProgram;
    GLint uiProjection, uiTexture;
    // The UI draws its textures near their own size, without mip levels.
    GLuint uiSampler = MakeSampler(GL_CLAMP_TO_EDGE, GL_LINEAR);
    GLuint uiVao = 0, uiVbo = 0;
    std::int64_t frames = 0;
    // The world drawn at a lower resolution: a colour and depth target, stretched to the window.
    GLuint worldFramebuffer = 0, worldColor = 0, worldDepth = 0;
    // Zero while there is no target, which never equals a size BeginWorld asks for, since that is
    // at least 1 x 1.
    glm::ivec2 worldSize{0};
    float scale = 1.0f;    // of the pass being drawn: the world's, or 1
    glm::ivec2 target{0};  // the pixels being drawn into
    GLuint screen = 0;     // the framebuffer that stands for the window: 0, or the world's target

    Impl(std::shared_ptr<void> keptContext, const GlDialect& dialect, std::unique_ptr<GlProgramSet> set,
         GLuint ui)
        : context(std::move(keptContext)),
          resources(dialect),
          programs(std::move(set)),
          world(resources, *programs, kFirstWorldProgram, kSkyProgram, kSunProgram),
          uiProgram(ui),
          uiProjection(glGetUniformLocation(ui, "uProjection")),
          uiTexture(glGetUniformLocation(ui, "uTexture")) {
        glGenVertexArrays(1, &uiVao);
        glGenBuffers(1, &uiVbo);
        // The vertex array records each attribute together with the array buffer bound at that
        // moment, so uiVbo is bound before the three calls. Refilling the same buffer later keeps
        // the layout valid.
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        FloatAttribute(0, 2, sizeof(UiVertex), offsetof(UiVertex, position));
        FloatAttribute(1, 2, sizeof(UiVertex), offsetof(UiVertex, uv));
        FloatAttribute(2, 4, sizeof(UiVertex), offsetof(UiVertex, color));
        glBindVertexArray(0);
    }
    // Members are released only after this body has run, so the context is still held for these
    // deletes.
    ~Impl() {
        DropWorldTarget();
        glDeleteVertexArrays(1, &uiVao);
        glDeleteBuffers(1, &uiVbo);
        glDeleteSamplers(1, &uiSampler);
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void BeginWorld(const Frame& frame);
    void EndWorld(const Frame& frame);
    void DropWorldTarget();
    void Draw(const Frame& frame, const ClearPass& pass);
    // `front`, when given, is a pass that InFront accepted; both are then drawn by this one call.
    void Draw(const Frame& frame, const CameraPass& pass, const CameraPass* front = nullptr);
    void Draw(const Frame& frame, const CanvasPass& pass);
};

GlDriver::GlDriver(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here, where Impl is complete, because unique_ptr needs the whole type to delete it.
GlDriver::~GlDriver() = default;

std::unique_ptr<GlDriver> GlDriver::Create(Logbook& log, Options options) {
    auto programs =
        std::make_unique<GlProgramSet>(ProgramSources(), options.dialect, options.programCache, log);
    // Read before `programs` is moved into the Impl, and checked first, so a failed UI program
    // leaves no driver behind.
    const GLuint ui = programs->Get(kUiProgram);
    if (!ui) return nullptr;
    return std::unique_ptr<GlDriver>(new GlDriver(
        std::make_unique<Impl>(std::move(options.context), options.dialect, std::move(programs), ui)));
}

bool GlDriver::BuildAllPrograms() {
    bool built = true;
    // Get stands to the left of && so that it runs for every index; the other way round the first
    // failure would keep the rest from being built.
    for (size_t i = 0; i < impl_->programs->size(); ++i) built = impl_->programs->Get(i) != 0 && built;
    return built;
}

void GlDriver::Impl::BeginWorld(const Frame& frame) {
    // The product is cut to whole pixels: 1366 x 768 at 0.75 gives 1024 x 576 (1024.5 cut down).
    const glm::ivec2 size = glm::max(glm::ivec2(glm::vec2(frame.size) * frame.worldScale), glm::ivec2(1));
    if (size != worldSize) {
        DropWorldTarget();
        worldSize = size;
        glGenRenderbuffers(1, &worldColor);
        glBindRenderbuffer(GL_RENDERBUFFER, worldColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        glGenRenderbuffers(1, &worldDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, worldDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glGenFramebuffers(1, &worldFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, worldFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, worldColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, worldDepth);
    }
    screen = worldFramebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, screen);
    target = size;
    // The ratio of the cut width (1024 / 1366 in the case above), not frame.worldScale itself.
    // Camera viewports come in window pixels and are multiplied by it on both axes.
    scale = static_cast<float>(size.x) / static_cast<float>(frame.size.x);
}

// The world's pixels stretched over the window, the canvas to come over them at full size.
void GlDriver::Impl::EndWorld(const Frame& frame) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, worldFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Only colour is copied: GL allows linear filtering for colour but not for depth, and the
    // canvas draws without a depth test. The scissor test would cut the blit, so the camera and
    // clear passes leave it off.
    glBlitFramebuffer(0, 0, worldSize.x, worldSize.y, 0, 0, frame.size.x, frame.size.y, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    screen = 0;
    target = frame.size;
    scale = 1.0f;
}

// Also called on every full-resolution frame, where the early return makes it cheap. Zeroing the
// names and the size makes a second call do nothing and the next BeginWorld build the target anew.
void GlDriver::Impl::DropWorldTarget() {
    if (!worldFramebuffer) return;
    glDeleteFramebuffers(1, &worldFramebuffer);
    glDeleteRenderbuffers(1, &worldColor);
    glDeleteRenderbuffers(1, &worldDepth);
    worldFramebuffer = worldColor = worldDepth = 0;
    worldSize = glm::ivec2(0);
}

void GlDriver::Impl::Draw(const Frame&, const ClearPass& pass) {
    glViewport(0, 0, target.x, target.y);
    // glClear ignores the viewport but obeys the scissor test and the depth mask, so both are
    // opened first.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(pass.color.r, pass.color.g, pass.color.b, pass.color.a);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlDriver::Impl::Draw(const Frame& frame, const CameraPass& pass, const CameraPass* front) {
    // A camera into a texture draws at its own size; the others into the window, or the world's target.
    GLuint framebuffer = screen;
    float k = scale;
    if (pass.target) {
        const GlResources::Target* texture = resources.TargetFor(pass.target);
        // Without a framebuffer for its texture the pass is dropped, together with a `front` that
        // shares it.
        if (!texture) return;
        framebuffer = texture->framebuffer;
        k = 1.0f;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // Cut toward zero: at k = 0.5 a viewport at x 101 and 301 wide lands at 50 and is 150 wide.
    const auto scaled = [k](int pixels) { return static_cast<GLint>(static_cast<float>(pixels) * k); };
    const Viewport v{scaled(pass.viewport.x), scaled(pass.viewport.y), scaled(pass.viewport.width),
                     scaled(pass.viewport.height)};
    glViewport(v.x, v.y, v.width, v.height);
    // The viewport does not limit glClear but the scissor rectangle does; without it a small view
    // would clear the whole framebuffer.
    glScissor(v.x, v.y, v.width, v.height);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // A colour clear takes the depth with it. With neither flag set the pass draws over the colour
    // and depth already there.
    if (pass.clearColor) {
        const glm::vec4& c = *pass.clearColor;
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (pass.clearDepth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    world.Draw(frame, pass, pass.target != nullptr, front);
    // Clear and canvas passes bind no framebuffer of their own, so the shared one has to be put
    // back.
    if (framebuffer != screen) glBindFramebuffer(GL_FRAMEBUFFER, screen);
}

void GlDriver::Impl::Draw(const Frame& frame, const CanvasPass& pass) {
    glViewport(0, 0, frame.size.x, frame.size.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The alpha factors differ from the colour's so that the stored alpha adds up as coverage: 0.5
    // over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram);
    // Bottom and top are swapped so that y runs down, with (0, 0) at the window's top left.
    const glm::mat4 projection = glm::ortho(0.0f, static_cast<float>(frame.size.x),
                                            static_cast<float>(frame.size.y), 0.0f, -1.0f, 1.0f);
    glUniformMatrix4fv(uiProjection, 1, GL_FALSE, glm::value_ptr(projection));
    glUniform1i(uiTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    // The sampler overrides the texture's own filtering and stays on unit 0 afterwards;
    // GlWorldPass::Draw binds its own there.
    glBindSampler(0, uiSampler);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pass.vertices.size() * sizeof(UiVertex)),
                 pass.vertices.data(), GL_STREAM_DRAW);
    for (const UiRun& run : pass.runs) {
        glBindTexture(GL_TEXTURE_2D, resources.TextureFor(run.texture, TextureUse::Ui));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

void GlDriver::Draw(const Frame& frame) {
    Impl& gl = *impl_;
    gl.screen = 0;
    gl.target = frame.size;
    gl.scale = 1.0f;
    // A scale of 0.999 or more counts as full size and gives the small target's memory back.
    const bool lowResolution = frame.worldScale < 0.999f;
    if (lowResolution)
        gl.BeginWorld(frame);
    else
        gl.DropWorldTarget();
    bool inWorld = lowResolution;
    for (size_t i = 0; i < frame.passes.size(); ++i) {
        const RenderPass& pass = frame.passes[i];
        if (const CameraPass* front =
                i + 1 < frame.passes.size() ? InFront(pass, frame.passes[i + 1]) : nullptr) {
            gl.Draw(frame, std::get<CameraPass>(pass), front);
            // The next pass has just been drawn with this one. Both are camera passes, so the
            // canvas check below misses nothing.
            ++i;
            continue;
        }
        if (inWorld && std::holds_alternative<CanvasPass>(pass)) {
            gl.EndWorld(frame);
            inWorld = false;
        }
        std::visit([&](const auto& p) { gl.Draw(frame, p); }, pass);
    }
    // A frame without a canvas pass still has to reach the window.
    if (inWorld) gl.EndWorld(frame);
    // At 60 frames a second this looks for dead copies about every two seconds.
    if (++impl_->frames % 120 == 0) impl_->resources.DropStale();
}

void GlDriver::Finish() {
    glFinish();
}

std::vector<std::uint8_t> GlDriver::ReadPixels(glm::ivec2 size) const {
    const auto w = static_cast<size_t>(size.x), h = static_cast<size_t>(size.y);
    std::vector<std::uint8_t> pixels(w * h * 4), flipped(w * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's first row is the bottom one and the result starts at the top: with h = 3, rows 0, 1, 2
    // come from rows 2, 1, 0.
    for (size_t y = 0; y < h; ++y)
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>((h - 1 - y) * w * 4), w * 4,
                    flipped.begin() + static_cast<std::ptrdiff_t>(y * w * 4));
    return flipped;
}

}  // namespace engine
