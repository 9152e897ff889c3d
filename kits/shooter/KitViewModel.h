#pragma once
#include "engine/core/Component.h"
#include "kits/shooter/KitWeaponModels.h"

namespace engine {
class MeshRenderer;
class PointLight;
}  // namespace engine

namespace kit {

class KitCombatFeedback;
class KitPlayer;
class KitWeapon;

// The first-person model of the weapon on its object, built the first time the weapon is taken in
// hand, and its animation in game time: raised when taken in hand, bobbing with the walk, swaying
// behind the look, kicked back and up by every shot (with its flash, smoke, spent case and, for
// automatic fire, a tracer every other round), the magazine out and in again through a reload, the
// knife's swing, the grenade's throw, and brought to the eye while zooming; a scoped gun hides
// behind its scope's picture once it is up. It only shows what the weapon does: fire rate, reloads,
// ammunition and damage stay the weapon's.
class KitViewModel final : public engine::Component {
public:
    static constexpr float kRaiseSeconds = 0.35f;
    static constexpr float kFlashSeconds = 0.05f;

    int slot = 1;
    KitWeapon* weapon = nullptr;
    KitPlayer* player = nullptr;
    KitCombatFeedback* feedback = nullptr;  // shows the scope's picture

    const WeaponModel& model() const { return model_; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void Build();
    void OnShot();
    glm::vec3 Offset(float t, float dt, glm::vec3& turn);

    WeaponModel model_;
    engine::GameObject* flash_ = nullptr;
    engine::PointLight* flashLight_ = nullptr;
    double raisedAt_ = -1.0e9;
    double shotAt_ = -1.0e9;
    int shotsSeen_ = 0;
    float recoil_ = 0.0f;
    float bobPhase_ = 0.0f;
    float bobAmount_ = 0.0f;
    glm::vec2 sway_{0.0f};
    glm::vec2 lastLook_{0.0f};
    glm::vec3 lastPosition_{0.0f};
    bool lookSeen_ = false;
    float aim_ = 0.0f;  // 0 at the hip, 1 at the eye
};

}  // namespace kit
