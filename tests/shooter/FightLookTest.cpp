// What the fight looks and sounds like, beyond its rules: the models, the first-person animation, the
// display's feedback and the enemies' cover.
#include <set>
#include <tuple>

#include "engine/anim/Animator.h"
#include "engine/anim/Skeleton.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Gui.h"
#include "kits/shooter/KitCombatFeedback.h"
#include "kits/shooter/KitSoldierAnimator.h"
#include "kits/shooter/KitSounds.h"
#include "kits/shooter/KitViewModel.h"
#include "kits/shooter/KitWeaponModels.h"
#include "tests/shooter/KitFixture.h"

namespace {

using namespace kittest;
using State = kit::KitNpc::State;

// What tells two models apart: their triangles and the size of their bounds, in centimetres.
std::tuple<size_t, int, int, int> Shape(engine::GameObject& root) {
    std::vector<engine::MeshRenderer*> drawn;
    root.GetComponentsInChildren(drawn, true);
    size_t triangles = 0;
    glm::vec3 low(1e9f), high(-1e9f);
    for (auto* r : drawn) {
        triangles += r->mesh->triangleCount();
        for (const auto& v : r->mesh->vertices)
            low = glm::min(low, v.position), high = glm::max(high, v.position);
    }
    const glm::ivec3 size = glm::ivec3((high - low) * 100.0f);
    return {triangles, size.x, size.y, size.z};
}

TEST_F(KitFixture, EverySlotHasAModelOfItsOwnACardViewAndEveryGunClassItsOwnShot) {
    Load();
    std::set<std::tuple<size_t, int, int, int>> shapes;
    for (int slot = 0; slot < kit::kWeaponSlotCount; ++slot) {
        auto& holder = engine.activeScene().CreateObject("Card" + std::to_string(slot));
        const auto model = kit::BuildWeaponModel(holder, slot, false);
        ASSERT_TRUE(model.root && model.muzzle) << slot;
        EXPECT_EQ(model.magazine != nullptr, kit::kWeaponStats[slot].kind == kit::WeaponKind::HitScan)
            << slot;
        shapes.insert(Shape(*model.root));
        // A card's camera sees the whole model.
        const auto view = kit::CardViewOfSlot(slot);
        const float distance = glm::distance(view.position, view.centre);
        EXPECT_GE(distance * std::sin(glm::radians(view.fieldOfView * 0.5f)), view.radius * 0.99f) << slot;
        EXPECT_GT(glm::dot(view.rotation * glm::vec3(0, 0, 1), glm::normalize(view.centre - view.position)),
                  0.999f);
    }
    EXPECT_EQ(shapes.size(), static_cast<size_t>(kit::kWeaponSlotCount)) << "no two slots share a model";

    std::set<std::vector<std::int16_t>> shots;
    for (auto kind : {kit::WeaponClass::Pistol, kit::WeaponClass::Rifle, kit::WeaponClass::Sniper,
                      kit::WeaponClass::MachineGun}) {
        const auto clip = kit::sounds::Shot(kind, 150.0f);
        ASSERT_GT(clip->samples.size(), 1000u);
        shots.insert(clip->samples);
    }
    EXPECT_EQ(shots.size(), 4u) << "pistol, rifle, sniper and machine gun each sound their own";
}

// The model only shows what the weapon does: it comes up when taken in hand, kicks with every shot
// and recovers, and its magazine leaves and comes back through a reload, whose length stays the
// weapon's own.
TEST_F(KitFixture, TheGunInHandRisesKicksAndReloadsWithTheWeapon) {
    Load({0, 0, 0}, 0, [this](engine::Scene& s) { Wall(s, {0, 2, 10}, {10, 4, 1}); });
    auto& rifle = Hold(1);
    auto* view = rifle.gameObject().GetComponent<kit::KitViewModel>();
    ASSERT_TRUE(view && view->model().root && view->model().magazine);
    auto& gun = view->model().root->transform();
    const glm::vec3 hip = kit::LookOfSlot(1).hip;
    Frames(3);
    EXPECT_LT(gun.localPosition.y, hip.y - 0.05f) << "still coming up";
    Seconds(0.6f);
    EXPECT_NEAR(glm::distance(gun.localPosition, hip), 0.0f, 0.02f) << "at the hip";

    AimAt({0, 1.6f, 9.5f});
    ASSERT_TRUE(rifle.Fire());
    Frames(1);
    EXPECT_LT(gun.localPosition.z, hip.z - 0.01f) << "kicked back";
    EXPECT_LT(glm::eulerAngles(gun.localRotation).x, glm::radians(-1.0f)) << "and up";
    Seconds(0.6f);
    EXPECT_NEAR(gun.localPosition.z, hip.z, 0.005f) << "and back";

    auto& magazine = view->model().magazine->transform();
    ASSERT_TRUE(rifle.Reload());
    Seconds(rifle.reloadSeconds * 0.42f);
    EXPECT_LT(magazine.localPosition.y, -0.2f) << "the magazine is out";
    Seconds(rifle.reloadSeconds * 0.6f);
    EXPECT_FALSE(rifle.reloading());
    EXPECT_EQ(rifle.rounds, rifle.magazineSize);
    EXPECT_NEAR(magazine.localPosition.y, 0.0f, 1e-4f) << "and back in";
}

// Hits, kills, wounds, a low magazine and a change of gun all show on the kit's display.
TEST_F(KitFixture, TheDisplayTellsOfWoundsAmmunitionAndTheGunInHand) {
    engine.Add(std::make_unique<engine::Screen>());
    auto& gui = engine.Add(std::make_unique<engine::GuiDrawList>());
    Load();
    auto* feedback = player.hud->GetComponent<kit::KitCombatFeedback>();
    ASSERT_TRUE(feedback);
    auto& pistol = Hold(2);
    Frames(1);
    EXPECT_EQ(feedback->weaponName->text(), pistol.weaponName);
    EXPECT_GT(feedback->weaponName->color.a, 0.5f) << "its name shows when the gun changes";
    Seconds(2.0f);
    EXPECT_EQ(feedback->weaponName->color.a, 0.0f) << "and goes";

    // A wound from the player's left: the arrow turns to it and the edge flashes.
    player.kitPlayer->ApplyDamage(10.0f, {-10, 1, 0});
    Frames(1);
    EXPECT_GT(feedback->edge->color.a, 0.2f);
    ASSERT_FALSE(gui.commands().empty());
    const glm::vec2 pointing = glm::vec2(gui.commands().back().matrix * glm::vec3(0, -1, 0));
    EXPECT_LT(pointing.x, -0.9f) << "the arrow points left";
    Seconds(1.0f);
    EXPECT_LT(feedback->edge->color.a, 0.05f) << "healthy: the flash fades";
    player.kitPlayer->ApplyDamage(80.0f);
    Seconds(1.0f);
    EXPECT_GT(feedback->edge->color.a, 0.3f) << "low health keeps the edge red";

    EXPECT_EQ(feedback->cue(), "");
    pistol.rounds = 2;
    EXPECT_EQ(feedback->cue(), "LOW AMMO");
    pistol.Reload();
    EXPECT_EQ(feedback->cue(), "RELOADING");
    pistol.CancelReload();
    pistol.rounds = 0;
    pistol.reserve = 0;
    EXPECT_EQ(feedback->cue(), "NO AMMO");
}

// An enemy that is hit runs for the nearest place the wall hides from the player, crouches there
// for a moment and comes out to fight again.
TEST_F(KitFixture, AHitEnemyTakesCoverBehindAWallAndComesOutAgain) {
    Load({0, 0, 0}, 0, [this](engine::Scene& s) { Wall(s, {3.5f, 1.5f, 12}, {2.5f, 3, 0.6f}); });
    auto& npc = Enemy({0, 0, 12}, 180.0f);
    Seconds(1.0f);
    ASSERT_EQ(npc.state(), State::Attack);
    npc.gameObject().GetComponent<kit::KitNpcDamage>()->ApplyDamage(30.0f);
    Seconds(3.0f);
    EXPECT_TRUE(npc.inCover()) << "in cover after the flinch and the run";
    EXPECT_FALSE(npc.CanSeePlayer()) << "where the wall hides it";
    EXPECT_GT(npc.transform().position().z, 12.0f) << "behind the wall, as seen from the player";
    Seconds(npc.coverSeconds + npc.reloadSeconds + 3.0f);
    EXPECT_FALSE(npc.inCover());
    EXPECT_EQ(npc.state(), State::Attack) << "out again and fighting";
}

// Far soldiers are posed less often and soldiers out of view not at all, but none is left unposed
// once in view, and every layer of the pose eases at the same pace near and far.
TEST_F(KitFixture, SoldiersInViewArePosedLessOftenFarAwayAndTheRestWhenTheyComeIntoView) {
    Load({-20, 0, -20}, 45.0f);
    struct Case {
        const char* where;
        glm::vec3 at;
        int posed;  // frames of 12 with a new pose
    };
    const Case cases[] = {{"near", {-16, 0, -16}, 12},
                          {"in the middle distance", {12, 0, 12}, 6},
                          {"far", {25, 0, 25}, 3},
                          {"behind the camera", {-27, 0, -27}, 0}};
    std::vector<kit::KitSoldierAnimator*> soldiers;
    for (const auto& c : cases) {
        auto& npc = Enemy(c.at);
        npc.sightRange = npc.hearingRange = 0.0f;  // they stand and aim where they are told
        soldiers.push_back(npc.gameObject().GetComponent<kit::KitSoldierAnimator>());
    }
    Frames(8);
    auto spine = [](kit::KitSoldierAnimator* s) {
        return s->parts.skeleton->bones[static_cast<size_t>(kit::Bone::Spine)]->transform().localRotation;
    };
    for (auto* s : soldiers) s->gameObject().GetComponent<engine::Animator>()->SetInteger("AnimState", 3);
    std::vector<int> posed(soldiers.size(), 0);
    for (int frame = 0; frame < 12; ++frame) {
        std::vector<glm::quat> before;
        for (auto* s : soldiers) before.push_back(spine(s));
        Frames(1);
        for (size_t i = 0; i < soldiers.size(); ++i) posed[i] += spine(soldiers[i]) != before[i];
    }
    for (size_t i = 0; i < soldiers.size(); ++i) EXPECT_EQ(posed[i], cases[i].posed) << cases[i].where;
    for (size_t i = 1; i < 3; ++i)
        EXPECT_FLOAT_EQ(soldiers[i]->aiming(), soldiers[0]->aiming())
            << "the rifle raised " << cases[i].where;

    player.kitPlayer->SetLook(225.0f, 0.0f);
    const glm::quat unseen = spine(soldiers[3]);
    Frames(1);
    EXPECT_NE(spine(soldiers[3]), unseen) << "posed as soon as it comes into view";
}

}  // namespace
