#pragma once
#include "engine/render/drivers/gl/GlHeader.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/core/Texture.h"
#include "engine/render/Mesh.h"
#include "engine/render/drivers/gl/GlDriver.h"

namespace engine {

// Vertex attribute `index` of the vertex array bound: `components` floats at `offset` in each
// `stride` bytes of the array buffer bound.
void FloatAttribute(GLuint index, GLint components, size_t stride, size_t offset);

// The GPU copies of meshes and textures, made on first use and kept by the address of the CPU object
// (a reused address is noticed and the copy made again).
class GlResources {
public:
    struct GpuMesh {
        std::weak_ptr<const Mesh> source;
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };

    explicit GlResources(const GlDialect& dialect);
    ~GlResources();
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;

    // The texture's copy, filled again when its revision moved; with mip levels once the world draws
    // with it. A texture that is not Drawable gives a white one.
    GLuint TextureFor(const TextureRef& texture, bool mipmapped);
    // Null for a mesh without triangles.
    const GpuMesh* MeshFor(const MeshRef& mesh);
    // Frees the copies whose CPU side is gone.
    void DropStale();

private:
    struct GpuTexture {
        std::weak_ptr<const Texture> source;
        GLuint id = 0;
        bool mipmapped = false;
        std::uint64_t revision = 0;
    };

    GLuint Upload(const Texture& texture, bool mipmapped);
    void Fill(const Texture& texture, bool mipmapped);

    GlDialect dialect_;
    GLuint white_ = 0;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<const Texture*, GpuTexture> textures_;
};

}  // namespace engine
