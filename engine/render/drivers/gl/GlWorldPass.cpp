/*
 * Draws what a camera sees: opaque items, instanced ones, the sky, then blended items, with an
 * optional second pass in front that shares the depth buffer. world_variant::Of turns each
 * material into feature bits, Use turns those into a linked program holding the pass's light and
 * view, and Bind sets the material on it. Draw sets the GL state common to the pass, and Begin
 * must run before any items of a pass. current_, material_ and textures_ remember what is bound so
 * that repeats are skipped; code that changes those bindings directly has to reset them, as
 * DrawSky does.
 */
#include "engine/render/drivers/gl/GlWorldPass.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/ColorSpace.h"
#include "engine/render/TextureLoader.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// A browser names its renderer to WebGL ("WebKit WebGL"); the real one is behind an extension.
EM_JS(int, BrowserRendersOnTheCpu, (), {
    const ext = GLctx.getExtension("WEBGL_debug_renderer_info");
    const name = ext ? String(GLctx.getParameter(ext.UNMASKED_RENDERER_WEBGL)) : "";
    return [ "llvmpipe", "softpipe", "SwiftShader" ].some(function(cpu) { return name.indexOf(cpu) >= 0; })
               ? 1
               : 0;
});
#endif

namespace engine {

namespace world_variant {

// Packs the shader parts a material needs into one number, which serves as an index into variants_
// and, from firstWorld_ on, into the program set.
unsigned Of(const Material& m, size_t pointLights, const Budget& budget) {
    const TextureRef& main = m.mainTexture();
    const unsigned textured = Drawable(main) || RenderTarget(main) ? kTextured : 0;
    // Bumps, highlights and lights mean nothing to an unlit material, so it shares one variant
    // however many lights the pass has.
    if (!m.lit) return textured;
    const unsigned bumped = budget.normalMaps && Drawable(m.GetTexture(Material::kBumpMap)) ? kNormalMap : 0;
    // Becomes the index of the first kLightCounts entry that holds all the wanted lights, not the
    // count itself. The wanted number is the smallest of the pass's lights, the budget and
    // kMaxPointLights, so the table must reach that far for the loop to end.
    unsigned lights = 0;
    while (kLightCounts[lights] < std::min({pointLights, budget.pointLights, kMaxPointLights})) ++lights;
    return kLit | textured | bumped | (m.specular > 0.0f ? kSpecular : 0) | lights << kLightShift;
}

// The way back from the bits to shader text: kLit and kTextured together give "#define TEXTURED"
// and "#define LIT", a line each.
std::string Defines(unsigned features) {
    std::string defines;
    for (auto [bit, name] : {std::pair{kTextured, "TEXTURED"},
                             {kNormalMap, "NORMAL_MAP"},
                             {kSpecular, "SPECULAR"},
                             {kLit, "LIT"}})
        if (features & bit) defines += std::string("#define ") + name + "\n";
    // Shifting out the feature bits leaves the index into kLightCounts; an entry of 0 adds no
    // define.
    if (const unsigned lights = kLightCounts[features >> kLightShift]; lights)
        defines += "#define POINT_LIGHTS " + std::to_string(lights) + "\n";
    return defines;
}

}  // namespace world_variant

namespace {

// The share of the depth range a pass drawn in front of another keeps for itself, nearest the eye.
constexpr double kFrontDepth = 1.0 / 64.0;

void DepthRange(double near, double far) {
#ifdef __EMSCRIPTEN__
    glDepthRangef(static_cast<GLfloat>(near), static_cast<GLfloat>(far));
#else
    // Desktop OpenGL has the float version only from 4.1 on, while OpenGL ES has no other.
    glDepthRange(near, far);
#endif
}

bool HasExtension(std::string_view wanted) {
    GLint count = 0;
    // Core profiles no longer give one long extension string, so the names are asked for one by
    // one and compared whole.
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i)
        if (const auto* name =
                reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
            name && wanted == name)
            return true;
    return false;
}

// A renderer that runs on the CPU (Mesa's llvmpipe and softpipe, SwiftShader in a browser).
bool SoftwareRenderer() {
#ifdef __EMSCRIPTEN__
    return BrowserRendersOnTheCpu() != 0;
#else
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string_view renderer = name ? name : "";
    return renderer.find("llvmpipe") != std::string_view::npos ||
           renderer.find("softpipe") != std::string_view::npos ||
           renderer.find("SwiftShader") != std::string_view::npos;
#endif
}

// The anisotropic filtering the world's textures get: up to 4 samples along a slanted view where the
// driver has it, none on a software renderer, which filters each sample on the CPU (4 of them halve
// the frame rate of a textured ground under llvmpipe).
float Anisotropy() {
    if (SoftwareRenderer() || (!HasExtension("GL_EXT_texture_filter_anisotropic") &&
                               !HasExtension("GL_ARB_texture_filter_anisotropic")))
        return 1.0f;
    // Stays 1, meaning no anisotropy, if the query fails. A driver that offers 16 is held to 4,
    // one that offers 2 gets 2.
    GLfloat most = 1.0f;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
    return std::clamp(most, 1.0f, 4.0f);
}

// Blinn-Phong exponent of a smoothness 0..1: 2 (dull) to 2048 (mirror-like).
float SpecularExponent(float smoothness) {
    // The exponent doubles with each tenth of smoothness: 0.5 gives 2^(1 + 5) = 64. Values outside
    // 0..1 are clamped first.
    return std::exp2(1.0f + 10.0f * std::clamp(smoothness, 0.0f, 1.0f));
}

// Unit directions around the eye in rings, closer together near the horizon where the sky changes
// most: fine enough for the gradient, the glow and the clouds to be worked out per vertex.
MeshRef SkyDome() {
    constexpr int kSegments = 48;
    constexpr float kRings[] = {-90, -20, -8, -3, 0,  1.5f, 3,  5,  7.5f, 10, 13,
                                16,  20,  24, 29, 35, 42,   50, 60, 70,   80, 90};
    Mesh dome;
    dome.name = "sky dome";
    for (float elevation : kRings)
        for (int s = 0; s <= kSegments; ++s) {
            const float around = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / kSegments;
            const float e = glm::radians(elevation);
            dome.vertices.push_back(
                {{std::cos(e) * std::cos(around), std::sin(e), std::cos(e) * std::sin(around)}});
        }
    constexpr auto kRow = static_cast<std::uint32_t>(kSegments + 1);
    for (std::uint32_t ring = 0; ring + 1 < std::size(kRings); ++ring)
        for (std::uint32_t s = 0; s < kSegments; ++s) {
            // `a` lies on this ring and `b` straight above it on the next. Ring 0, segment 0 has a
            // = 0 and b = 49, giving the triangles 0 49 1 and 1 49 50.
            const std::uint32_t a = ring * kRow + s, b = a + kRow;
            for (std::uint32_t i : {a, b, a + 1, a + 1, b, b + 1}) dome.indices.push_back(i);
        }
    return MakeMesh(std::move(dome));
}

// A flat square from -1 to 1 on both axes; the sun's direction and size reach the shader as
// uniforms in DrawSun.
MeshRef SunSquare() {
    Mesh square;
    square.name = "sun";
    for (glm::vec2 corner : {glm::vec2(-1, -1), {1, -1}, {1, 1}, {-1, 1}})
        square.vertices.push_back({glm::vec3(corner, 0.0f)});
    square.indices = {0, 1, 2, 0, 2, 3};
    return MakeMesh(std::move(square));
}

// The clouds' noise at a point of their plane, as sky.vert reads it (bilinear, tiling).
float CloudNoise(const Texture& noise, glm::vec2 plane) {
    // Texel centres lie at half coordinates, hence the 0.5: x = 1.25 on a noise 128 wide gives
    // 0.25 * 128 - 0.5 = 31.5, halfway between texels 31 and 32.
    const glm::vec2 at = (plane - glm::floor(plane)) * glm::vec2(noise.width, noise.height) - 0.5f;
    const glm::ivec2 low(glm::floor(at));
    const glm::vec2 t = at - glm::floor(at);
    auto alpha = [&](int x, int y) {
        // % keeps the sign in C++, so the width is added before the second one: -1 becomes (-1 +
        // 128) % 128 = 127. That texel is needed when the fraction is near 0.
        x = (x % noise.width + noise.width) % noise.width;
        y = (y % noise.height + noise.height) % noise.height;
        // Reads the fourth byte of each RGBA pixel, so the noise must hold its pixels in `rgba`,
        // not as a mask.
        return static_cast<float>(noise.rgba[static_cast<size_t>(y * noise.width + x) * 4 + 3]) / 255.0f;
    };
    return glm::mix(glm::mix(alpha(low.x, low.y), alpha(low.x + 1, low.y), t.x),
                    glm::mix(alpha(low.x, low.y + 1), alpha(low.x + 1, low.y + 1), t.x), t.y);
}

}  // namespace

// Looks the locations up once per program. A uniform the variant does not use gives -1, which
// glUniform calls ignore, so Use and Bind can set most values without asking about features.
GlWorldPass::Uniforms::Uniforms(GLuint p)
    : program(p),
      viewProjection(glGetUniformLocation(p, "uViewProjection")),
      uvTransform(glGetUniformLocation(p, "uUvTransform")),
      baked(glGetUniformLocation(p, "uBaked")),
      mainTex(glGetUniformLocation(p, "uMainTex")),
      bumpMap(glGetUniformLocation(p, "uBumpMap")),
      color(glGetUniformLocation(p, "uColor")),
      emission(glGetUniformLocation(p, "uEmission")),
      specular(glGetUniformLocation(p, "uSpecular")),
      toSun(glGetUniformLocation(p, "uToSun")),
      sunColor(glGetUniformLocation(p, "uSunColor")),
      skyAmbient(glGetUniformLocation(p, "uSkyAmbient")),
      groundAmbient(glGetUniformLocation(p, "uGroundAmbient")),
      eye(glGetUniformLocation(p, "uEye")),
      fog(glGetUniformLocation(p, "uFog")),
      fogColor(glGetUniformLocation(p, "uFogColor")),
      pointPlace(glGetUniformLocation(p, "uPointPlace")),
      pointColor(glGetUniformLocation(p, "uPointColor")) {}

// Serves both the sky's program and the sun's; each leaves at -1 what it does not use.
GlWorldPass::SkyUniforms::SkyUniforms(GLuint p)
    : program(p),
      viewProjection(glGetUniformLocation(p, "uViewProjection")),
      toSun(glGetUniformLocation(p, "uToSun")),
      sunColor(glGetUniformLocation(p, "uSunColor")),
      top(glGetUniformLocation(p, "uTop")),
      horizon(glGetUniformLocation(p, "uHorizon")),
      ground(glGetUniformLocation(p, "uGround")),
      glow(glGetUniformLocation(p, "uGlow")),
      clouds(glGetUniformLocation(p, "uClouds")),
      cloudColor(glGetUniformLocation(p, "uCloudColor")),
      fog(glGetUniformLocation(p, "uFog")),
      fogColor(glGetUniformLocation(p, "uFogColor")),
      cloudTex(glGetUniformLocation(p, "uCloudTex")),
      sunSize(glGetUniformLocation(p, "uSunSize")),
      sunShows(glGetUniformLocation(p, "uSunShows")) {}

// Keeps references to the resources and the programs, so both must outlive it. On a software
// renderer the budget drops normal maps and allows two point lights, which Of then builds into the
// variant.
GlWorldPass::GlWorldPass(GlResources& resources, GlProgramSet& programs, size_t firstWorld, size_t sky,
                         size_t sun)
    : resources_(resources),
      programs_(programs),
      firstWorld_(firstWorld),
      sky_(sky),
      sun_(sun),
      budget_(SoftwareRenderer() ? world_variant::Budget{false, 2} : world_variant::Budget{}),
      worldSampler_(MakeSampler(GL_REPEAT, GL_LINEAR_MIPMAP_LINEAR, Anisotropy())),
      // The clouds are read per vertex of the dome, from one level.
      skySampler_(MakeSampler(GL_REPEAT, GL_LINEAR)) {
    glGenBuffers(1, &instanceBuffer_);
}

GlWorldPass::~GlWorldPass() {
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteSamplers(1, &worldSampler_);
    glDeleteSamplers(1, &skySampler_);
}

void GlWorldPass::Draw(const Frame& frame, const CameraPass& pass, bool flipped, const CameraPass* front) {
    // A bare pointer for the helpers below, good only during this call.
    frame_ = &frame;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The view flips z, so outward faces wind clockwise on screen (counter-clockwise once flipped).
    glFrontFace(flipped ? GL_CCW : GL_CW);
    // The canvas pass leaves its own sampler on unit 0, so both units are set for each pass.
    for (GLuint unit : {0u, 1u}) glBindSampler(unit, worldSampler_);
    // Textures are also bound without this record, by the canvas pass for one, so each pass starts
    // with nothing known.
    textures_ = {};
    // The pass in front goes first, nearer than anything of this one, so that nothing here is shaded
    // where its opaque items cover the view; its blended ones go last, over this pass's picture.
    if (front) {
        Begin(*front, flipped);
        // The front's depths are squeezed into 0..0.015625 and this pass's into the rest: a front
        // depth of 0.5 is stored as 0.0078125.
        DepthRange(0.0, kFrontDepth);
        DrawItems(front->opaque);
        DrawInstanced(front->instanced);
        DepthRange(kFrontDepth, 1.0);
    }
    Begin(pass, flipped);
    // Opaque items fill the depth buffer first, and blended ones wait for the sky because they mix
    // with the colours already there.
    DrawItems(pass.opaque);
    DrawInstanced(pass.instanced);
    if (pass.sky) DrawSky();
    DrawBlended(pass.transparent);
    if (front) {
        // Begun a second time because pass_ and viewProjection_ belong to the other pass by now.
        Begin(*front, flipped);
        DepthRange(0.0, kFrontDepth);
        DrawBlended(front->transparent);
        // The depth range is context state that other passes do not set, so the full range has to
        // come back.
        DepthRange(0.0, 1.0);
    }
    // The last material may have left the offset on, and the canvas pass does not turn it off.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
}

void GlWorldPass::Begin(const CameraPass& pass, bool flipped) {
    pass_ = &pass;
    // A new number makes every variant's stored `pass` out of date, so Use sends the light and
    // view once per pass to each program it meets.
    ++passes_;
    current_ = nullptr;
    // Mirrors clip space top to bottom (y 0.5 becomes -0.5). That reverses the winding too, which
    // is why Draw picks the other front face.
    const glm::mat4 projection =
        flipped ? glm::scale(glm::mat4(1.0f), glm::vec3(1, -1, 1)) * pass.projection : pass.projection;
    viewProjection_ = projection * pass.view;
}

void GlWorldPass::DrawBlended(const std::vector<DrawItem>& items) {
    if (items.empty()) return;
    glEnable(GL_BLEND);
    // Blended items are still tested against the depth but do not write it, so they cannot hide
    // one another; the order of the list decides how they mix.
    glDepthMask(GL_FALSE);
    DrawItems(items);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// The variant with the pass's light and view; false when it does not build.
bool GlWorldPass::Use(unsigned features) {
    std::optional<Uniforms>& variant = variants_[features];
    if (current_ && current_ == &*variant) return true;
    if (!variant) {
        const GLuint program = programs_.Get(firstWorld_ + features);
        // Callers skip the item then.
        if (!program) return false;
        variant.emplace(program);
    }
    Uniforms& u = *variant;
    glUseProgram(u.program);
    current_ = &u;
    // Uniform values belong to a program, so after a switch the next Bind must send the material
    // even if it is the same one.
    material_ = nullptr;
    // A program keeps its uniforms while others are in use, so coming back to it within a pass
    // takes only glUseProgram.
    if (u.pass == passes_) return true;
    u.pass = passes_;
    const Lighting& l = frame_->lighting;
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection_));
    glUniform1i(u.mainTex, 0);
    glUniform1i(u.bumpMap, 1);
    glUniform3fv(u.toSun, 1, glm::value_ptr(-l.lightDirection));
    glUniform3fv(u.sunColor, 1, glm::value_ptr(l.lightColor));
    glUniform3fv(u.skyAmbient, 1, glm::value_ptr(l.ambient));
    glUniform3fv(u.groundAmbient, 1, glm::value_ptr(l.groundAmbient));
    glUniform3fv(u.eye, 1, glm::value_ptr(pass_->eye));
    glUniform3fv(u.fogColor, 1, glm::value_ptr(l.fogColor));
    // The variant's count of lights, those the pass has not black.
    if (const unsigned count = world_variant::kLightCounts[features >> world_variant::kLightShift]; count) {
        // Entries past the pass's own lights stay zero, which is black: a variant for 4 lights
        // used with 3 gets a dark fourth.
        std::array<glm::vec4, kMaxPointLights> places{};
        std::array<glm::vec3, kMaxPointLights> colors{};
        for (size_t i = 0; i < std::min<size_t>(pass_->pointLights.size(), count); ++i) {
            const PointLightItem& p = pass_->pointLights[i];
            // w is one over the squared range, so the squared distance times w reaches 1 at the
            // range: a range of 10 gives 0.01. Dividing here spares the shader a division per
            // light.
            places[i] = glm::vec4(p.position, 1.0f / (p.range * p.range));
            colors[i] = p.color;
        }
        glUniform4fv(u.pointPlace, static_cast<GLsizei>(count), glm::value_ptr(places[0]));
        glUniform3fv(u.pointColor, static_cast<GLsizei>(count), glm::value_ptr(colors[0]));
    }
    return true;
}

void GlWorldPass::BindTexture(GLuint unit, GLuint texture) {
    // On a match the active unit is left alone too, so callers cannot count on which unit is
    // active afterwards.
    if (textures_[unit] == texture) return;
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture);
    textures_[unit] = texture;
}

// The material's colours, surface terms, textures, blend and depth offset, unless already bound.
void GlWorldPass::Bind(const Material& m) {
    // Compared by address, so a material must not change while a pass is being drawn.
    if (&m == material_) return;
    // Both flags compare with the previous material and so must be worked out before material_ is
    // replaced. With none known, both count as changed.
    const bool offsetChanged = !material_ || material_->depthOffset != m.depthOffset;
    const bool blendChanged = !material_ || material_->blend != m.blend;
    material_ = &m;
    const Uniforms& u = *current_;
    glUniform4f(u.uvTransform, m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y);
    // The colour goes to linear light, where shading adds up correctly; alpha is a share, not a
    // light level, and goes as it is.
    glUniform4fv(u.color, 1, glm::value_ptr(glm::vec4(LinearFromSrgb(glm::vec3(m.color)), m.color.a)));
    glUniform3fv(u.emission, 1, glm::value_ptr(LinearFromSrgb(m.emission)));
    glUniform2f(u.specular, m.specular, SpecularExponent(m.smoothness));
    glUniform1f(u.baked, m.receivesBakedLight ? 1.0f : 0.0f);
    BindTexture(0, resources_.TextureFor(m.mainTexture(), TextureUse::Color));
    if (const TextureRef bump = m.GetTexture(Material::kBumpMap))
        BindTexture(1, resources_.TextureFor(bump, TextureUse::Data));
    if (offsetChanged) {
        if (m.depthOffset != 0.0f) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            // Negative values pull the surface toward the eye: a depthOffset of 1 becomes (-1, -1)
            // and wins over a surface in the same plane.
            glPolygonOffset(-m.depthOffset, -m.depthOffset);
        } else {
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
    }
    if (blendChanged) {
        const bool additive = m.blend == Material::Blend::Additive;
        // Additive light fades to nothing in the fog rather than to the fog's colour.
        const Lighting& l = frame_->lighting;
        // The fog uniform carries the additive flag, so it is sent along with the blend change.
        // Use and Begin lead to a cleared material_, so each newly bound program and each pass
        // gets its own value.
        glUniform4f(u.fog, l.fogStart, l.fogEnd, l.fog && pass_->fog ? 1.0f : 0.0f, additive ? 1.0f : 0.0f);
        // Colour blends as the mode says; the alpha a target texture keeps is the coverage.
        if (additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

void GlWorldPass::DrawItems(const std::vector<DrawItem>& items) {
    for (const DrawItem& item : items) {
        GlResources::GpuMesh* gpu = resources_.MeshFor(item.mesh);
        // Skips a mesh without triangles and a variant that does not build; the other items are
        // still drawn.
        if (!gpu || !Use(world_variant::Of(*item.material, pass_->pointLights.size(), budget_))) continue;
        Bind(*item.material);
        // The matrix's four columns and the probe light go in as constant attributes, which hold
        // for all vertices as long as the bound vertex array has no array enabled in those slots.
        // That saves a buffer for single items.
        for (GLuint column = 0; column < 4; ++column)
            glVertexAttrib4fv(kModelAttribute + column, glm::value_ptr(item.model[static_cast<int>(column)]));
        glVertexAttrib2fv(kProbeAttribute, glm::value_ptr(item.probeLight));
        glBindVertexArray(gpu->vao);
        glDrawElements(GL_TRIANGLES, gpu->count, GL_UNSIGNED_INT, nullptr);
    }
}

void GlWorldPass::DrawInstanced(const std::vector<InstancedItem>& items) {
    for (const InstancedItem& item : items) {
        GlResources::GpuMesh* gpu = resources_.MeshFor(item.mesh);
        if (!gpu || !Use(world_variant::Of(*item.material, pass_->pointLights.size(), budget_))) continue;
        Bind(*item.material);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // One buffer serves all instanced items. Refilling it is fine after a draw, since GL
        // carries out commands as if in order and earlier draws keep the data they were given.
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(item.instances.size() * sizeof(InstancedItem::Instance)),
                     item.instances.data(), GL_STREAM_DRAW);
        glBindVertexArray(resources_.InstancedVao(*gpu, instanceBuffer_));
        glDrawElementsInstanced(GL_TRIANGLES, gpu->count, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(item.instances.size()));
    }
}

void GlWorldPass::DrawSky() {
    if (!skyUniforms_) {
        const GLuint program = programs_.Get(sky_);
        // The dome and the noise are made only once the program exists; without it the pass simply
        // has no sky.
        if (!program) return;
        skyUniforms_.emplace(program);
        dome_ = SkyDome();
        clouds_ = NoiseTexture("clouds", 128, glm::vec4(1, 1, 1, 0), glm::vec4(1), 0xc10d5u);
    }
    GlResources::GpuMesh* dome = resources_.MeshFor(dome_);
    if (!dome) return;
    const SkyUniforms& u = *skyUniforms_;
    const Lighting& l = frame_->lighting;
    const SkyLook& look = l.sky;
    glUseProgram(u.program);
    // The program was changed without Use, which would otherwise take its own as still bound and
    // skip glUseProgram.
    current_ = nullptr;
    glm::mat4 aroundEye = viewProjection_;
    // The last column becomes the eye's own clip position, so a dome vertex d lands where the
    // world point eye + d would.
    aroundEye[3] = viewProjection_ * glm::vec4(pass_->eye, 1.0f);  // the dome moves with the eye
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(aroundEye));
    glUniform3fv(u.toSun, 1, glm::value_ptr(-l.lightDirection));
    glUniform3fv(u.sunColor, 1, glm::value_ptr(look.sunColor));
    glUniform3fv(u.top, 1, glm::value_ptr(look.top));
    glUniform3fv(u.horizon, 1, glm::value_ptr(look.horizon));
    glUniform3fv(u.ground, 1, glm::value_ptr(look.ground));
    glUniform1f(u.glow, look.sunDiscSize > 0.0f ? 0.35f : 0.0f);
    // The clouds drift slowly with game time, wrapped so the coordinates stay small.
    const auto drift = static_cast<float>(std::fmod(frame_->time * 0.003, 1.0));
    // Holds the cover, the drift along both axes and an on/off switch. At 100 seconds the drift is
    // 0.3 and 0.18; the first wraps after about 333 seconds.
    const glm::vec4 clouds(std::clamp(look.cloudCover, 0.0f, 1.0f), drift, drift * 0.6f,
                           look.cloudCover > 0.0f ? 1.0f : 0.0f);
    glUniform4fv(u.clouds, 1, glm::value_ptr(clouds));
    glUniform3fv(u.cloudColor, 1, glm::value_ptr(look.cloudColor));
    glUniform4f(u.fog, l.fog && pass_->fog ? 1.0f : 0.0f, 0.12f, 0.0f, 0.0f);
    // Takes the linear fog colour to roughly its display value: 0.5 becomes about 0.73.
    glUniform3fv(u.fogColor, 1, glm::value_ptr(glm::pow(l.fogColor, glm::vec3(1.0f / 2.2f))));
    glUniform1i(u.cloudTex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, skySampler_);
    glBindTexture(GL_TEXTURE_2D, resources_.TextureFor(clouds_, TextureUse::Ui));
    // The texture was bound past BindTexture, so the record for unit 0 is voided and the next
    // material binds for real.
    textures_[0] = 0;
    // The sky must not write depth, or it could hide the blended items drawn after it. Culling
    // goes off because the dome is seen from inside.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(dome->vao);
    glDrawElements(GL_TRIANGLES, dome->count, GL_UNSIGNED_INT, nullptr);
    if (look.sunDiscSize > 0.0f) DrawSun(aroundEye, clouds);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    // Draw sets culling, depth writes and samplers once for the whole pass, so all three are put
    // back for the blended items.
    glBindSampler(0, worldSampler_);
}

// The sun's disc over the dome, as much of it as the cloud before it lets through.
void GlWorldPass::DrawSun(const glm::mat4& aroundEye, glm::vec4 clouds) {
    const glm::vec3 toSun = -frame_->lighting.lightDirection;
    // For a unit direction this is about 2.9 degrees under the horizon, so the disc is still drawn
    // while it sinks.
    if (toSun.y < -0.05f) return;  // below the horizon
    if (!sunUniforms_) {
        const GLuint program = programs_.Get(sun_);
        if (!program) return;
        sunUniforms_.emplace(program);
        sunSquare_ = SunSquare();
    }
    GlResources::GpuMesh* square = resources_.MeshFor(sunSquare_);
    if (!square) return;
    // As sky.vert's Cloud() has it.
    const glm::vec2 plane = glm::vec2(toSun.x, toSun.z) / (std::max(toSun.y, 0.0f) + 0.1f) * 0.22f +
                            glm::vec2(clouds.y, clouds.z);
    // The cloud switch, the noise above a threshold set by the cover, and a fade toward the
    // horizon, multiplied. With a cover of 0.4 the middle ramp runs from 0.6 to 0.85, so a noise
    // of 0.725 gives 0.5.
    const float cloud = clouds.w *
                        glm::smoothstep(1.0f - clouds.x, 1.25f - clouds.x, CloudNoise(*clouds_, plane)) *
                        glm::smoothstep(0.0f, 0.15f, toSun.y);
    const SkyUniforms& u = *sunUniforms_;
    const SkyLook& look = frame_->lighting.sky;
    // Depth writes and culling are still off from DrawSky, which also voided current_, so this
    // must be called from there.
    glUseProgram(u.program);
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(aroundEye));
    glUniform3fv(u.toSun, 1, glm::value_ptr(toSun));
    glUniform3fv(u.sunColor, 1, glm::value_ptr(look.sunColor));
    // The disc fills 0.8 of the square.
    glUniform1f(u.sunSize, std::tan(glm::radians(look.sunDiscSize * 0.5f)) / 0.8f);
    // Even full cloud leaves 0.08 of the disc.
    glUniform1f(u.sunShows, 1.0f - 0.92f * cloud);
    glEnable(GL_BLEND);
    // The factors GL_ZERO and GL_ONE leave the stored alpha untouched; only the colour is mixed.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glBindVertexArray(square->vao);
    glDrawElements(GL_TRIANGLES, square->count, GL_UNSIGNED_INT, nullptr);
    glDisable(GL_BLEND);
    material_ = nullptr;  // the blend function is the next material's to set again
}

}  // namespace engine
