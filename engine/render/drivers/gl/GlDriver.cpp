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

std::vector<GlProgramSource> ProgramSources() {
    std::vector<GlProgramSource> sources = {{shaders::kUiVertex, shaders::kUiFragment, {}},
                                            {shaders::kSkyVertex, shaders::kSkyFragment, {}},
                                            {shaders::kSkyVertex, shaders::kSkyFragment, "#define SUN\n"}};
    for (unsigned features = 0; features < world_variant::kCount; ++features)
        sources.push_back({shaders::kMeshVertex, shaders::kMeshFragment, world_variant::Defines(features)});
    return sources;
}

}  // namespace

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
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        FloatAttribute(0, 2, sizeof(UiVertex), offsetof(UiVertex, position));
        FloatAttribute(1, 2, sizeof(UiVertex), offsetof(UiVertex, uv));
        FloatAttribute(2, 4, sizeof(UiVertex), offsetof(UiVertex, color));
        glBindVertexArray(0);
    }
    ~Impl() {
        glDeleteVertexArrays(1, &uiVao);
        glDeleteBuffers(1, &uiVbo);
        glDeleteSamplers(1, &uiSampler);
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void Draw(const Frame& frame, const ClearPass& pass);
    void Draw(const Frame& frame, const CameraPass& pass);
    void Draw(const Frame& frame, const CanvasPass& pass);
};

GlDriver::GlDriver(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
GlDriver::~GlDriver() = default;

std::unique_ptr<GlDriver> GlDriver::Create(Logbook& log, Options options) {
    auto programs =
        std::make_unique<GlProgramSet>(ProgramSources(), options.dialect, options.programCache, log);
    const GLuint ui = programs->Get(kUiProgram);
    if (!ui) return nullptr;
    return std::unique_ptr<GlDriver>(new GlDriver(
        std::make_unique<Impl>(std::move(options.context), options.dialect, std::move(programs), ui)));
}

bool GlDriver::BuildAllPrograms() {
    bool built = true;
    for (size_t i = 0; i < impl_->programs->size(); ++i) built = impl_->programs->Get(i) != 0 && built;
    return built;
}

void GlDriver::Impl::Draw(const Frame& frame, const ClearPass& pass) {
    glViewport(0, 0, frame.size.x, frame.size.y);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(pass.color.r, pass.color.g, pass.color.b, pass.color.a);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlDriver::Impl::Draw(const Frame& frame, const CameraPass& pass) {
    GLuint framebuffer = 0;
    if (pass.target) {
        const GlResources::Target* target = resources.TargetFor(pass.target);
        if (!target) return;
        framebuffer = target->framebuffer;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    const Viewport& v = pass.viewport;
    glViewport(v.x, v.y, v.width, v.height);
    glScissor(v.x, v.y, v.width, v.height);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (pass.clearColor) {
        const glm::vec4& c = *pass.clearColor;
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (pass.clearDepth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    world.Draw(frame, pass, framebuffer != 0);
    if (framebuffer) glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlDriver::Impl::Draw(const Frame& frame, const CanvasPass& pass) {
    glViewport(0, 0, frame.size.x, frame.size.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram);
    const glm::mat4 projection = glm::ortho(0.0f, static_cast<float>(frame.size.x),
                                            static_cast<float>(frame.size.y), 0.0f, -1.0f, 1.0f);
    glUniformMatrix4fv(uiProjection, 1, GL_FALSE, glm::value_ptr(projection));
    glUniform1i(uiTexture, 0);
    glActiveTexture(GL_TEXTURE0);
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
    for (const RenderPass& pass : frame.passes)
        std::visit([&](const auto& p) { impl_->Draw(frame, p); }, pass);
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
    for (size_t y = 0; y < h; ++y)
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>((h - 1 - y) * w * 4), w * 4,
                    flipped.begin() + static_cast<std::ptrdiff_t>(y * w * 4));
    return flipped;
}

}  // namespace engine
