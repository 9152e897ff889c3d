/*
 * Turns a frame into a run of bytes, so that two frames can be compared without drawing them. Take
 * walks the frame in a fixed order and hands its values to the Append overloads, which add to
 * bytes_. Meshes and textures go in by address and revision, and kept_ holds a reference to them.
 * The lists inside a pass are preceded by their length and a pass by its tag, which keeps
 * different contents from running together into the same bytes.
 */
#include "engine/render/FrameSignature.h"

#include <cstdint>
#include <type_traits>

namespace engine {

namespace {
// Written ahead of a pass's values, so two kinds of pass whose values happen to match still
// differ.
enum class Tag : std::uint8_t { Clear, Camera, Canvas };
}  // namespace

// Only types without padding go in as they lie in memory (glm's vectors and matrices of floats, ints);
// anything else is taken field by field.
template <typename T>
void FrameSignature::Append(const T& value) {
    // This does not rule out padding, whose bytes are indeterminate and could make equal values
    // compare unequal; the caller has to pass a type without it.
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* bytes = reinterpret_cast<const std::byte*>(&value);
    bytes_.insert(bytes_.end(), bytes, bytes + sizeof(T));
}

// A null texture goes in as address 0 and revision 0 and adds nothing to kept_.
void FrameSignature::AppendTexture(const TextureRef& texture) {
    Append(reinterpret_cast<std::uintptr_t>(texture.get()));
    Append(texture ? texture->revision : 0);
    if (texture) kept_.push_back(texture);
}

void FrameSignature::Append(const DrawItem& item) {
    Append(item.model);
    Append(item.probeLight);
    AppendLook(item.mesh, *item.material);
}

void FrameSignature::Append(const InstancedItem& item) {
    // The count marks where the instances end and the look begins.
    Append(item.instances.size());
    for (const InstancedItem::Instance& instance : item.instances) {
        Append(instance.model);
        Append(instance.probeLight);
    }
    AppendLook(item.mesh, *item.material);
}

// The mesh must not be null: its revision is read without a check.
void FrameSignature::AppendLook(const MeshRef& mesh, const Material& m) {
    Append(reinterpret_cast<std::uintptr_t>(mesh.get()));
    Append(mesh->revision);  // particles and decals rewrite their meshes in place
    kept_.push_back(mesh);
    Append(m.color);
    Append(m.textureScale);
    Append(m.textureOffset);
    Append(static_cast<std::uint8_t>(m.lit));
    Append(static_cast<std::uint8_t>(m.blend));
    Append(static_cast<std::uint8_t>(m.transparent));
    Append(m.specular);
    Append(m.smoothness);
    Append(m.emission);
    Append(m.depthOffset);
    Append(static_cast<std::uint8_t>(m.receivesBakedLight));
    AppendTexture(m.mainTexture());
    AppendTexture(m.GetTexture(Material::kBumpMap));
}

void FrameSignature::Take(const Frame& frame) {
    Clear();
    Append(frame.size);
    Append(frame.worldScale);
    Append(frame.cameras);
    const Lighting& l = frame.lighting;
    Append(l.lightDirection);
    Append(l.lightColor);
    Append(l.ambient);
    Append(static_cast<std::uint8_t>(l.fog));
    Append(l.fogColor);
    Append(l.fogStart);
    Append(l.fogEnd);
    Append(l.groundAmbient);
    const SkyLook& sky = l.sky;
    for (const glm::vec3& colour : {sky.top, sky.horizon, sky.ground, sky.cloudColor, sky.sunColor})
        Append(colour);
    Append(sky.sunDiscSize);
    Append(sky.cloudCover);
    for (const RenderPass& pass : frame.passes) {
        if (const auto* clear = std::get_if<ClearPass>(&pass)) {
            Append(Tag::Clear);
            Append(clear->color);
        } else if (const auto* camera = std::get_if<CameraPass>(&pass)) {
            Append(Tag::Camera);
            AppendTexture(camera->target);
            Append(static_cast<std::uint8_t>(camera->fog));
            Append(static_cast<std::uint8_t>(camera->sky));
            // Time goes in just for a pass with a sky; otherwise two frames of a still scene taken
            // at different times could not match.
            if (camera->sky) Append(frame.time);  // the clouds drift
            const Viewport& v = camera->viewport;
            for (int value : {v.x, v.y, v.width, v.height}) Append(value);
            // The flag tells a pass without a clear colour from one with it, since the colour's
            // bytes are left out when there is none.
            Append(static_cast<std::uint8_t>(camera->clearColor.has_value()));
            if (camera->clearColor) Append(*camera->clearColor);
            Append(static_cast<std::uint8_t>(camera->clearDepth));
            Append(camera->view);
            Append(camera->projection);
            Append(camera->eye);
            Append(camera->opaque.size());
            for (const DrawItem& item : camera->opaque) Append(item);
            Append(camera->instanced.size());
            for (const InstancedItem& item : camera->instanced) Append(item);
            Append(camera->pointLights.size());
            for (const PointLightItem& light : camera->pointLights) {
                Append(light.position);
                Append(light.color);
                Append(light.range);
            }
            Append(camera->transparent.size());
            for (const DrawItem& item : camera->transparent) Append(item);
        } else if (const auto* canvas = std::get_if<CanvasPass>(&pass)) {
            Append(Tag::Canvas);
            Append(canvas->vertices.size());
            // The vertices are copied below as one block, so padding between their floats would
            // end up in the signature.
            static_assert(sizeof(UiVertex) == 8 * sizeof(float), "vertices without padding");
            const auto* vertices = reinterpret_cast<const std::byte*>(canvas->vertices.data());
            bytes_.insert(bytes_.end(), vertices, vertices + canvas->vertices.size() * sizeof(UiVertex));
            Append(canvas->runs.size());
            for (const UiRun& run : canvas->runs) {
                AppendTexture(run.texture);
                Append(run.first);
                Append(run.count);
            }
        }
    }
}

// An emptied signature matches nothing, not even another empty one, because SameAs asks for bytes
// first.
void FrameSignature::Clear() {
    bytes_.clear();
    kept_.clear();
}

}  // namespace engine
