#pragma once
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "kits/shooter/KitEffects.h"
#include "kits/shooter/KitWeaponModels.h"

// The kit's sounds, made in code (engine/audio/Synth) the first time each is asked for, and the
// enemies' shouts from assets/sounds (made by make_voices.sh).
namespace kit::sounds {

// A gun's report by class; `pitch` (the weapon's own figure, about 100 to 300) shades its body, so
// that two guns of one class still differ.
engine::AudioClipRef Shot(WeaponClass kind, float pitch);
engine::AudioClipRef EnemyShot();
engine::AudioClipRef DryFire();
engine::AudioClipRef MagazineOut();
engine::AudioClipRef MagazineIn();
engine::AudioClipRef BoltRack();
engine::AudioClipRef WeaponSwitch();
engine::AudioClipRef KnifeSwing();
engine::AudioClipRef KnifeHit();
engine::AudioClipRef GrenadeThrow();
engine::AudioClipRef GrenadeBounce();
engine::AudioClipRef Explosion();
// Three takes a surface, so that a walk does not tick like a clock.
engine::AudioClipRef Footstep(Surface surface, int take);
engine::AudioClipRef Landing(Surface surface);
engine::AudioClipRef HitConfirm();
engine::AudioClipRef KillConfirm();
engine::AudioClipRef PlayerHurt();
engine::AudioClipRef Pickup();
engine::AudioClipRef BulletWhiz();
engine::AudioClipRef BodyFall();

enum class Shout { Contact, Reload, Hit, Cover, Death, Grenade };
// One of the takes of a shout (`take` wraps round); null when the voice files are missing.
engine::AudioClipRef EnemyShout(Shout shout, int take);

}  // namespace kit::sounds
