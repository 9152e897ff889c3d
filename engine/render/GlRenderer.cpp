/*
 * Draws the enabled cameras of the active and persistent scenes with OpenGL, then the UI on top of
 * them. Create builds the shader programs, samplers and UI buffers; after that DrawFrame runs
 * DrawCameras, which calls DrawCamera for each camera, and DrawUi, which lets the passes fill a
 * batch and turns its commands into triangles. MeshFor and TextureFor copy meshes and textures to
 * the GPU on first use, and DropStale later frees copies whose source has gone. Creation, drawing
 * and destruction all need the GL context to be current.
 */
#include "engine/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/AssetFolder.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/RenderSettings.h"

namespace engine {

namespace {

// The only line an OpenGL ES 3.0 build changes ("#version 300 es").
constexpr const char* kGlslVersion = "#version 330 core\n";

// The attribute locations are the ones MeshFor sets up. Tiling and offset are applied before v is
// turned over: with scale 1 and offset 0, a v of 0.25 samples at 0.75. The normal leaves here
// without unit length, and the fragment shader normalises it.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uMvp;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;
out vec3 vNormal;
out vec2 vUv;
out vec3 vWorld;
void main() {
    vWorld = (uModel * vec4(aPosition, 1.0)).xyz;
    vNormal = uNormalMatrix * aNormal;
    vec2 uv = aUv * uUvTransform.xy + uUvTransform.zw;
    vUv = vec2(uv.x, 1.0 - uv.y);
    gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

// uLit mixes between the plain colour (0) and the lit one (1). uLightDir is the way the light
// travels, hence the minus sign. uFog holds the start, the end and an on/off factor: from 10 to
// 30, a point 20 away is half fogged. The lower bound of 0.001 keeps equal start and end distances
// from dividing by zero.
constexpr const char* kMeshFragment = R"(
precision mediump float;
in vec3 vNormal;
in vec2 vUv;
in vec3 vWorld;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform float uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uFog;
out vec4 fragColor;
void main() {
    vec4 base = texture(uMainTex, vUv) * uColor;
    float diffuse = max(dot(normalize(vNormal), -uLightDir), 0.0);
    vec3 rgb = mix(base.rgb, base.rgb * (uAmbient + uLightColor * diffuse), uLit);
    float distanceToCamera = distance(vWorld, uCameraPos);
    float fog = uFog.z * clamp((distanceToCamera - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(rgb, uFogColor, fog), base.a);
}
)";

// Positions are window pixels by the time they get here; UiQuadVertices and UiTextVertices have
// already applied the canvas scale.
constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// The texture is multiplied by the vertex colour, so the white texel gives a plain coloured quad
// and a font mask gives coloured glyphs.
constexpr const char* kUiFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// Returns 0 after logging the driver's message when the source does not compile. The version line
// goes in as a string of its own ahead of the body, because GLSL wants #version before any other
// statement.
GLuint Compile(GLenum type, const char* body, Logbook& log) {
    const GLuint shader = glCreateShader(type);
    const char* sources[] = {kGlslVersion, body};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        log.Write(std::string("Shader does not compile: ") + info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(const char* vertex, const char* fragment, Logbook& log, bool retrievable) {
    // Both stages are compiled before either result is looked at, so errors in both reach the log
    // in one run.
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, log);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, log);
    if (!vs || !fs) {
        // GL ignores a delete of name 0, so the stage that failed needs no check here.
        glDeleteShader(vs);
        glDeleteShader(fs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // The hint has to be set before linking to count for this link; ToBinary reads the binary back
    // afterwards.
    if (retrievable) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(program);
    // An attached shader is just marked for deletion and goes when its program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetProgramInfoLog(program, sizeof info, nullptr, info);
        log.Write(std::string("Shader program does not link: ") + info);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// epoxy gives the version as ten times the major number plus the minor, so 41 is OpenGL 4.1. A
// driver may offer the calls and still have no binary format, so the number of formats decides.
bool ProgramBinariesSupported() {
    if (epoxy_gl_version() < 41 && !epoxy_has_gl_extension("GL_ARB_get_program_binary")) return false;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

// What a stored program depends on: the driver and the sources.
std::string ProgramKey() {
    std::string key;
    for (GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION}) {
        const auto* text = reinterpret_cast<const char*>(glGetString(name));
        // glGetString can return null, and building a string from that would be undefined; it
        // counts as empty text instead.
        key += text ? text : "";
        key += '\n';
    }
    // With the sources in the key, an edit to any of the shaders changes it, so binaries of the
    // old text are stored under a different key.
    for (const char* source : {kGlslVersion, kMeshVertex, kMeshFragment, kUiVertex, kUiFragment})
        key += source;
    return key;
}

// Makes room for the length the driver reports, then trims to what it really wrote. The clamps to
// 0 come before the casts, since a negative length would turn into a huge size_t.
ProgramBinary ToBinary(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    ProgramBinary binary;
    binary.bytes.resize(static_cast<size_t>(std::max(length, 0)));
    GLsizei written = 0;
    GLenum format = 0;
    glGetProgramBinary(program, length, &written, &format, binary.bytes.data());
    binary.bytes.resize(static_cast<size_t>(std::max(written, 0)));
    binary.format = format;
    return binary;
}

// 0 when the driver does not take the binary back.
GLuint FromBinary(const ProgramBinary& binary) {
    const GLuint program = glCreateProgram();
    glProgramBinary(program, binary.format, binary.bytes.data(), static_cast<GLsizei>(binary.bytes.size()));
    // glProgramBinary sets the link status as a normal link does, so a binary refused by the
    // driver, for instance after a driver update, shows up here.
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    glDeleteProgram(program);
    return 0;
}

// The weak pointer lets the mesh die while its GPU copy is cached, and tells whether the address
// used as the map key still belongs to the same mesh.
struct GpuMesh {
    std::weak_ptr<const Mesh> source;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
};

// revision is that of the pixels last uploaded. mipmapped stays set once the world has drawn with
// the texture, so a later refill makes the levels again.
struct GpuTexture {
    std::weak_ptr<const Texture> source;
    GLuint id = 0;
    bool mipmapped = false;
    std::uint64_t revision = 0;
};

// Create describes this layout to GL by size and offsets; a change to the fields needs the same
// change in the attribute set-up and in kUiVertex.
struct UiVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
};

}  // namespace

// Holds the GL names and the state shared by the drawing methods. The two caches are keyed by raw
// address, which can be used again after an object dies, so a lookup also compares the entry's
// weak pointer with the object asked for.
struct GlRenderer::Impl {
    std::shared_ptr<void> context;  // first member: released after the GPU objects below
    Logbook* log = nullptr;
    glm::ivec2 size{1280, 720};
    GLuint meshProgram = 0, uiProgram = 0;
    GLuint repeatSampler = 0, clampSampler = 0;
    GLuint uiVao = 0, uiVbo = 0;
    GLuint white = 0;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Texture*, GpuTexture> textures;
    std::vector<UiPass> passes;
    std::vector<std::pair<int, UiPass>> overlays;  // by order, then as added
    std::unique_ptr<Font> font, boldFont;
    // Set before loading, so a font that fails to load is not tried again at each text.
    bool fontTried = false;
    Stats stats;
    UiBatch batch;
    std::vector<UiVertex> uiVertices;
    // The texture that the vertices waiting in uiVertices will be drawn with; UiUseTexture and
    // UiFlush keep the two in step.
    GLuint uiTexture = 0;
    glm::mat4 uiProjection{1.0f};
    std::int64_t frames = 0;

    // Create fills these by position, so the order here and the order of its glGetUniformLocation
    // calls must stay the same.
    struct MeshUniforms {
        GLint mvp, model, normal, uvTransform, color, lit, lightDir, lightColor, ambient, cameraPos, fogColor,
            fog, mainTex;
    } mu{};

    // Runs before the members are destroyed, so the context is still held. Names still 0, as after
    // a failed BuildPrograms, are ignored by GL.
    ~Impl() {
        for (auto& [_, m] : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
        }
        for (auto& [_, t] : textures) glDeleteTextures(1, &t.id);
        glDeleteTextures(1, &white);
        glDeleteVertexArrays(1, &uiVao);
        glDeleteBuffers(1, &uiVbo);
        glDeleteSamplers(1, &repeatSampler);
        glDeleteSamplers(1, &clampSampler);
        glDeleteProgram(meshProgram);
        glDeleteProgram(uiProgram);
    }

    // A mask is one red byte a pixel, read as white with that alpha.
    static GLenum FormatOf(const Texture& tex) { return tex.isMask() ? GL_RED : GL_RGBA; }

    GLuint Upload(const Texture& tex, bool mipmapped) {
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        if (tex.isMask()) {
            // Reads red as alpha and the colour channels as 1. The swizzle belongs to the texture
            // object, so Fill can replace the pixels later without setting it again.
            const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
            glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        }
        Fill(tex, mipmapped);
        return id;
    }

    // The pixels of the texture bound, again after they changed.
    static void Fill(const Texture& tex, bool mipmapped) {
        // Rows are tightly packed. With GL's default alignment of 4, a mask 5 pixels wide would be
        // read as 8 bytes a row, shearing the picture and running past the buffer.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const bool mask = tex.isMask();
        glTexImage2D(GL_TEXTURE_2D, 0, mask ? GL_R8 : GL_RGBA8, tex.width, tex.height, 0, FormatOf(tex),
                     GL_UNSIGNED_BYTE, mask ? tex.alpha.data() : tex.rgba.data());
        // By default GL expects a full mip chain when a mipmap filter samples the texture.
        // Limiting it to level 0 keeps the texture complete until AddMipLevels raises the limit; a
        // refill puts the limit back first.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        if (mipmapped) AddMipLevels(tex);
    }

    // Mip levels for the texture bound, only for textures drawn in the world: the UI samples its
    // textures near their own size. They are made here rather than with glGenerateMipmap: on Mesa's
    // software renderer the first glGenerateMipmap compiles a blit program and costs more than a
    // whole start-up.
    static void AddMipLevels(const Texture& tex) {
        const size_t channels = tex.isMask() ? 1 : 4;
        const std::vector<std::uint8_t>& base = tex.isMask() ? tex.alpha : tex.rgba;
        std::vector<std::uint8_t> level, next;
        int w = tex.width, h = tex.height;
        GLint mip = 0;
        // Halves both sides until they reach 1, so 8 by 2 gives 4 by 1, 2 by 1 and 1 by 1. Level 0
        // is read from the texture itself, the later ones from the level made just before. A 1 by
        // 1 texture gets no further levels.
        while (w > 1 || h > 1) {
            const std::vector<std::uint8_t>& from = mip == 0 ? base : level;
            const int nw = std::max(w / 2, 1), nh = std::max(h / 2, 1);
            next.assign(static_cast<size_t>(nw) * static_cast<size_t>(nh) * channels, 0);
            for (int y = 0; y < nh; ++y)
                for (int x = 0; x < nw; ++x)
                    for (size_t c = 0; c < channels; ++c) {
                        int sum = 0;
                        for (int dy = 0; dy < 2; ++dy)
                            for (int dx = 0; dx < 2; ++dx) {
                                // Once a side is down to 1 there is no second texel, so the clamp
                                // takes the same one twice and the sum still has four parts.
                                const int sx = std::min(x * 2 + dx, w - 1), sy = std::min(y * 2 + dy, h - 1);
                                sum += from[(static_cast<size_t>(sy) * static_cast<size_t>(w) +
                                             static_cast<size_t>(sx)) *
                                                channels +
                                            c];
                            }
                        // Adding 2 rounds the average to nearest rather than down: a sum of 10
                        // gives 3, a sum of 9 gives 2.
                        next[(static_cast<size_t>(y) * static_cast<size_t>(nw) + static_cast<size_t>(x)) *
                                 channels +
                             c] = static_cast<std::uint8_t>((sum + 2) / 4);
                    }
            ++mip;
            glTexImage2D(GL_TEXTURE_2D, mip, tex.isMask() ? GL_R8 : GL_RGBA8, nw, nh, 0, FormatOf(tex),
                         GL_UNSIGNED_BYTE, next.data());
            // The level just uploaded becomes the source of the next one, and the old buffer is
            // used again. The reference from may point at level, so the swap has to wait until the
            // loops are done.
            level.swap(next);
            w = nw;
            h = nh;
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, mip);
    }

    // The texture's GPU copy, made on first use; with mip levels once the world draws with it.
    GLuint TextureFor(const TextureRef& tex, bool mipmapped = false) {
        // A missing or empty texture draws as plain white, which leaves the material's or the
        // quad's own colour.
        if (!tex || tex->width <= 0 || tex->height <= 0) return white;
        const size_t pixels = static_cast<size_t>(tex->width) * static_cast<size_t>(tex->height);
        // glTexImage2D reads width times height pixels whatever the vector holds, so a buffer too
        // short for its size must not get to Fill.
        if (tex->isMask() ? tex->alpha.size() < pixels : tex->rgba.size() < pixels * 4) return white;
        auto it = textures.find(tex.get());
        // An equal address is not enough; the lock shows that the entry was made for this very
        // texture and not for a dead one that lay in the same place.
        if (it != textures.end() && it->second.source.lock() == tex) {
            GpuTexture& gpu = it->second;
            if (gpu.revision != tex->revision) {
                glBindTexture(GL_TEXTURE_2D, gpu.id);
                // Fill replaces level 0 and resets the level limit, so a texture that had mip
                // levels must get them again even when this call comes from the UI.
                gpu.mipmapped = gpu.mipmapped || mipmapped;
                Fill(*tex, gpu.mipmapped);
                gpu.revision = tex->revision;
            } else if (mipmapped && !gpu.mipmapped) {
                glBindTexture(GL_TEXTURE_2D, gpu.id);
                AddMipLevels(*tex);
                gpu.mipmapped = true;
            }
            return gpu.id;
        }
        if (it != textures.end()) glDeleteTextures(1, &it->second.id);  // the address was reused
        GpuTexture& gpu = textures[tex.get()];
        gpu.source = tex;
        gpu.id = Upload(*tex, mipmapped);
        gpu.mipmapped = mipmapped;
        gpu.revision = tex->revision;
        return gpu.id;
    }

    // Returns null for a mesh without triangles. The pointer leads into the map: adding other
    // meshes does not move it, but DropStale may erase the entry, so use it for the current draw
    // and do not store it.
    const GpuMesh* MeshFor(const MeshRef& mesh) {
        if (!mesh || mesh->indices.empty()) return nullptr;
        auto it = meshes.find(mesh.get());
        if (it != meshes.end() && it->second.source.lock() == mesh) return &it->second;
        GpuMesh& gpu = meshes[mesh.get()];
        // An entry left by a dead mesh at the same address keeps its GL names; the buffers are
        // refilled for the new mesh.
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
        // The vertex array records the index buffer and the attribute pointers, so it has to be
        // bound first. Drawing then needs nothing more than binding the vertex array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                     mesh->indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, uv)));
        return &gpu;
    }

    // GPU copies whose CPU side is gone.
    void DropStale() {
        // erase returns the next entry, so the iterator is advanced by hand just when an entry
        // stays. The GL names are deleted first, because they are lost with the entry.
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.source.expired()) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ibo);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.source.expired()) {
                glDeleteTextures(1, &it->second.id);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Loads both fonts on first use and may return null, which UiTextVertices checks for.
    Font* DefaultFont() {
        if (!fontTried) {
            fontTried = true;
            font = Font::Load(AssetPath("fonts/DejaVuSans.ttf"), *log);
            boldFont = Font::Load(AssetPath("fonts/DejaVuSans-Bold.ttf"), *log);
        }
        return font.get();
    }
    Font* BoldFont() {
        // Called for its loading, not its result. Without a bold font the regular one stands in.
        DefaultFont();
        return boldFont ? boldFont.get() : font.get();
    }

    bool BuildPrograms(const std::filesystem::path& cache);
    void DrawCameras(Engine& engine);
    void DrawCamera(const Camera& camera, const std::vector<MeshRenderer*>& renderers,
                    const RenderSettings& settings, const Light* light);
    void DrawUi(Engine& engine);
    void UiQuadVertices(const UiQuad& quad, const ReferenceCanvas& canvas);
    void UiTextVertices(const UiText& text, const ReferenceCanvas& canvas);
    void UiUseTexture(GLuint texture);
    void UiFlush();
};

// Collects what the cameras share once a frame, then draws them by depth. The active scene is
// looked at first, so its settings and its light win over those of the persistent scene.
void GlRenderer::Impl::DrawCameras(Engine& engine) {
    std::vector<Camera*> cameras;
    std::vector<MeshRenderer*> renderers;
    const RenderSettings* settings = nullptr;
    const Light* light = nullptr;
    for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()}) {
        for (Camera* c : scene->FindObjectsOfType<Camera>())
            if (c->enabled()) cameras.push_back(c);
        for (MeshRenderer* r : scene->FindObjectsOfType<MeshRenderer>())
            if (r->enabled() && r->mesh && r->sharedMaterial) renderers.push_back(r);
        if (!settings) settings = scene->FindObjectOfType<RenderSettings>();
        if (!light)
            for (Light* l : scene->FindObjectsOfType<Light>())
                if (l->enabled()) {
                    light = l;
                    break;
                }
    }
    // Stable, so cameras of equal depth keep the order they were found in, the active scene's
    // before the persistent one's.
    std::stable_sort(cameras.begin(), cameras.end(), [](auto* a, auto* b) { return a->depth < b->depth; });
    static const RenderSettings kDefaults;
    glViewport(0, 0, size.x, size.y);
    // glClear obeys both the scissor and the depth mask. A scissor left on would limit the clear
    // to part of the window, and a mask left off would keep last frame's depth.
    glDisable(GL_SCISSOR_TEST);
    const glm::vec3 sky = settings ? settings->skyColor : kDefaults.skyColor;
    glClearColor(cameras.empty() ? 0.0f : sky.r, cameras.empty() ? 0.0f : sky.g,
                 cameras.empty() ? 0.0f : sky.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (Camera* c : cameras) DrawCamera(*c, renderers, settings ? *settings : kDefaults, light);
    stats.cameras = static_cast<int>(cameras.size());
}

void GlRenderer::Impl::DrawCamera(const Camera& camera, const std::vector<MeshRenderer*>& renderers,
                                  const RenderSettings& settings, const Light* light) {
    // The rect is in fractions of the window: a width of 0.5 in a window 1280 wide gives 640
    // pixels. A camera whose area rounds to nothing is left out, which also keeps the aspect ratio
    // below from dividing by zero.
    const int x = static_cast<int>(std::lround(camera.rect.x * static_cast<float>(size.x)));
    const int y = static_cast<int>(std::lround(camera.rect.y * static_cast<float>(size.y)));
    const int w = static_cast<int>(std::lround(camera.rect.z * static_cast<float>(size.x)));
    const int h = static_cast<int>(std::lround(camera.rect.w * static_cast<float>(size.y)));
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    // The viewport does not limit glClear, so the scissor keeps this camera from wiping the
    // pictures of others beside it.
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    switch (camera.clearFlags) {
        case Camera::Clear::Sky:
            glClearColor(settings.skyColor.r, settings.skyColor.g, settings.skyColor.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case Camera::Clear::SolidColor:
            glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b,
                         camera.backgroundColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case Camera::Clear::DepthOnly:
            // The colours stay, so this camera draws over the picture of the ones before it
            // without being hidden by their depth.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case Camera::Clear::Nothing:
            break;
    }
    glDisable(GL_SCISSOR_TEST);

    // The aspect comes from the camera's own pixels, not the window's, so a camera on half the
    // width does not look squeezed.
    const glm::mat4 viewProjection =
        camera.ProjectionMatrix(static_cast<float>(w) / static_cast<float>(h)) * camera.ViewMatrix();
    const glm::vec3 eye = camera.transform().position();

    glUseProgram(meshProgram);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the view flips z, so outward faces wind clockwise on screen
    glActiveTexture(GL_TEXTURE0);
    // A sampler object overrides the texture's own filter and wrap settings. DrawUi binds the
    // clamping one to the same unit, so the repeating one must be bound again here.
    glBindSampler(0, repeatSampler);
    glUniform1i(mu.mainTex, 0);
    // Without a light its colour is black and just the ambient part remains; the direction then
    // has no effect but must still be a valid vector.
    const glm::vec3 lightDir = light ? glm::normalize(light->transform().forward()) : glm::vec3(0, -1, 0);
    const glm::vec3 lightColor = light ? light->color * light->intensity : glm::vec3(0.0f);
    glUniform3fv(mu.lightDir, 1, glm::value_ptr(lightDir));
    glUniform3fv(mu.lightColor, 1, glm::value_ptr(lightColor));
    glUniform3fv(mu.ambient, 1, glm::value_ptr(settings.ambientLight));
    glUniform3fv(mu.cameraPos, 1, glm::value_ptr(eye));
    glUniform3fv(mu.fogColor, 1, glm::value_ptr(settings.fogColor));
    glUniform3f(mu.fog, settings.fogStartDistance, settings.fogEndDistance, settings.fog ? 1.0f : 0.0f);

    struct Item {
        const MeshRenderer* renderer;
        glm::mat4 model;
        float distance;
    };
    std::vector<Item> transparent;
    // GL does not hand out 0 as a texture name, so the first draw binds its texture whatever was
    // bound before.
    GLuint boundTexture = 0;
    // Used for opaque and blended items alike; the caller sets blending and depth writes around
    // it.
    auto draw = [&](const MeshRenderer& r, const glm::mat4& model) {
        const GpuMesh* gpu = MeshFor(r.mesh);
        if (!gpu) return;
        const Material& m = *r.sharedMaterial;
        const glm::mat4 mvp = viewProjection * model;
        // The inverse transpose keeps normals at right angles to surfaces under uneven scale: a
        // scale of (2, 1, 1) multiplies them by (0.5, 1, 1). The shader restores their length.
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix4fv(mu.mvp, 1, GL_FALSE, glm::value_ptr(mvp));
        glUniformMatrix4fv(mu.model, 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(mu.normal, 1, GL_FALSE, glm::value_ptr(normal));
        glUniform4f(mu.uvTransform, m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y);
        glUniform4fv(mu.color, 1, glm::value_ptr(m.color));
        glUniform1f(mu.lit, m.lit ? 1.0f : 0.0f);
        // Asks for mip levels because repeatSampler filters between them.
        const GLuint tex = TextureFor(m.mainTexture(), true);
        if (tex != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, tex);
            boundTexture = tex;
        }
        glBindVertexArray(gpu->vao);
        glDrawElements(GL_TRIANGLES, gpu->count, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        stats.triangles += static_cast<size_t>(gpu->count) / 3;
    };
    for (const MeshRenderer* r : renderers) {
        if (!camera.Sees(r->gameObject().layer())) continue;
        const glm::mat4 model = r->transform().localToWorld();
        // Opaque items are drawn at once, while blended ones wait until the opaque depth is
        // complete. The fourth column of the model matrix is the object's position.
        if (r->sharedMaterial->transparent)
            transparent.push_back({r, model, glm::distance(glm::vec3(model[3]), eye)});
        else
            draw(*r, model);
    }
    if (!transparent.empty()) {
        std::stable_sort(transparent.begin(), transparent.end(),
                         [](const Item& a, const Item& b) { return a.distance > b.distance; });
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Blended items still test against the opaque depth but do not write their own, so one
        // does not cut out another that is drawn after it.
        glDepthMask(GL_FALSE);
        for (const Item& item : transparent) draw(*item.renderer, item.model);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
}

// The queue has one texture for all its vertices, so what waits is drawn before the texture
// changes. Call this before adding vertices, or they come out with the previous texture.
void GlRenderer::Impl::UiUseTexture(GLuint texture) {
    if (texture != uiTexture) {
        UiFlush();
        uiTexture = texture;
    }
}

// Draws the queued triangles in one call. It counts on DrawUi having set the program, sampler,
// blending and vertex array. It binds the texture itself because TextureFor may have bound another
// one while uploading.
void GlRenderer::Impl::UiFlush() {
    if (uiVertices.empty()) return;
    glBindTexture(GL_TEXTURE_2D, uiTexture);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices.size() * sizeof(UiVertex)),
                 uiVertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(uiVertices.size()));
    ++stats.drawCalls;
    stats.triangles += uiVertices.size() / 3;
    uiVertices.clear();
}

void GlRenderer::Impl::UiQuadVertices(const UiQuad& quad, const ReferenceCanvas& canvas) {
    // The test for zero width and height also protects emit, which divides by both.
    if (quad.color.a <= 0.0f || quad.rect.z == 0.0f || quad.rect.w == 0.0f) return;
    const float amount = std::clamp(quad.fill == UiQuad::Fill::None ? 1.0f : quad.fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    UiUseTexture(TextureFor(quad.texture));
    glm::vec4 r = quad.rect, uv = quad.uv;
    // Shortens the rectangle to the filled part: 100 wide at 0.75 loses 25, from the left when
    // fillFromEnd is set and from the right otherwise.
    if (quad.fill == UiQuad::Fill::Horizontal) {
        const float cut = r.z * (1.0f - amount), cutUv = (uv.z - uv.x) * (1.0f - amount);
        if (quad.fillFromEnd) {
            r.x += cut;
            uv.x += cutUv;
        } else {
            uv.z -= cutUv;
        }
        r.z -= cut;
    } else if (quad.fill == UiQuad::Fill::Vertical) {
        const float cut = r.w * (1.0f - amount), cutUv = (uv.w - uv.y) * (1.0f - amount);
        if (quad.fillFromEnd) {
            uv.w -= cutUv;  // keep the top
        } else {
            r.y += cut;  // keep the bottom
            uv.y += cutUv;
        }
        r.w -= cut;
    }
    // Texture coordinates come from the point's place in the uncut rectangle, so a partial fill
    // crops the picture and does not squeeze it: x at 75 of 100 takes three quarters of the u
    // range. The matrix is applied after that, so turning or scaling the quad leaves its picture
    // in place on it.
    auto emit = [&](glm::vec2 p) {
        const glm::vec2 t = (p - glm::vec2(quad.rect.x, quad.rect.y)) / glm::vec2(quad.rect.z, quad.rect.w);
        const glm::vec2 texUv(quad.uv.x + (quad.uv.z - quad.uv.x) * t.x,
                              quad.uv.y + (quad.uv.w - quad.uv.y) * t.y);
        const glm::vec2 moved(quad.matrix * glm::vec3(p, 1.0f));
        uiVertices.push_back({quad.screenPixels ? moved : canvas.ToWindow(moved), texUv, quad.color});
    };
    // A full radial fill is the whole rectangle, so two triangles do for it as well.
    if (quad.fill != UiQuad::Fill::Radial360 || amount >= 1.0f) {
        const glm::vec2 a(r.x, r.y), b(r.x + r.z, r.y), cc(r.x + r.z, r.y + r.w), d(r.x, r.y + r.w);
        for (glm::vec2 p : {a, b, cc, a, cc, d}) emit(p);
        return;
    }
    // A fan from the centre, starting at the bottom and sweeping clockwise (or back) by the fill.
    const glm::vec2 center(r.x + r.z * 0.5f, r.y + r.w * 0.5f), half(r.z * 0.5f, r.w * 0.5f);
    const float sign = quad.fillFromEnd ? 1.0f : -1.0f;
    // Angle 0 points to (0, 1), which is down since y grows downwards. With sign -1 a quarter turn
    // points left, with sign 1 right.
    auto direction = [&](float t) { return glm::vec2(sign * std::sin(t), std::cos(t)); };
    auto edgePoint = [&](float t) {
        const glm::vec2 dir = direction(t);
        // The ray leaves the rectangle at the nearer of the two sides. With half sizes 50 and 20,
        // a ray straight to the left gets 50 for x and 1e30 for y, so it ends 50 from the centre.
        // The large value replaces a division by nearly zero.
        const float sx = std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : 1e30f;
        const float sy = std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : 1e30f;
        return center + dir * std::min(sx, sy);
    };
    const float tau = 2.0f * std::numbers::pi_v<float>, end = tau * amount;
    std::vector<float> angles{0.0f};
    // Corners within the sweep become points of the fan, as otherwise a triangle would cut
    // straight across them. For a square filled to one half they lie at 1/8 and 3/8 of a turn,
    // giving the angles 0, 1/8, 3/8 and 1/2 and so three triangles.
    for (glm::vec2 corner : {glm::vec2(-1, 1), glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1)}) {
        float t = std::atan2(sign * corner.x * half.x, corner.y * half.y);
        if (t < 0.0f) t += tau;
        if (t > 0.0f && t < end) angles.push_back(t);
    }
    angles.push_back(end);
    // With fillFromEnd the corners are found in falling order, and the fan needs neighbours next
    // to each other.
    std::sort(angles.begin(), angles.end());
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        emit(center);
        emit(edgePoint(angles[i]));
        emit(edgePoint(angles[i + 1]));
    }
}

void GlRenderer::Impl::UiTextVertices(const UiText& text, const ReferenceCanvas& canvas) {
    Font* f = text.font ? text.font : text.bold ? BoldFont() : DefaultFont();
    if (!f || text.text.empty() || text.color.a <= 0.0f) return;
    // Glyphs are made at their final size in window pixels, not stretched afterwards: size 14 at
    // scale 1.5 asks for 21. Very small text stays at 1 pixel or more.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(text.fontSize * canvas.scale)));
    const TextureRef& atlas = f->Atlas(pixelSize);
    // Read before Wrap and Layout, so that a change they make to the atlas is noticed below.
    const std::uint64_t revision = atlas->revision;
    const glm::vec2 box = glm::vec2(text.rect.z, text.rect.w) * canvas.scale;
    const std::vector<Font::Line> lines =
        f->Layout(text.wrap ? f->Wrap(text.text, pixelSize, box.x) : text.text, pixelSize);
    // Glyphs queued from this atlas were placed for it as it is on the GPU: they are drawn first.
    if (atlas->revision != revision) UiFlush();
    UiUseTexture(TextureFor(atlas));
    const glm::vec2 origin = canvas.ToWindow({text.rect.x, text.rect.y});
    const float lineHeight = f->LineHeight(pixelSize);
    const int align = static_cast<int>(text.align);
    // The alignment value counts along three columns and then down three rows. A value of 5 gives
    // column 1.0 and row 0.5: all the spare width goes to the left and half the spare height
    // above.
    const float column = static_cast<float>(align % 3) * 0.5f, row = static_cast<float>(align / 3) * 0.5f;
    const float top = origin.y + (box.y - lineHeight * static_cast<float>(lines.size())) * row;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Lines start on whole pixels, because a fractional start would blur the glyphs under
        // linear filtering.
        const float left = std::round(origin.x + (box.x - lines[i].width) * column);
        const float lineTop = std::round(top + lineHeight * static_cast<float>(i));
        for (const Font::Glyph& g : lines[i].glyphs) {
            const glm::vec2 a(left + g.rect.x, lineTop + g.rect.y), b = a + glm::vec2(g.rect.z, g.rect.w);
            const UiVertex v[] = {{a, {g.uv.x, g.uv.y}, text.color},
                                  {{b.x, a.y}, {g.uv.z, g.uv.y}, text.color},
                                  {b, {g.uv.z, g.uv.w}, text.color},
                                  {{a.x, b.y}, {g.uv.x, g.uv.w}, text.color}};
            // Two triangles share the diagonal from the first corner to the third.
            for (int k : {0, 1, 2, 0, 2, 3}) uiVertices.push_back(v[k]);
        }
    }
}

// Passes and overlays first record into one batch; drawing starts after all have run. Passes go in
// the order they were added, then overlays by their order, and later commands cover earlier ones.
void GlRenderer::Impl::DrawUi(Engine& engine) {
    batch.Clear();
    for (auto& pass : passes) pass(engine, batch);
    for (auto& [order, overlay] : overlays) overlay(engine, batch);
    if (batch.commands().empty()) return;
    const ReferenceCanvas canvas = ReferenceCanvas::Fit(size.x, size.y);
    glViewport(0, 0, size.x, size.y);
    // The order of the commands decides what is on top, so depth is not tested. Culling is off
    // because mirrored quads and reversed fans wind the other way.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque window stays opaque: 0.5 over 1 gives 0.5 + 0.5
    // = 1, where using source alpha for it too would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram);
    // Top is 0 and bottom is the height, so y runs downwards in window pixels.
    uiProjection =
        glm::ortho(0.0f, static_cast<float>(size.x), static_cast<float>(size.y), 0.0f, -1.0f, 1.0f);
    glUniformMatrix4fv(glGetUniformLocation(uiProgram, "uProjection"), 1, GL_FALSE,
                       glm::value_ptr(uiProjection));
    glUniform1i(glGetUniformLocation(uiProgram, "uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, clampSampler);
    glBindVertexArray(uiVao);
    // The queue is empty at this point, so the texture can be set directly without a flush.
    uiTexture = white;
    for (const auto& command : batch.commands()) {
        if (const auto* quad = std::get_if<UiQuad>(&command))
            UiQuadVertices(*quad, canvas);
        else
            UiTextVertices(std::get<UiText>(command), canvas);
    }
    // The last run has no texture change after it to draw it.
    UiFlush();
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

GlRenderer::GlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is a complete type, as unique_ptr needs that to delete it.
GlRenderer::~GlRenderer() = default;

// The two programs, from the cache file when it holds them for this driver and these sources, else
// compiled (and the file written for the next start).
bool GlRenderer::Impl::BuildPrograms(const std::filesystem::path& cache) {
    // An empty path turns the cache off.
    const bool binaries = !cache.empty() && ProgramBinariesSupported();
    const std::string key = binaries ? ProgramKey() : std::string();
    if (binaries)
        if (auto stored = ReadProgramCache(cache, key, *log)) {
            // The order is mesh program, then UI program, as in the call that writes the cache
            // below.
            if (stored->size() == 2) {
                meshProgram = FromBinary((*stored)[0]);
                uiProgram = FromBinary((*stored)[1]);
                if (meshProgram && uiProgram) return true;
            }
            log->Write("Shader cache " + cache.string() +
                       " is not taken by the driver; compiling the shaders");
            // One of the two may have been accepted; both are dropped and compiled afresh, so a
            // pair comes from one source. A name of 0 is ignored.
            glDeleteProgram(meshProgram);
            glDeleteProgram(uiProgram);
        }
    meshProgram = Link(kMeshVertex, kMeshFragment, *log, binaries);
    uiProgram = Link(kUiVertex, kUiFragment, *log, binaries);
    if (!meshProgram || !uiProgram) return false;
    if (binaries) WriteProgramCache(cache, key, {ToBinary(meshProgram), ToBinary(uiProgram)}, *log);
    // Nothing compiles after this: Mesa then frees its GLSL compiler's built-in functions, some 6 MB.
    if (epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_ES2_compatibility"))
        glReleaseShaderCompiler();
    return true;
}

// Returns null when a program cannot be built; the reason is then in the log. The log is kept by
// address, so it has to outlive the renderer.
std::unique_ptr<GlRenderer> GlRenderer::Create(Logbook& log, const std::filesystem::path& programCache) {
    auto impl = std::make_unique<Impl>();
    impl->log = &log;
    if (!impl->BuildPrograms(programCache)) return nullptr;
    const GLuint p = impl->meshProgram;
    impl->mu = {glGetUniformLocation(p, "uMvp"),          glGetUniformLocation(p, "uModel"),
                glGetUniformLocation(p, "uNormalMatrix"), glGetUniformLocation(p, "uUvTransform"),
                glGetUniformLocation(p, "uColor"),        glGetUniformLocation(p, "uLit"),
                glGetUniformLocation(p, "uLightDir"),     glGetUniformLocation(p, "uLightColor"),
                glGetUniformLocation(p, "uAmbient"),      glGetUniformLocation(p, "uCameraPos"),
                glGetUniformLocation(p, "uFogColor"),     glGetUniformLocation(p, "uFog"),
                glGetUniformLocation(p, "uMainTex")};
    glGenSamplers(1, &impl->repeatSampler);
    glGenSamplers(1, &impl->clampSampler);
    for (GLuint s : {impl->repeatSampler, impl->clampSampler}) {
        // The world tiles its textures, while the UI clamps, so that filtering at a quad's edge
        // does not bring in the opposite side of the picture.
        const GLint wrap = s == impl->repeatSampler ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glSamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap);
        glSamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap);
        // The UI draws its textures near their own size; the world's need mip levels.
        glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER,
                            s == impl->repeatSampler ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    Texture white;
    white.name = "white";
    white.width = white.height = 1;
    white.rgba = {255, 255, 255, 255};
    // A single texel is already a full mip chain, so this texture works with both samplers.
    impl->white = impl->Upload(white, true);
    glGenVertexArrays(1, &impl->uiVao);
    glGenBuffers(1, &impl->uiVbo);
    // The vertex array remembers uiVbo and the layout, so UiFlush just refills the buffer.
    glBindVertexArray(impl->uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, impl->uiVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
    return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(impl)));
}

// Shares ownership of the context, so that it is still there when ~Impl deletes the GL objects.
void GlRenderer::KeepContext(std::shared_ptr<void> context) {
    impl_->context = std::move(context);
}
void GlRenderer::SetDrawableSize(int width, int height) {
    // Kept at 1 or more, as a minimised window can report 0 and the UI projection divides by the
    // size.
    impl_->size = {std::max(width, 1), std::max(height, 1)};
}
glm::ivec2 GlRenderer::drawableSize() const {
    return impl_->size;
}
void GlRenderer::AddUiPass(UiPass pass) {
    impl_->passes.push_back(std::move(pass));
}
void GlRenderer::AddOverlay(UiPass overlay, int order) {
    auto& overlays = impl_->overlays;
    // Goes in behind entries of equal order: a new 2 among 1, 2, 5 lands just before the 5.
    const auto after = std::upper_bound(overlays.begin(), overlays.end(), order,
                                        [](int o, const auto& entry) { return o < entry.first; });
    overlays.emplace(after, order, std::move(overlay));
}
Font* GlRenderer::defaultFont() {
    return impl_->DefaultFont();
}
const GlRenderer::Stats& GlRenderer::stats() const {
    return impl_->stats;
}

// The UI has to come second, since DrawCameras clears the window. Stale GPU copies are looked for
// once in 120 frames, about every two seconds at 60 frames a second, so they can outlive their
// source for that long.
void GlRenderer::DrawFrame(Engine& engine) {
    impl_->stats = {};
    impl_->DrawCameras(engine);
    impl_->DrawUi(engine);
    if (++impl_->frames % 120 == 0) impl_->DropStale();
}

// Returns RGBA bytes with the top row first. In a double-buffered window call it after DrawFrame
// and before the swap, which leaves the back buffer undefined.
std::vector<std::uint8_t> GlRenderer::ReadPixels() const {
    const auto w = static_cast<size_t>(impl_->size.x), h = static_cast<size_t>(impl_->size.y);
    std::vector<std::uint8_t> pixels(w * h * 4), flipped(w * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, impl_->size.x, impl_->size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL delivers the bottom row first, so rows are copied in reverse: at a height of 720, row 0
    // of the result is row 719 of what was read.
    for (size_t y = 0; y < h; ++y)
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>((h - 1 - y) * w * 4), w * 4,
                    flipped.begin() + static_cast<std::ptrdiff_t>(y * w * 4));
    return flipped;
}

}  // namespace engine
