#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/TextureAtlas.h"

namespace engine {

class MeshRenderer;

// Marks that stay on surfaces (bullet holes, scorch marks, blood): a bounded ring of quads, the oldest
// giving way to the newest, batched into one mesh over one sprite atlas. The mesh hangs on an object
// "Decals" in the active scene (created on first use, on `layer`) with an alpha-blended, lit material
// whose `depthOffset` pulls it toward the camera; the quads also sit a hair off their surface.
class DecalSet final : public Subsystem {
public:
    static constexpr int kCapacity = 384;  // at high quality; fewer at lower ones, never under kLeastKept
    static constexpr int kLeastKept = 32;
    static constexpr float kLift = 0.006f;  // metres off the surface

    // The ring is whole from the start, so a long game never grows it.
    DecalSet() { decals_.reserve(kCapacity); }

    struct Decal {
        glm::vec3 point;
        glm::vec3 normal;
        float size;
        float turnDegrees;
        int look;
    };

    int layer = 0;

    // Registers a sprite (a painter over the cell); the index Add names.
    int AddLook(const TextureAtlas::Painter& sprite);
    // Puts a square mark of `size` metres on the surface at `point`, facing along `normal`, turned
    // about the normal by `turnDegrees`.
    void Add(int look, const glm::vec3& point, const glm::vec3& normal, float size, float turnDegrees = 0.0f);
    const std::vector<Decal>& decals() const { return decals_; }
    const Mesh* mesh() const { return mesh_.get(); }
    void Clear();

    void SceneUnloading(Engine& engine, Scene& scene) override;

private:
    void Publish();

    TextureAtlas atlas_{"decals", 64, 4};
    std::vector<Decal> decals_;
    size_t next_ = 0;  // the ring's oldest entry once it is full
    std::shared_ptr<Mesh> mesh_;
    MaterialRef material_;
    Handle<GameObject> holder_;
    MeshRenderer* renderer_ = nullptr;
    std::uint64_t revision_ = 0;
};

}  // namespace engine
