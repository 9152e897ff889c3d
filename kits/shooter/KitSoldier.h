#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Texture.h"

namespace engine {
class MeshRenderer;
class Skeleton;
}  // namespace engine

namespace kit {

// The bones of the soldier rig, in the order of its skeleton.
enum class Bone {
    Hips,
    Spine,
    Head,
    UpperArmL,
    ForearmL,
    UpperArmR,
    ForearmR,
    ThighL,
    ShinL,
    ThighR,
    ShinR,
    Gun,
    Count
};
inline constexpr int kBoneCount = static_cast<int>(Bone::Count);

// The soldier an enemy is drawn as: a hierarchy of part objects, one a bone (hips "Model", spine,
// head with its helmet, upper arms, forearms with gloved hands, thighs, shins with boots) and the
// rifle on its own bone at the chest. Every body part draws with one material over one skin
// picture (uniform pattern, face, gloves, boots, helmet and kit each in their own part of it), the
// material of "Model", so a skin set on "Model" dresses the whole soldier.
struct SoldierParts {
    engine::GameObject* model = nullptr;  // "Model", the hips: the root of the rig
    engine::Skeleton* skeleton = nullptr;
    engine::MeshRenderer* skin = nullptr;  // the renderer of "Model"
    engine::GameObject* gun = nullptr;
    engine::GameObject* muzzle = nullptr;  // the rifle's muzzle, facing along the barrel
};
SoldierParts BuildSoldier(engine::GameObject& root);

// A soldier's skin: a uniform of two colours in a blotched pattern (`seed` picks the blotches), a
// face, and the rest of the kit in colours that go with them.
engine::TextureRef SoldierSkin(std::string name, const glm::vec3& uniform, const glm::vec3& pattern,
                               float seed);

}  // namespace kit
