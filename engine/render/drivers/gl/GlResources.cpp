#include "engine/render/drivers/gl/GlResources.h"

#include <algorithm>
#include <vector>

#include "engine/render/Frame.h"
#include "engine/render/drivers/gl/MipLevels.h"

namespace engine {

namespace {

// How a texture's pixels go up: a mask as one red channel when the texture can swizzle it to white
// with that alpha, else as white RGBA; colours as sRGB when the world samples them as colour.
class PixelsOf {
public:
    PixelsOf(const Texture& texture, const GlDialect& dialect, bool srgb)
        : red_(texture.isMask() && dialect.textureSwizzle),
          srgb_(srgb && !texture.isMask()),
          source_(texture.isMask() ? &texture.alpha : &texture.rgba) {
        if (texture.isMask() && !red_) expanded_ = MaskAsRgba(texture.alpha);
    }
    const std::vector<std::uint8_t>& bytes() const { return expanded_.empty() ? *source_ : expanded_; }
    size_t channels() const { return red_ ? 1 : 4; }
    GLint internalFormat() const { return red_ ? GL_R8 : srgb_ ? GL_SRGB8_ALPHA8 : GL_RGBA8; }
    GLenum format() const { return red_ ? GL_RED : GL_RGBA; }

private:
    bool red_;
    bool srgb_;
    const std::vector<std::uint8_t>* source_;
    std::vector<std::uint8_t> expanded_;
};

// Mip levels for the texture bound, only for textures drawn in the world: the UI samples its textures
// near their own size.
void AddMipLevels(const PixelsOf& pixels, int width, int height) {
    std::vector<std::uint8_t> level;
    int w = width, h = height;
    GLint mip = 0;
    while (w > 1 || h > 1) {
        level = HalfSize(mip == 0 ? pixels.bytes() : level, w, h, pixels.channels());
        w = std::max(w / 2, 1);
        h = std::max(h / 2, 1);
        ++mip;
        glTexImage2D(GL_TEXTURE_2D, mip, pixels.internalFormat(), w, h, 0, pixels.format(), GL_UNSIGNED_BYTE,
                     level.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, mip);
}

void Delete(GlResources::GpuMesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteVertexArrays(1, &mesh.instancedVao);
    glDeleteBuffers(1, &mesh.vbo);
    glDeleteBuffers(1, &mesh.ibo);
}

void Delete(GlResources::Target& target) {
    glDeleteFramebuffers(1, &target.framebuffer);
    glDeleteTextures(1, &target.color);
    glDeleteRenderbuffers(1, &target.depth);
}

// The vertex attributes of a Vertex in the array buffer bound.
void VertexAttributes() {
    FloatAttribute(0, 3, sizeof(Vertex), offsetof(Vertex, position));
    FloatAttribute(1, 3, sizeof(Vertex), offsetof(Vertex, normal));
    FloatAttribute(2, 2, sizeof(Vertex), offsetof(Vertex, uv));
    FloatAttribute(3, 4, sizeof(Vertex), offsetof(Vertex, tangent));
    FloatAttribute(4, 2, sizeof(Vertex), offsetof(Vertex, light));
}

template <typename Map, typename Free>
void DropExpired(Map& map, Free free) {
    for (auto it = map.begin(); it != map.end();) {
        if (it->second.source.expired()) {
            free(it->second);
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}

GLuint OnePixel(const GlDialect& dialect, std::uint8_t alpha, const char* name) {
    Texture texture;
    texture.name = name;
    texture.width = texture.height = 1;
    texture.rgba = {255, 255, 255, alpha};
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    const PixelsOf pixels(texture, dialect, false);
    glTexImage2D(GL_TEXTURE_2D, 0, pixels.internalFormat(), 1, 1, 0, pixels.format(), GL_UNSIGNED_BYTE,
                 pixels.bytes().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    return id;
}

}  // namespace

void FloatAttribute(GLuint index, GLint components, size_t stride, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<void*>(offset));
}

GLuint MakeSampler(GLint wrap, GLint minFilter, float anisotropy) {
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, minFilter);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (anisotropy > 1.0f) glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy);
    return sampler;
}

GlResources::GlResources(const GlDialect& dialect)
    : dialect_(dialect), white_(OnePixel(dialect, 255, "white")), clear_(OnePixel(dialect, 0, "clear")) {}

GlResources::~GlResources() {
    for (auto& [_, mesh] : meshes_) Delete(mesh);
    for (auto* textures : {&textures_, &srgbTextures_})
        for (auto& [_, texture] : *textures) glDeleteTextures(1, &texture.id);
    for (auto& [_, target] : targets_) Delete(target);
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &clear_);
}

GLuint GlResources::Upload(const Texture& texture, bool mipmapped, bool srgb) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    if (texture.isMask() && dialect_.textureSwizzle) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    }
    Fill(texture, mipmapped, srgb);
    return id;
}

// The pixels of the texture bound, again after they changed.
void GlResources::Fill(const Texture& texture, bool mipmapped, bool srgb) {
    const PixelsOf pixels(texture, dialect_, srgb);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, pixels.internalFormat(), texture.width, texture.height, 0, pixels.format(),
                 GL_UNSIGNED_BYTE, pixels.bytes().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    if (mipmapped) AddMipLevels(pixels, texture.width, texture.height);
}

GLuint GlResources::TextureFor(const TextureRef& texture, TextureUse use) {
    if (!texture) return white_;
    if (auto target = targets_.find(texture.get()); target != targets_.end()) {
        if (target->second.source.lock() == texture) return target->second.color;
    }
    if (!Drawable(texture)) return RenderTarget(texture) ? clear_ : white_;
    const bool srgb = use == TextureUse::Color && !texture->isMask();
    const bool mipmapped = use != TextureUse::Ui;
    Textures& textures = srgb ? srgbTextures_ : textures_;
    auto it = textures.find(texture.get());
    if (it != textures.end() && it->second.source.lock() == texture) {
        GpuTexture& gpu = it->second;
        if (gpu.revision != texture->revision) {
            glBindTexture(GL_TEXTURE_2D, gpu.id);
            gpu.mipmapped = gpu.mipmapped || mipmapped;
            Fill(*texture, gpu.mipmapped, srgb);
            gpu.revision = texture->revision;
        } else if (mipmapped && !gpu.mipmapped) {
            glBindTexture(GL_TEXTURE_2D, gpu.id);
            AddMipLevels(PixelsOf(*texture, dialect_, srgb), texture->width, texture->height);
            gpu.mipmapped = true;
        }
        return gpu.id;
    }
    if (it != textures.end()) glDeleteTextures(1, &it->second.id);  // the address was reused
    GpuTexture& gpu = textures[texture.get()];
    gpu.source = texture;
    gpu.id = Upload(*texture, mipmapped, srgb);
    gpu.mipmapped = mipmapped;
    gpu.revision = texture->revision;
    return gpu.id;
}

const GlResources::Target* GlResources::TargetFor(const TextureRef& texture) {
    if (!RenderTarget(texture)) return nullptr;
    Target& target = targets_[texture.get()];
    if (target.source.lock() == texture && target.width == texture->width && target.height == texture->height)
        return &target;
    if (target.framebuffer) Delete(target);  // a reused address, or a new size
    target = Target{texture, 0, 0, 0, texture->width, texture->height};
    glGenTextures(1, &target.color);
    glBindTexture(GL_TEXTURE_2D, target.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.width, target.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glGenRenderbuffers(1, &target.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, target.width, target.height);
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    return &target;
}

GlResources::GpuMesh GlResources::TakeDynamic() {
    for (auto key = dynamic_.begin(); key != dynamic_.end(); ++key) {
        auto it = meshes_.find(*key);
        if (it == meshes_.end() || !it->second.source.expired()) continue;
        GpuMesh gpu = it->second;
        meshes_.erase(it);
        dynamic_.erase(key);
        return gpu;
    }
    return {};
}

void GlResources::Upload(GpuMesh& gpu, const Mesh& mesh) {
    const GLenum usage = mesh.revision ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    gpu.revision = mesh.revision;
    gpu.count = static_cast<GLsizei>(mesh.indices.size());
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
                 mesh.vertices.data(), usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 usage);
}

GlResources::GpuMesh* GlResources::MeshFor(const MeshRef& mesh) {
    if (!mesh || mesh->indices.empty()) return nullptr;
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end() && it->second.source.lock() == mesh) {
        if (it->second.revision != mesh->revision) Upload(it->second, *mesh);
        return &it->second;
    }
    GpuMesh taken = it == meshes_.end() && mesh->revision ? TakeDynamic() : GpuMesh{};
    GpuMesh& gpu = meshes_[mesh.get()];
    if (taken.vao) gpu = taken;
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
        VertexAttributes();
    }
    if (mesh->revision && std::find(dynamic_.begin(), dynamic_.end(), mesh.get()) == dynamic_.end())
        dynamic_.push_back(mesh.get());
    gpu.source = mesh;
    Upload(gpu, *mesh);
    return &gpu;
}

GLuint GlResources::InstancedVao(GpuMesh& mesh, GLuint instances) {
    if (mesh.instancedVao) return mesh.instancedVao;
    glGenVertexArrays(1, &mesh.instancedVao);
    glBindVertexArray(mesh.instancedVao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
    VertexAttributes();
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    constexpr size_t kStride = sizeof(InstancedItem::Instance);
    for (GLuint column = 0; column < 4; ++column) {
        FloatAttribute(kModelAttribute + column, 4, kStride,
                       offsetof(InstancedItem::Instance, model) + column * sizeof(glm::vec4));
        glVertexAttribDivisor(kModelAttribute + column, 1);
    }
    FloatAttribute(kProbeAttribute, 2, kStride, offsetof(InstancedItem::Instance, probeLight));
    glVertexAttribDivisor(kProbeAttribute, 1);
    return mesh.instancedVao;
}

void GlResources::DropStale() {
    DropExpired(meshes_, [](GpuMesh& mesh) { Delete(mesh); });
    std::erase_if(dynamic_, [this](const Mesh* mesh) { return !meshes_.count(mesh); });
    for (auto* textures : {&textures_, &srgbTextures_})
        DropExpired(*textures, [](GpuTexture& texture) { glDeleteTextures(1, &texture.id); });
    DropExpired(targets_, [](Target& target) { Delete(target); });
}

}  // namespace engine
