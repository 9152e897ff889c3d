/*
 * Exercises small scene helpers one at a time, among them idle animations, timed events, a walking
 * dog, a trigger volume, scroll arrows and random skins. A test builds a bare scene through the
 * fixture, runs frames or seconds and reads the state the helper left. Pointers taken while
 * building are used afterwards to read and change the scene. Weapon fire and the list of played
 * sounds outlast a scene, so the tests that use them clear them first.
 */
#include <algorithm>
#include <set>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "game/mission/AlertDisable.h"
#include "game/mission/AnimatorControllers.h"
#include "game/mission/ArrowUpDown.h"
#include "game/mission/EdgeClimbTriggerActivate.h"
#include "game/mission/EnemyBehaviour.h"
#include "game/mission/GameOverDogMovemet.h"
#include "game/mission/GraphicIgnoreRaycast.h"
#include "game/mission/MissionVoices.h"
#include "game/mission/NPCTexture.h"
#include "kits/shooter/KitNpc.h"
#include "kits/shooter/KitWeapon.h"
#include "tests/missionaids/AidsFixture.h"

using engine::GameObject;

namespace {
using AddOns = AidsFixture;
}  // namespace

TEST_F(AddOns, IdleAnimationFollowsTheLevel) {
    struct Case {
        int level;
        // An empty value means the component must not create the parameter at all, which differs
        // from setting it to false.
        std::optional<bool> walk, run, bomb;
    };
    const auto none = std::nullopt;
    for (auto [level, walk, run, bomb] : {
             // Level 0 runs, level 10 walks, and six others stand fixing a bomb. The remaining
             // numbers, a negative one among them, touch nothing.
             Case{0, false, true, none},
             Case{1, false, none, true},
             Case{3, false, none, true},
             Case{7, false, none, true},
             Case{8, false, none, true},
             Case{9, false, none, true},
             Case{11, false, none, true},
             Case{10, true, none, none},
             Case{2, none, none, none},
             Case{4, none, none, none},
             Case{5, none, none, none},
             Case{6, none, none, none},
             Case{12, none, none, none},
             Case{-3, none, none, none},
         }) {
        store.SetInt("SelectLevel", level);
        engine::Animator* anim = nullptr;
        Build([&](engine::Scene& s) {
            auto& npc = s.CreateObject("Hostage");
            anim = &npc.AddComponent<engine::Animator>();
            npc.AddComponent<AnimatorControllers>();
        });
        Frames(1);
        // GetBool alone could not tell a false parameter from a missing one, so HasParameter is
        // asked first.
        auto read = [&](const char* p) {
            return anim->HasParameter(p) ? std::optional(anim->GetBool(p)) : none;
        };
        EXPECT_EQ(read("IDleWalk"), walk) << level;
        EXPECT_EQ(read("IDleRun"), run) << level;
        EXPECT_EQ(read("BombFixing"), bomb) << level;
    }
}

TEST_F(AddOns, VoicesAndEventsByLevel) {
    auto clip = engine::AudioClip::Tone("l1_voice", 440, 0.5);
    struct Case {
        int level;
        double after;
        bool voice, fire07Hidden, fire08Hidden;
    };
    // Level 0 starts the voice, the censor object and the policeman's walk together after one
    // second. Levels 6 and 7 each hide one fire after three seconds, and 8 and 1 stand for levels
    // where nothing happens.
    for (auto [level, after, voice, fire07Hidden, fire08Hidden] : {
             Case{0, 1.0, true, false, false},
             Case{6, 3.0, false, true, false},
             Case{7, 3.0, false, false, true},
             Case{8, 3.0, false, false, false},
             Case{1, 3.0, false, false, false},
         }) {
        store.SetInt("SelectLevel", level);
        // The list of played sounds carries over from case to case, so the voice from level 0
        // would be counted again.
        audio.ClearPlayed();
        GameObject *censor = nullptr, *fire07 = nullptr, *fire08 = nullptr;
        engine::Animation* police = nullptr;
        Build([&](engine::Scene& s) {
            censor = &s.CreateObject("censor");
            censor->SetActive(false);
            fire07 = &s.CreateObject("fire07");
            fire08 = &s.CreateObject("fire08");
            auto& cop = s.CreateObject("policeLevel01");
            police = &cop.AddComponent<engine::Animation>();
            police->AddClip("Walk with carbine aimed", {});
            auto& voices = s.CreateObject("MissionVoices");
            voices.AddComponent<engine::AudioSource>();
            auto& mv = voices.AddComponent<MissionVoices>();
            mv.l1_Audio = clip;
            mv.censor = censor;
            mv.fire07 = fire07;
            mv.fire08 = fire08;
            mv.policeLevel01 = &cop;
        });
        // Stops a tenth of a second before the event, then goes a tenth past it, which pins the
        // time from both sides.
        Seconds(after - 0.1);
        EXPECT_TRUE(audio.played().empty()) << level;
        EXPECT_TRUE(fire07->activeSelf() && fire08->activeSelf()) << level;
        Seconds(0.2);
        EXPECT_EQ(audio.PlayCount("l1_voice"), voice ? 1 : 0) << level;
        EXPECT_EQ(censor->activeSelf(), voice) << level;
        EXPECT_EQ(police->IsPlaying("Walk with carbine aimed"), voice) << level;
        EXPECT_EQ(fire07->activeSelf(), !fire07Hidden) << level;
        EXPECT_EQ(fire08->activeSelf(), !fire08Hidden) << level;
    }
}

TEST_F(AddOns, DogWalksBetweenItsEndsOnceItHasAFollowPoint) {
    GameObject *dog = nullptr, *carrier = nullptr;
    GameOverDogMovemet* walk = nullptr;
    Build([&](engine::Scene& s) {
        auto& a = s.CreateObject("DogPointA");
        a.transform().SetPosition({0, 0, 10});
        auto& b = s.CreateObject("DogPointB");
        b.transform().SetPosition({0, 0, -10});
        dog = &s.CreateObject("Dog");
        dog->AddComponent<engine::Animation>().AddClip("walk", {});
        walk = &dog->AddComponent<GameOverDogMovemet>();
        walk->target1 = &a;
        walk->target2 = &b;
        carrier = &s.CreateObject("Carrier");
    });
    // Both ends are set, but no object carries the followPoint tag yet, so the dog has to stay
    // put.
    Seconds(3);
    EXPECT_EQ(dog->transform().position(), glm::vec3(0));  // no follow point: no step
    EXPECT_FALSE(walk->waitToMove);

    auto& follow = engine.activeScene().CreateObject("followPoint", carrier);
    follow.SetTag("followPoint");
    follow.transform().SetPosition({3, 0, 3});
    Seconds(1.05);  // found within a second; then a second before the first step
    // The point is taken away from its carrier without moving in the world, so the carrier can no
    // longer drag it along.
    EXPECT_EQ(follow.parent(), nullptr);
    EXPECT_EQ(follow.transform().position(), glm::vec3(3, 0, 3));
    Seconds(1.2);
    ASSERT_TRUE(walk->waitToMove);
    EXPECT_GT(dog->transform().position().z, 0.0f);
    EXPECT_TRUE(dog->GetComponent<engine::Animation>()->IsPlaying("walk"));

    Seconds(6);  // 2 units a second: well past target1
    EXPECT_EQ(walk->number, 2.0f);
    // The way back from z = 9 to z = -9 is 18 units or 9 seconds. Twelve seconds cover that turn
    // but end before the next one at target1.
    Seconds(12);
    EXPECT_EQ(walk->number, 1.0f);  // and back from target2

    // Exactly one unit from its end: neither a step nor a switch.
    walk->number = 1.0f;
    // Target1 is at z = 10, so the dog stands at a distance of exactly 1.
    dog->transform().SetPosition({0, 0, 9});
    Frames(1);
    EXPECT_EQ(dog->transform().position(), glm::vec3(0, 0, 9));
    EXPECT_EQ(walk->number, 1.0f);
}

TEST_F(AddOns, EnemyRunsToItsFiringPointOnlyWhilePlayerShoots) {
    // The shooting flag is class-wide, so it is cleared here against earlier tests and again at
    // the end for later ones.
    kit::KitWeapon::ResetClassWideState();
    engine::NavMeshAgent* agent = nullptr;
    engine::Animator* anim = nullptr;
    GameObject* point = nullptr;
    Build([&](engine::Scene& s) {
        point = &s.CreateObject("ShootingPoint");
        point->transform().SetPosition({4, 0, 4});
        auto& enemy = s.CreateObject("Enemy");
        enemy.AddComponent<kit::KitNpc>();
        agent = &enemy.AddComponent<engine::NavMeshAgent>();
        anim = &enemy.AddComponent<engine::Animator>();
        enemy.AddComponent<EnemyBehaviour>().shooting_Point = point;
    });
    // Set by hand so that the two quiet frames show it left alone and the first frame of fire
    // shows it switched off.
    anim->SetBool("Attack", true);
    Frames(2);
    EXPECT_EQ(agent->speed, 3.5f);
    EXPECT_TRUE(anim->GetBool("Attack"));

    kit::KitWeapon::isShoot = true;
    Frames(1);
    EXPECT_EQ(agent->speed, 6.0f);
    EXPECT_FALSE(anim->GetBool("Attack"));
    EXPECT_EQ(anim->GetInteger("AnimState"), 2);
    EXPECT_EQ(agent->destination(), glm::vec3(4, 0, 4));
    point->transform().SetPosition({-2, 0, 7});  // followed every frame
    Frames(1);
    EXPECT_EQ(agent->destination(), glm::vec3(-2, 0, 7));
    kit::KitWeapon::ResetClassWideState();
}

TEST_F(AddOns, TriggerVolumeSwitchesOnItsSecondTrigger) {
    engine.Add(std::make_unique<engine::PhysicsWorld>());
    engine::BoxCollider* second = nullptr;
    GameObject* body = nullptr;
    Build([&](engine::Scene& s) {
        auto& zone = s.CreateObject("EdgeClimbZone");
        auto& box = zone.AddComponent<engine::BoxCollider>();
        box.size = {2, 2, 2};
        box.isTrigger = true;
        auto& climb = s.CreateObject("EdgeClimbTrigger");
        // Placed five units up, out of the body's reach, so that only the zone can switch it on.
        climb.transform().SetPosition({0, 5, 0});
        second = &climb.AddComponent<engine::BoxCollider>();
        second->isTrigger = true;
        second->SetEnabled(false);
        zone.AddComponent<EdgeClimbTriggerActivate>().triggerToActivate = second;
        body = &s.CreateObject("Player");
        // Starts well outside the zone, whose box reaches one unit from its centre. The first
        // check shows that the second trigger stays off until the body is moved in.
        body->transform().SetPosition({-6, 0, 0});
        body->AddComponent<engine::BoxCollider>().size = {0.5f, 0.5f, 0.5f};
        auto& rb = body->AddComponent<engine::Rigidbody>();
        // Kinematic and without gravity, the body stays where the test puts it.
        rb.isKinematic = true;
        rb.useGravity = false;
    });
    Frames(2);
    EXPECT_FALSE(second->enabled());
    body->transform().SetPosition({0, 0, 0});
    Frames(2);
    EXPECT_TRUE(second->enabled());
    // The enabled flag alone is not enough: the collider must also have entered the physics world.
    EXPECT_TRUE(second->inWorld());
}

TEST_F(AddOns, AlertHidesItselfEachTimeItIsShown) {
    GameObject* alert = nullptr;
    Build([&](engine::Scene& s) {
        alert = &s.CreateObject("Alert");
        alert->AddComponent<AlertDisable>().timeToActiveFalse = 2.0f;
    });
    Seconds(1.9);
    EXPECT_TRUE(alert->activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(alert->activeSelf());
    // Showing it again must start the full two seconds anew, not go on from the old count.
    alert->SetActive(true);
    Seconds(2.1);
    EXPECT_FALSE(alert->activeSelf());

    // A time of zero still hides the alert, within one frame.
    alert->GetComponent<AlertDisable>()->timeToActiveFalse = 0.0f;
    alert->SetActive(true);
    Frames(1);
    EXPECT_FALSE(alert->activeSelf());
}

TEST_F(AddOns, IgnoredGraphicLetsTouchesThroughToWhatLiesBehind) {
    int behind = 0;
    GameObject* overlay = nullptr;
    Build([&](engine::Scene& s) {
        auto& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        canvas.AddComponent<engine::RectTransform>(engine::Rect{0, 0, 1280, 720});
        auto& button = s.CreateObject("Play", &canvas);
        button.AddComponent<engine::RectTransform>(engine::Rect{100, 100, 200, 100});
        button.AddComponent<engine::Image>(glm::vec4(1));
        button.AddComponent<engine::Button>().AddListener([&] { ++behind; });
        // Created after the button under the same canvas, so it lies on top and its half-clear
        // image takes the tap.
        overlay = &s.CreateObject("Overlay", &canvas);
        overlay->AddComponent<engine::RectTransform>(engine::Rect{0, 0, 1280, 720});
        overlay->AddComponent<engine::Image>(glm::vec4(0, 0, 0, 0.5f));
    });
    input.QueueTap({150, 150});
    Frames(2);
    EXPECT_EQ(behind, 0);
    // Takes the overlay out of the raycast while it stays in the scene, so the button becomes the
    // front hit.
    overlay->AddComponent<GraphicIgnoreRaycast>();
    EXPECT_TRUE(engine::GraphicRaycaster::RaycastAll({150, 150}).front()->gameObject().name() == "Play");
    input.QueueTap({150, 150});
    Frames(2);
    EXPECT_EQ(behind, 1);
}

TEST_F(AddOns, ScrollArrowsFollowTheScrollBands) {
    struct Case {
        float value;
        bool up, down;
    };
    // The pointers come in by reference because a build makes new objects, and the lambda has to
    // hand them back to the test.
    auto build = [&](float start, GameObject*& up, GameObject*& down, engine::Scrollbar*& bar) {
        Build([&](engine::Scene& s) {
            up = &s.CreateObject("upArrow");
            down = &s.CreateObject("downArrow");
            auto& panel = s.CreateObject("LevelList");
            bar = &panel.AddComponent<engine::Scrollbar>();
            bar->SetValue(start);
            auto& arrows = panel.AddComponent<ArrowUpDown>();
            arrows.scrollBar = bar;
            arrows.upArrow = up;
            arrows.downArrow = down;
        });
    };
    GameObject *up = nullptr, *down = nullptr;
    engine::Scrollbar* bar = nullptr;
    // At start, read before the first frame's bands apply: 1 shows only down, below 1 only up.
    for (auto [value, upShown, downShown] :
         {Case{1, false, true}, Case{0.75f, true, false}, Case{0, true, false}}) {
        build(value, up, down, bar);
        Frames(1);
        EXPECT_EQ(up->activeSelf(), upShown) << value;
        EXPECT_EQ(down->activeSelf(), downShown) << value;
    }
    // Every frame, by band; the gaps keep what was shown before.
    build(0.5f, up, down, bar);
    // The order of the rows matters, since a gap is tested by what came before it: 0.75 keeps the
    // lone down arrow of 0.8, 0.25 keeps both from 0.3, and 0.27 keeps the lone up arrow of 0.1.
    for (auto [value, upShown, downShown] : {
             Case{0.8f, false, true},
             Case{0.75f, false, true},
             Case{0.5f, true, true},
             Case{0.7f, true, true},
             Case{0.3f, true, true},
             Case{0.25f, true, true},
             Case{0.1f, true, false},
             Case{0.27f, true, false},
             Case{0.31f, true, true},
             Case{1.0f, false, true},
         }) {
        bar->SetValue(value);
        Frames(1);
        EXPECT_EQ(up->activeSelf(), upShown) << value;
        EXPECT_EQ(down->activeSelf(), downShown) << value;
    }
}

TEST_F(AddOns, EveryBodyGetsItsOwnRandomSkin) {
    std::vector<engine::TextureRef> skins = {engine::Texture::Solid("desert", 4, 4, 0xc2b280ffu),
                                             engine::Texture::Solid("urban", 4, 4, 0x555555ffu),
                                             engine::Texture::Solid("woods", 4, 4, 0x2e4d2effu)};
    auto shared = engine::MakeMaterial(glm::vec4(1), engine::Texture::Solid("plain", 4, 4, 0xffffffffu));
    std::vector<engine::MeshRenderer*> bodies;
    engine::MeshRenderer* bare = nullptr;
    Build([&](engine::Scene& s) {
        // Twelve bodies draw from three skins, so with even odds the chance that they all get the
        // same one is 3 / 3^12, about 1 in 177,000. That keeps the check for more than one skin
        // from failing by bad luck.
        for (int i = 0; i < 12; ++i) {
            auto& body = s.CreateObject("EnemyBody");
            auto& r = body.AddComponent<engine::MeshRenderer>();
            r.sharedMaterial = shared;
            bodies.push_back(&r);
            body.AddComponent<NPCTexture>().enemyTexture = skins;
        }
        auto& body = s.CreateObject("Hostage");
        bare = &body.AddComponent<engine::MeshRenderer>();
        bare->sharedMaterial = shared;
        body.AddComponent<NPCTexture>();
    });
    Frames(1);
    std::set<const engine::Texture*> used;
    for (auto* r : bodies) {
        // Painting the shared material would change the skin of the other bodies as well, so each
        // renderer must hold a copy.
        ASSERT_NE(r->sharedMaterial, shared);  // its own copy
        const auto skin = r->sharedMaterial->GetTexture("_MainTex");
        EXPECT_NE(std::find(skins.begin(), skins.end(), skin), skins.end());
        used.insert(skin.get());
    }
    EXPECT_GT(used.size(), 1u);
    EXPECT_EQ(shared->GetTexture("_MainTex")->name, "plain");
    // An empty list logs index 0 and leaves the material alone.
    EXPECT_EQ(bare->sharedMaterial, shared);
    EXPECT_TRUE(engine.log.Contains("Texture 0"));
}
