#include "engine/render/drivers/gl/GlDriver.h"

#include <algorithm>
#include <optional>
#include <variant>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Shaders.h"
#include "engine/render/drivers/gl/GlHeader.h"
#include "engine/render/drivers/gl/GlPrograms.h"
#include "engine/render/drivers/gl/GlResources.h"

namespace engine {

namespace {

struct MeshUniforms {
    GLint mvp, model, normal, uvTransform, color, lit, lightDir, lightColor, ambient, cameraPos, fogColor,
        fog, mainTex;

    explicit MeshUniforms(GLuint p)
        : mvp(glGetUniformLocation(p, "uMvp")),
          model(glGetUniformLocation(p, "uModel")),
          normal(glGetUniformLocation(p, "uNormalMatrix")),
          uvTransform(glGetUniformLocation(p, "uUvTransform")),
          color(glGetUniformLocation(p, "uColor")),
          lit(glGetUniformLocation(p, "uLit")),
          lightDir(glGetUniformLocation(p, "uLightDir")),
          lightColor(glGetUniformLocation(p, "uLightColor")),
          ambient(glGetUniformLocation(p, "uAmbient")),
          cameraPos(glGetUniformLocation(p, "uCameraPos")),
          fogColor(glGetUniformLocation(p, "uFogColor")),
          fog(glGetUniformLocation(p, "uFog")),
          mainTex(glGetUniformLocation(p, "uMainTex")) {}
};

GLuint MakeSampler(GLint wrap, GLint minFilter) {
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, minFilter);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return sampler;
}

}  // namespace

enum Program : std::size_t { kMeshProgram, kUiProgram };

struct GlDriver::Impl {
    std::shared_ptr<void> context;  // first member: released after the GPU objects below
    GlResources resources;
    GlPrograms programs;
    GLuint uiProgram = 0;
    std::optional<MeshUniforms> mu;  // once the mesh program is linked
    GLint uiProjection = -1, uiTexture = -1;
    // The world's textures are sampled with their mip levels; the UI draws its own near their size.
    GLuint repeatSampler = MakeSampler(GL_REPEAT, GL_LINEAR_MIPMAP_LINEAR);
    GLuint clampSampler = MakeSampler(GL_CLAMP_TO_EDGE, GL_LINEAR);
    GLuint uiVao = 0, uiVbo = 0;
    std::int64_t frames = 0;

    Impl(std::shared_ptr<void> keptContext, const GlDialect& dialect, std::filesystem::path cache,
         Logbook& log)
        : context(std::move(keptContext)),
          resources(dialect),
          programs(
              {{shaders::kMeshVertex, shaders::kMeshFragment}, {shaders::kUiVertex, shaders::kUiFragment}},
              dialect, std::move(cache), log),
          uiProgram(programs.Get(kUiProgram)),
          uiProjection(glGetUniformLocation(uiProgram, "uProjection")),
          uiTexture(glGetUniformLocation(uiProgram, "uTexture")) {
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
        glDeleteSamplers(1, &repeatSampler);
        glDeleteSamplers(1, &clampSampler);
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void Draw(const Frame& frame, const ClearPass& pass);
    void Draw(const Frame& frame, const CameraPass& pass);
    void Draw(const Frame& frame, const CanvasPass& pass);
    void DrawItems(const std::vector<DrawItem>& items, const glm::mat4& viewProjection, GLuint& boundTexture);
};

void GlDriver::Impl::Draw(const Frame& frame, const ClearPass& pass) {
    glViewport(0, 0, frame.size.x, frame.size.y);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(pass.color.r, pass.color.g, pass.color.b, pass.color.a);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlDriver::Impl::Draw(const Frame& frame, const CameraPass& pass) {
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
    if (pass.opaque.empty() && pass.transparent.empty()) return;

    const GLuint meshProgram = programs.Get(kMeshProgram);
    if (!meshProgram) return;  // the log said why; the world is not drawn
    if (!mu) mu.emplace(meshProgram);
    glUseProgram(meshProgram);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the view flips z, so outward faces wind clockwise on screen
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, repeatSampler);
    glUniform1i(mu->mainTex, 0);
    const Lighting& l = frame.lighting;
    glUniform3fv(mu->lightDir, 1, glm::value_ptr(l.lightDirection));
    glUniform3fv(mu->lightColor, 1, glm::value_ptr(l.lightColor));
    glUniform3fv(mu->ambient, 1, glm::value_ptr(l.ambient));
    glUniform3fv(mu->cameraPos, 1, glm::value_ptr(pass.eye));
    glUniform3fv(mu->fogColor, 1, glm::value_ptr(l.fogColor));
    glUniform3f(mu->fog, l.fogStart, l.fogEnd, l.fog ? 1.0f : 0.0f);

    const glm::mat4 viewProjection = pass.projection * pass.view;
    GLuint boundTexture = 0;
    DrawItems(pass.opaque, viewProjection, boundTexture);
    if (!pass.transparent.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawItems(pass.transparent, viewProjection, boundTexture);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
}

void GlDriver::Impl::DrawItems(const std::vector<DrawItem>& items, const glm::mat4& viewProjection,
                               GLuint& boundTexture) {
    for (const DrawItem& item : items) {
        const GlResources::GpuMesh* gpu = resources.MeshFor(item.mesh);
        if (!gpu) continue;
        const Material& m = *item.material;
        const glm::mat4 mvp = viewProjection * item.model;
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix4fv(mu->mvp, 1, GL_FALSE, glm::value_ptr(mvp));
        glUniformMatrix4fv(mu->model, 1, GL_FALSE, glm::value_ptr(item.model));
        glUniformMatrix3fv(mu->normal, 1, GL_FALSE, glm::value_ptr(normal));
        glUniform4f(mu->uvTransform, m.textureScale.x, m.textureScale.y, m.textureOffset.x,
                    m.textureOffset.y);
        glUniform4fv(mu->color, 1, glm::value_ptr(m.color));
        glUniform1f(mu->lit, m.lit ? 1.0f : 0.0f);
        const GLuint texture = resources.TextureFor(m.mainTexture(), true);
        if (texture != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, texture);
            boundTexture = texture;
        }
        glBindVertexArray(gpu->vao);
        glDrawElements(GL_TRIANGLES, gpu->count, GL_UNSIGNED_INT, nullptr);
    }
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
    glBindSampler(0, clampSampler);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pass.vertices.size() * sizeof(UiVertex)),
                 pass.vertices.data(), GL_STREAM_DRAW);
    for (const UiRun& run : pass.runs) {
        glBindTexture(GL_TEXTURE_2D, resources.TextureFor(run.texture, false));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

GlDriver::GlDriver(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
GlDriver::~GlDriver() = default;

std::unique_ptr<GlDriver> GlDriver::Create(Logbook& log, Options options) {
    auto impl =
        std::make_unique<Impl>(std::move(options.context), options.dialect, options.programCache, log);
    if (!impl->uiProgram) return nullptr;
    return std::unique_ptr<GlDriver>(new GlDriver(std::move(impl)));
}

void GlDriver::Draw(const Frame& frame) {
    // The first frame waits only for the programs it draws with; the rest are linked before the next.
    if (impl_->frames > 0) impl_->programs.LinkAll();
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
