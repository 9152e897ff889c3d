#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "kits/shooter/KitWeaponModels.h"
#include "kits/shooter/KitWeaponStats.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace kit {

class KitCombatFeedback;

// One weapon of the player's inventory: hit-scan guns, the knife and the grenades.
class KitWeapon : public engine::Component {
public:
    // Set while the player is firing (from a shot until a second after the last); enemies react to it.
    static bool isShoot;
    static double lastShotTime;
    static constexpr float kShootFlagSeconds = 1.0f;
    static void ResetClassWideState() {
        isShoot = false;
        lastShotTime = -1.0e9;
    }
    // Clears isShoot once a second has passed since the last shot.
    static void UpdateShootFlag();

    explicit KitWeapon(const WeaponStats& stats = kWeaponStats[1]);

    std::string weaponName;
    WeaponKind kind;
    int slot;  // the kit slot whose figures it was made from (its look and sounds), 1 when not the kit's
    WeaponClass weaponClass;
    float fireInterval, damage, spreadDegrees, range, reloadSeconds;
    bool automatic;
    int pellets;
    bool shooting = false;  // the auto-fire mark
    int magazineSize = 30;
    int rounds = 30;
    int reserve = 90;
    bool reloads = true;  // false for thrown weapons
    bool melee = false;
    float throwSpeed = 16.0f;

    engine::GameObject* aim = nullptr;    // where shots leave from, along its forward axis (the camera)
    engine::GameObject* model = nullptr;  // the first-person model, shown while the weapon is in hand
    engine::AudioSource* audio = nullptr;
    engine::AudioClipRef fireSound;
    engine::AudioClipRef reloadSound;       // the magazine coming out, as the reload starts
    engine::AudioClipRef reloadInSound;     // the new one going in, half way
    engine::AudioClipRef reloadBoltSound;   // the bolt or slide let go, near the end
    engine::AudioClipRef emptySound;        // the trigger pulled on an empty gun
    unsigned hitMask = ~0u;                 // layers a shot can hit
    KitCombatFeedback* feedback = nullptr;  // hears of every hit and kill

    // The fire routine: the weapon's own rules (ammunition, reloading, timing) decide whether a shot
    // leaves. True when one did.
    virtual bool Fire();
    // Starts a reload when the magazine is not full and there is reserve; false otherwise.
    bool Reload();
    bool reloading() const;
    // How far the reload has gone, 0..1; -1 when not reloading.
    float reloadProgress() const;
    void CancelReload() { reloadDoneAt_ = -1.0; }
    // Shots (swings, throws) that left, and where the last one's first pellet ended: what it hit, or
    // the end of its reach. The first-person model reads them for its kick, flash, case and tracer.
    int shots() const { return shots_; }
    const glm::vec3& lastShotEnd() const { return lastShotEnd_; }
    // Counts handed to the ammunition display: rounds and reserve (thrown weapons show their count twice).
    int shownRounds() const { return kind == WeaponKind::Thrown ? reserve : rounds; }
    // Shows or hides the first-person model.
    void SetInHand(bool inHand);

protected:
    void OnUpdate() override;

private:
    void FinishReload();
    void Shoot();
    void Swing();
    void Throw();
    void PlaySound(const engine::AudioClipRef& clip) const;
    // Enemies near a shot's line know they are under fire.
    void WarnEnemiesNear(const glm::vec3& from, const glm::vec3& to);
    // Damages what a shot or a swing hit, with its puff, blood and the hit marker.
    void Hit(engine::GameObject& object, const glm::vec3& point, const glm::vec3& normal, float amount);
    double nextShotAt_ = 0.0;
    double reloadDoneAt_ = -1.0;
    double nextEmptyClickAt_ = 0.0;
    int reloadStepsPlayed_ = 0;
    int shots_ = 0;
    glm::vec3 lastShotEnd_{0.0f};
};

// Hands a shot's damage to whatever was hit: an enemy's damage routine or the player. Head hits
// count double. True when something took damage.
bool DamageObject(engine::GameObject& hit, float amount);

}  // namespace kit
