/*
 * Turns combat events into fading pictures and texts on the screen. Hits, wounds and weapon
 * changes leave a time stamp, and OnUpdate works out each opacity from the stamp's age, so a new
 * event simply restarts its fade. Hits arrive through ShowHit, while wounds and weapon changes are
 * noticed by comparing with the last values seen. OnGui draws the damage arrow from the same wound
 * time as the red flash.
 */
#include "kits/shooter/KitCombatFeedback.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Gui.h"
#include "kits/shooter/KitPaint.h"
#include "kits/shooter/KitPlayer.h"
#include "kits/shooter/KitSounds.h"
#include "kits/shooter/KitWeapon.h"
#include "kits/shooter/KitWeaponInventory.h"

namespace kit {

namespace {

// cue() returns references to these strings and ShowAmmoCue compares their addresses, so each
// state must keep its own object.
const std::string kLowAmmo = "LOW AMMO", kReloading = "RELOADING", kNoAmmo = "NO AMMO", kNone;

// A curved red wedge, pointing up from below the middle of its picture.
engine::TextureRef DamageArrow() {
    static const engine::TextureRef texture = paint::Texture("DamageArrow", 64, 32, [](float u, float v) {
        const float x = (u - 0.5f) * 2.0f, y = 1.0f - v;  // y up from the bottom edge
        // The wedge narrows with height: at y 0.5 its half-width is 1 - 0.3 + 0.001 = 0.701, and
        // across reaches 1 at that side.
        const float across = std::abs(x) / (1.0f - y * 0.6f + 0.001f);
        const float alpha = across < 1.0f && y > 0.2f && y < 0.9f ? paint::Smooth(1.0f, 0.7f, across) : 0.0f;
        return glm::vec4(0.95f, 0.12f, 0.08f, alpha * 0.85f);
    });
    return texture;
}

// The distance of a point from the segment a-b.
float ToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    // The clamp keeps the nearest point between the two ends. The ends must differ, since their
    // squared distance is the divisor.
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

// Falls in a straight line from 1 to 0: 0.1 s into a 0.25 s marker gives 0.6. The stamps start at
// -1e9, so nothing shows before its first event.
float Fade(double since, float seconds) {
    return since < 0.0 ? 0.0f : std::clamp(1.0f - static_cast<float>(since) / seconds, 0.0f, 1.0f);
}

}  // namespace

engine::TextureRef KitCombatFeedback::MarkerPicture(bool kill) {
    const auto paint = [](bool red) {
        return paint::Texture(red ? "KillMarker" : "HitMarker", 64, 64, [red](float u, float v) {
            const glm::vec2 p{u * 2 - 1, v * 2 - 1};
            float d = 1e9f;
            for (const glm::vec2 corner :
                 {glm::vec2(1, 1), glm::vec2(-1, 1), glm::vec2(1, -1), glm::vec2(-1, -1)})
                d = std::min(d, ToSegment(p, corner * 0.35f, corner * 0.9f));
            const float line = paint::Smooth(red ? 0.11f : 0.07f, 0.03f, d);
            const float edge = paint::Smooth(red ? 0.17f : 0.12f, 0.08f, d) * 0.8f;  // a dark outline
            const glm::vec3 ink = red ? glm::vec3(1.0f, 0.15f, 0.1f) : glm::vec3(1.0f);
            // Colour follows the line alone but alpha takes the larger value, so where only the
            // wider edge reaches, the pixel is black.
            return glm::vec4(ink * line, std::max(line, edge));
        });
    };
    // Both markers are painted on the first call, whichever is asked for.
    static const engine::TextureRef hit = paint(false), killed = paint(true);
    return kill ? killed : hit;
}

engine::TextureRef KitCombatFeedback::EdgePicture() {
    static const engine::TextureRef texture = paint::Texture("LowHealthEdge", 128, 72, [](float u, float v) {
        // With these weights r is about 0.93 at the middle of the left and right sides, 1 at the
        // top and bottom and 1.37 in the corners, which lie deepest in the red.
        const glm::vec2 p{(u * 2 - 1) * 1.2f, v * 2 - 1};
        const float r = std::sqrt(p.x * p.x * 0.6f + p.y * p.y);
        return glm::vec4(0.75f, 0.02f, 0.02f, 0.85f * paint::Smooth(0.72f, 1.25f, r));
    });
    return texture;
}

engine::TextureRef KitCombatFeedback::ScopePicture() {
    static const engine::TextureRef texture = paint::Texture("Scope", 256, 144, [](float u, float v) {
        // In reference-canvas proportions, so the lens stays round on the 16:9 canvas.
        const glm::vec2 p{(u * 2 - 1) * 16.0f / 9.0f, v * 2 - 1};
        const float r = glm::length(p);
        if (r > 0.92f) return glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
        const float rim = paint::Smooth(0.8f, 0.92f, r);
        const bool cross = (std::abs(p.x) < 0.006f || std::abs(p.y) < 0.006f) && r > 0.05f;
        const bool post = std::abs(p.x) < 0.02f && p.y > 0.3f;  // the thick post below the centre
        const float ink = cross || post ? 0.95f : 0.0f;
        return glm::vec4(0.0f, 0.0f, 0.0f, std::max(rim, ink));
    });
    return texture;
}

void KitCombatFeedback::OnStart() {
    for (auto* image : {hitMarker, killMarker, edge, scope, weaponNameBack, ammoCueBack})
        if (image) image->color.a = 0.0f;
    if (weaponName) weaponName->color.a = 0.0f;
    // Wounds taken before the start count as seen, so they cause no flash.
    if (player) woundsSeen_ = player->wounds();
}

void KitCombatFeedback::ShowHit(bool kill) {
    const double now = engine::GetTime().time;
    (kill ? killAt_ : hitAt_) = now;
    if (audio) audio->PlayOneShot(kill ? sounds::KillConfirm() : sounds::HitConfirm());
}

// The order matters: a reload hides the other cues, and having no ammunition at all is tested
// before the low mark, which would match it too.
const std::string& KitCombatFeedback::cue() const {
    auto* weapon = inventory ? inventory->current() : nullptr;
    if (!weapon || !weapon->reloads) return kNone;
    if (weapon->reloading()) return kReloading;
    if (weapon->rounds == 0 && weapon->reserve == 0) return kNoAmmo;
    // A quarter of the magazine, but at least one round: a magazine of 30 warns from 7 down, one
    // of 3 at its last round.
    if (weapon->rounds <= std::max(weapon->magazineSize / 4, 1)) return kLowAmmo;
    return kNone;
}

void KitCombatFeedback::OnUpdate() {
    const double now = engine::GetTime().time;
    if (hitMarker) hitMarker->color.a = Fade(now - hitAt_, kMarkerSeconds);
    if (killMarker) killMarker->color.a = Fade(now - killAt_, kMarkerSeconds * 2.0f);
    if (player) {
        if (player->wounds() != woundsSeen_) {
            woundsSeen_ = player->wounds();
            damagedAt_ = now;
        }
        // The edge glows, slowly pulsing, below the low mark and flashes with every wound.
        const float low = std::clamp(1.0f - player->hitPoints / kLowHealth, 0.0f, 1.0f);
        // Unscaled time keeps the pulse at its pace when game time slows.
        const float pulse =
            0.75f + 0.25f * std::sin(static_cast<float>(engine::GetTime().unscaledTime) * 5.0f);
        const float flash = Fade(now - damagedAt_, 0.35f) * 0.6f;
        // At 15 hit points low is 0.5 and the glow swings between 0.25 and 0.5; a fresh wound's
        // flash of 0.6 outshines it, then fades.
        if (edge) edge->color.a = std::clamp(std::max(low * pulse, flash), 0.0f, 1.0f);
    }
    if (scope) scope->color.a = scoped_ ? 1.0f : 0.0f;
    // lastWeapon_ starts at -2, so the first weapon seen sets the text without starting the name's
    // fade.
    if (inventory && weaponName && inventory->currentWeapon != lastWeapon_) {
        // The first weapon of a mission is not news; a change is.
        if (lastWeapon_ != -2) nameAt_ = now;
        lastWeapon_ = inventory->currentWeapon;
        if (auto* weapon = inventory->current()) weaponName->SetText(weapon->weaponName);
    }
    // Tripling and capping holds the name at full strength for two thirds of kNameSeconds, about
    // 1.07 s, and fades it over the rest.
    const float named = std::min(Fade(now - nameAt_, kNameSeconds) * 3.0f, 1.0f);
    if (weaponName) weaponName->color.a = named;
    if (weaponNameBack) weaponNameBack->color.a = named * kBackingAlpha;
    ShowAmmoCue();
}

void KitCombatFeedback::ShowAmmoCue() {
    if (!ammoCue) return;
    const std::string& text = cue();
    if (ammoCue->text() != text) ammoCue->SetText(text);
    const bool urgent = &text == &kNoAmmo || &text == &kLowAmmo;
    ammoCue->color = urgent ? glm::vec4(1.0f, 0.35f, 0.2f, 1.0f) : glm::vec4(1.0f, 0.85f, 0.4f, 1.0f);
    if (ammoCueBack) ammoCueBack->color.a = text.empty() ? 0.0f : kBackingAlpha;
}

void KitCombatFeedback::OnGui() {
    auto& engine = engine::Engine::Current();
    if (!player || !player->lastDamageFrom() || !engine.Find<engine::GuiDrawList>() ||
        !engine.Find<engine::Screen>())
        return;
    const double since = engine::GetTime().time - damagedAt_;
    const float alpha = Fade(since, kDamageArrowSeconds);
    if (alpha <= 0.0f) return;
    const glm::vec3 to = *player->lastDamageFrom() - player->transform().position();
    const glm::vec3 forward = player->transform().forward(), right = player->transform().right();
    // Damage from straight ahead gives 0 degrees, from the right 90 and from the left -90.
    const float degrees = glm::degrees(std::atan2(glm::dot(to, right), glm::dot(to, forward)));
    auto& gui = engine::GetGui();
    const auto& screen = engine::GetScreen();
    // Sizes are set for a height of 720: at 1080 the scale is 1.5 and the arrow 180 wide.
    const float scale = static_cast<float>(screen.height) / 720.0f;
    const glm::vec2 centre{static_cast<float>(screen.width) * 0.5f, static_cast<float>(screen.height) * 0.5f};
    const glm::mat3 before = gui.matrix();
    // The arrow is drawn above the centre and turned about it; the old matrix must go back
    // afterwards or later drawing would turn too.
    gui.RotateAroundPivot(degrees, centre);
    const float w = 120.0f * scale, h = 60.0f * scale, out = 95.0f * scale;
    gui.DrawTexture({centre.x - w * 0.5f, centre.y - out - h, w, h}, DamageArrow(),
                    glm::vec4(1, 1, 1, alpha));
    gui.SetMatrix(before);
}

}  // namespace kit
