#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Texture.h"

namespace engine {
class AudioSource;
class Image;
class Text;
}  // namespace engine

namespace kit {

class KitPlayer;
class KitWeaponInventory;

// What the player is told about the fight, on the kit's display canvas: a marker over the crosshair
// on every hit and a larger red one on a kill (each with its sound), an arrow round the crosshair
// pointing where damage came from, a red edge to the screen at low health (and a flash with every
// wound), a cue when the magazine runs low or empty, the name of the gun in hand for a moment after
// it changes, and the scope's picture while a scoped gun aims.
class KitCombatFeedback final : public engine::Component {
public:
    static constexpr float kMarkerSeconds = 0.25f;
    static constexpr float kDamageArrowSeconds = 1.2f;
    static constexpr float kNameSeconds = 1.6f;
    static constexpr float kLowHealth = 30.0f;  // hit points under which the edge glows
    static constexpr float kBackingAlpha = 0.55f;

    KitPlayer* player = nullptr;
    KitWeaponInventory* inventory = nullptr;
    engine::AudioSource* audio = nullptr;
    engine::Image* hitMarker = nullptr;
    engine::Image* killMarker = nullptr;
    engine::Image* edge = nullptr;   // the red vignette
    engine::Image* scope = nullptr;  // the scope's picture
    engine::Text* weaponName = nullptr;
    engine::Text* ammoCue = nullptr;
    engine::Image* weaponNameBack = nullptr;  // backings, shown with their texts
    engine::Image* ammoCueBack = nullptr;

    // Its pictures, made in code: the two markers (an X with a clear middle, so the crosshair shows
    // through), the red vignette and the scope (black round a clear circle with its reticle).
    static engine::TextureRef MarkerPicture(bool kill);
    static engine::TextureRef EdgePicture();
    static engine::TextureRef ScopePicture();

    void ShowHit(bool kill);
    // The scoped gun in hand is aiming: the scope's picture covers the view.
    void SetScoped(bool scoped) { scoped_ = scoped; }
    bool scoped() const { return scoped_; }
    const std::string& cue() const;

private:
    void OnStart() override;
    void OnUpdate() override;
    void OnGui() override;
    void ShowAmmoCue();

    double hitAt_ = -1.0e9, killAt_ = -1.0e9;
    double damagedAt_ = -1.0e9;
    int lastWeapon_ = -2;
    double nameAt_ = -1.0e9;
    int woundsSeen_ = 0;
    bool scoped_ = false;
};

}  // namespace kit
