#pragma once
#include "engine/render/drivers/gl/GlHeader.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Texture.h"
#include "engine/render/Mesh.h"
#include "engine/render/drivers/gl/GlDriver.h"

namespace engine {

// Vertex attribute `index` of the vertex array bound: `components` floats at `offset` in each
// `stride` bytes of the array buffer bound.
void FloatAttribute(GLuint index, GLint components, size_t stride, size_t offset);

// A sampler object: `wrap` both ways, `minFilter` going down, linear going up, and up to `anisotropy`
// samples along a slanted view.
GLuint MakeSampler(GLint wrap, GLint minFilter, float anisotropy = 1.0f);

// The vertex attributes of the world's meshes (mesh.vert): a Vertex's, then the model matrix in
// four columns and the probe light, per instance or one value for a whole draw.
inline constexpr GLuint kModelAttribute = 5, kProbeAttribute = 9;

// How a texture is sampled: by the UI as it is; by the world as colour (sRGB, decoded to linear
// light) or as data (normal maps: linear), both with mip levels.
enum class TextureUse { Ui, Color, Data };

// The GPU copies of meshes, textures and target textures, made on first use and kept by the address
// of the CPU object (a reused address is noticed and the copy made again).
class GlResources {
public:
    struct GpuMesh {
        std::weak_ptr<const Mesh> source;
        std::uint64_t revision = 0;
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLuint instancedVao = 0;  // the same buffers with the instance buffer's attributes
        GLsizei count = 0;
    };
    struct Target {
        std::weak_ptr<const Texture> source;
        GLuint framebuffer = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };

    explicit GlResources(const GlDialect& dialect);
    ~GlResources();
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;

    // The texture's copy for `use`, filled again when its revision moved. A camera's target texture
    // gives what the camera drew (nothing yet: clear); any other that is not Drawable a white one.
    GLuint TextureFor(const TextureRef& texture, TextureUse use);
    // The framebuffer a camera draws into, the texture's size; null when it is no RenderTarget.
    const Target* TargetFor(const TextureRef& texture);
    // Null for a mesh without triangles. Filled again when the mesh's revision moved; a mesh that has
    // one (particles, decals) takes over the buffers of one that is gone rather than making new ones.
    GpuMesh* MeshFor(const MeshRef& mesh);
    // The mesh's vertex array with the per-instance attributes read from `instances`.
    GLuint InstancedVao(GpuMesh& mesh, GLuint instances);
    // Frees the copies whose CPU side is gone.
    void DropStale();

private:
    struct GpuTexture {
        std::weak_ptr<const Texture> source;
        GLuint id = 0;
        bool mipmapped = false;
        std::uint64_t revision = 0;
    };
    using Textures = std::unordered_map<const Texture*, GpuTexture>;

    GLuint Upload(const Texture& texture, bool mipmapped, bool srgb);
    void Fill(const Texture& texture, bool mipmapped, bool srgb);
    // The GPU objects of a rewritten mesh that is gone, for a new one: none when there is none.
    GpuMesh TakeDynamic();
    void Upload(GpuMesh& gpu, const Mesh& mesh);

    GlDialect dialect_;
    GLuint white_ = 0, clear_ = 0;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::vector<const Mesh*> dynamic_;  // the meshes with a revision
    Textures textures_;                 // as they are: the UI's and the world's data
    Textures srgbTextures_;             // the world's colours
    std::unordered_map<const Texture*, Target> targets_;
};

}  // namespace engine
