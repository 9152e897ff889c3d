/*
 * Keeps the GPU copies of meshes and textures, looked up by the CPU object's address and made when
 * first asked for. Each entry holds a weak_ptr to its source, which tells the same live object
 * from a new one at a reused address and lets DropStale find the entries whose object is gone.
 * Texture pixels pass through PixelsOf, which picks the upload format, then through Fill and, when
 * asked for, AddMipLevels. TextureFor and MeshFor touch GL bindings only when they upload, so
 * callers must bind what they get back.
 */
#include "engine/render/drivers/gl/GlResources.h"

#include <algorithm>
#include <vector>

#include "engine/render/Frame.h"
#include "engine/render/drivers/gl/MipLevels.h"

namespace engine {

namespace {

// How a texture's pixels go up: a mask as one red channel when the texture can swizzle it to white
// with that alpha, else as white RGBA.
class PixelsOf {
public:
    // Keeps a pointer into the texture, so it must not outlive it. Only a mask on a dialect
    // without swizzle is copied, into expanded_.
    PixelsOf(const Texture& texture, const GlDialect& dialect)
        : red_(texture.isMask() && dialect.textureSwizzle),
          source_(texture.isMask() ? &texture.alpha : &texture.rgba) {
        if (texture.isMask() && !red_) expanded_ = MaskAsRgba(texture.alpha);
    }
    const std::vector<std::uint8_t>& bytes() const { return expanded_.empty() ? *source_ : expanded_; }
    size_t channels() const { return red_ ? 1 : 4; }
    GLint internalFormat() const { return red_ ? GL_R8 : GL_RGBA8; }
    GLenum format() const { return red_ ? GL_RED : GL_RGBA; }

private:
    bool red_;
    const std::vector<std::uint8_t>* source_;
    std::vector<std::uint8_t> expanded_;
};

// Mip levels for the texture bound, only for textures drawn in the world: the UI samples its textures
// near their own size.
void AddMipLevels(const PixelsOf& pixels, int width, int height) {
    std::vector<std::uint8_t> level;
    int w = width, h = height;
    GLint mip = 0;
    // Sides halve with the fraction cut, never below 1: 300 x 100 goes 150 x 50, 75 x 25, 37 x 12,
    // 18 x 6, 9 x 3, 4 x 1, 2 x 1, 1 x 1, so mip ends at 8.
    while (w > 1 || h > 1) {
        // HalfSize gets the size of the level it reads, so w and h shrink only after the call.
        level = HalfSize(mip == 0 ? pixels.bytes() : level, w, h, pixels.channels());
        w = std::max(w / 2, 1);
        h = std::max(h / 2, 1);
        ++mip;
        glTexImage2D(GL_TEXTURE_2D, mip, pixels.internalFormat(), w, h, 0, pixels.format(), GL_UNSIGNED_BYTE,
                     level.data());
    }
    // Fill limited the texture to level 0; without raising that the new levels would never be
    // sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, mip);
}

void Delete(GlResources::GpuMesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(1, &mesh.vbo);
    glDeleteBuffers(1, &mesh.ibo);
}

}  // namespace

void FloatAttribute(GLuint index, GLint components, size_t stride, size_t offset) {
    glEnableVertexAttribArray(index);
    // With an array buffer bound, the last argument is a byte offset into it, not an address.
    glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<void*>(offset));
}

GlResources::GlResources(const GlDialect& dialect) : dialect_(dialect) {
    Texture white;
    white.name = "white";
    white.width = white.height = 1;
    white.rgba = {255, 255, 255, 255};
    // Returned for textures that are not Drawable. At 1 x 1 the mip loop adds no level, so it
    // suits samplers with and without mips.
    white_ = Upload(white, true);
}

GlResources::~GlResources() {
    for (auto& [_, mesh] : meshes_) Delete(mesh);
    for (auto& [_, texture] : textures_) glDeleteTextures(1, &texture.id);
    glDeleteTextures(1, &white_);
}

GLuint GlResources::Upload(const Texture& texture, bool mipmapped) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // The swizzle belongs to the texture object, so it lasts when Fill replaces the pixels.
    if (texture.isMask() && dialect_.textureSwizzle) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    }
    Fill(texture, mipmapped);
    return id;
}

// The pixels of the texture bound, again after they changed.
void GlResources::Fill(const Texture& texture, bool mipmapped) {
    const PixelsOf pixels(texture, dialect_);
    // Rows are packed without padding: a mask 5 pixels wide has rows of 5 bytes, where GL's
    // default alignment of 4 would step 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, pixels.internalFormat(), texture.width, texture.height, 0, pixels.format(),
                 GL_UNSIGNED_BYTE, pixels.bytes().data());
    // Until AddMipLevels has run only level 0 exists. With a higher limit a mipmapping sampler
    // would find the texture incomplete and not read its pixels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    if (mipmapped) AddMipLevels(pixels, texture.width, texture.height);
}

GLuint GlResources::TextureFor(const TextureRef& texture, bool mipmapped) {
    if (!Drawable(texture)) return white_;
    auto it = textures_.find(texture.get());
    // A dead source locks to null, which cannot equal the texture asked for, so a reused address
    // falls through to a new upload.
    if (it != textures_.end() && it->second.source.lock() == texture) {
        GpuTexture& gpu = it->second;
        if (gpu.revision != texture->revision) {
            glBindTexture(GL_TEXTURE_2D, gpu.id);
            // Fill starts again from one level, so levels gained earlier are made anew even when
            // this caller does not need them.
            gpu.mipmapped = gpu.mipmapped || mipmapped;
            Fill(*texture, gpu.mipmapped);
            gpu.revision = texture->revision;
        } else if (mipmapped && !gpu.mipmapped) {
            glBindTexture(GL_TEXTURE_2D, gpu.id);
            // The pixels are unchanged, so level 0 stays and only the smaller levels are added.
            AddMipLevels(PixelsOf(*texture, dialect_), texture->width, texture->height);
            gpu.mipmapped = true;
        }
        return gpu.id;
    }
    if (it != textures_.end()) glDeleteTextures(1, &it->second.id);  // the address was reused
    // Finds the old entry or makes one; all four fields are set again below.
    GpuTexture& gpu = textures_[texture.get()];
    gpu.source = texture;
    gpu.id = Upload(*texture, mipmapped);
    gpu.mipmapped = mipmapped;
    gpu.revision = texture->revision;
    return gpu.id;
}

const GlResources::GpuMesh* GlResources::MeshFor(const MeshRef& mesh) {
    if (!mesh || mesh->indices.empty()) return nullptr;
    auto it = meshes_.find(mesh.get());
    // Unlike textures, meshes have no revision check here: changing the data of a mesh already
    // uploaded does not reach the GPU.
    if (it != meshes_.end() && it->second.source.lock() == mesh) return &it->second;
    GpuMesh& gpu = meshes_[mesh.get()];
    // For a reused address the old GL names are kept and their contents replaced, so nothing has
    // to be deleted.
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
    }
    gpu.source = mesh;
    gpu.count = static_cast<GLsizei>(mesh->indices.size());
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(Vertex)),
                 mesh->vertices.data(), GL_STATIC_DRAW);
    // The index buffer binding is stored in the vertex array, so gpu.vao must be bound by now.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)), mesh->indices.data(),
                 GL_STATIC_DRAW);
    FloatAttribute(0, 3, sizeof(Vertex), offsetof(Vertex, position));
    FloatAttribute(1, 3, sizeof(Vertex), offsetof(Vertex, normal));
    FloatAttribute(2, 2, sizeof(Vertex), offsetof(Vertex, uv));
    return &gpu;
}

void GlResources::DropStale() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            Delete(it->second);
            // erase returns the next entry, so the iterator is advanced only for those that stay.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
