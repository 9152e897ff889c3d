#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"

namespace kit {

// How a gun sounds and moves in the hand: pistols, rifles, snipers, machine guns and the rest.
enum class WeaponClass { Knife, Pistol, Smg, Rifle, Shotgun, Sniper, MachineGun, Grenade };

// What a slot's model is like beyond its parts: its class, where the shot leaves and the case flies
// out (model space: x right, y up, z along the barrel), how far the flash reaches, and the field of
// view its scope zooms to (0 without a scope).
struct WeaponLook {
    WeaponClass kind;
    glm::vec3 muzzle;
    glm::vec3 ejection;
    float flashSize;
    float scopeFieldOfView;
    // Where the model sits below and right of the eye, from hip and when aiming down its sights.
    glm::vec3 hip;
    glm::vec3 aimed;
    float recoil;  // how hard each shot kicks the model back and up, 1 for a rifle
};

const WeaponLook& LookOfSlot(int slot);

// The first-person model of a slot: parts made of boxes and cylinders with the kit's materials, on
// objects that move on their own (the magazine leaves during a reload, a pistol's slide or a sniper's
// bolt runs back). `hands` adds the gloved hands and sleeves that hold it; `detailed` off merges
// everything into one drawn mesh (a gun an enemy carries, seen from afar).
struct WeaponModel {
    engine::GameObject* root = nullptr;      // "Model": every part under it
    engine::GameObject* magazine = nullptr;  // "Magazine"
    engine::GameObject* slide = nullptr;     // "Slide" (pistol slide, sniper bolt, shotgun pump), if any
    engine::GameObject* leftHand = nullptr;  // "LeftHand", with `hands`
    engine::GameObject* muzzle = nullptr;    // "Muzzle": where the flash shows, facing along the barrel
    engine::GameObject* ejection = nullptr;  // "Ejection" (detailed models only)
};
WeaponModel BuildWeaponModel(engine::GameObject& parent, int slot, bool hands, bool detailed = true);

// Where a camera stands to picture a slot's model built alone at the origin without hands (a store
// card rendered to a texture): looking at the gun's side from its right, a little from above.
struct WeaponCardView {
    glm::vec3 position;
    glm::quat rotation;
    float fieldOfView;
    glm::vec3 centre;  // of the model's bounds
    float radius;      // of a sphere round the model's bounds
};
WeaponCardView CardViewOfSlot(int slot);

}  // namespace kit
