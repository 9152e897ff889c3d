/*
 * Places the extras of one map from a table row chosen by scene name. Positions are stored in grid
 * cells and turned into metres by the caller's cell size. Firing points and the civilian are built
 * for every listed map, while voices, dog and climb trigger depend on the row's flags. The firing
 * points go back to the caller; the other objects just stay in the scene.
 */
#include "scenes/MapDetails.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AssetFolder.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "game/mission/AnimatorControllers.h"
#include "game/mission/EdgeClimbTriggerActivate.h"
#include "game/mission/GameOverDogMovemet.h"
#include "game/mission/MissionVoices.h"
#include "scenes/Solids.h"

namespace scenes {

using engine::GameObject;

namespace {

// The details of one map, in grid cells (column, row): x = column * cell, z = row * cell.
struct MapDetails {
    // The full scene name, matched exactly, so "dust" alone finds nothing.
    std::string_view map;
    std::vector<glm::vec2> firingPoints;
    glm::vec2 idleNpc;
    bool voices = false;
    bool dog = false;
    // Read when `dog` is set; the dog starts at dogFrom.
    glm::vec2 dogFrom{0}, dogTo{0};
    bool edgeClimb = false;
    glm::vec2 climbAt{0};
};

// The table is built on the first call and lives until the program ends, so pointers to its rows
// stay valid.
const std::vector<MapDetails>& AllMapDetails() {
    // Rows are filled by position, in the order the fields are declared, and fields left off the
    // end keep their defaults. The industrial row has no dog but still spells out two empty
    // positions to reach the climb fields. A new field in the middle would shift the rows.
    static const std::vector<MapDetails> kDetails = {
        {"Only_de_industrial",
         {{14.5f, 12.5f}, {6.5f, 14.5f}, {24.5f, 17.5f}, {15.5f, 28.5f}},
         {20.5f, 14.5f},
         true,
         false,
         {},
         {},
         true,
         {3.5f, 12.5f}},
        {"Only_de_dust",
         {{10.5f, 16.5f}, {22.5f, 17.5f}, {5.5f, 25.5f}, {20.5f, 29.5f}},
         {12.5f, 8.5f},
         false,
         true,
         {3.5f, 29.5f},
         {28.5f, 29.5f}},
        {"Only_de_city",
         {{5.5f, 7.5f}, {20.5f, 14.5f}, {12.5f, 21.5f}, {26.5f, 28.5f}},
         {14.5f, 22.5f},
         true},
        {"Only_de_desert",
         {{8.5f, 24.5f}, {20.5f, 27.5f}, {15.5f, 1.5f}, {5.5f, 29.5f}},
         {6.5f, 24.5f},
         false,
         true,
         {2.5f, 29.5f},
         {12.5f, 29.5f}},
        {"Only_de_snow", {{8.5f, 29.5f}, {20.5f, 30.5f}, {6.5f, 1.5f}, {26.5f, 10.5f}}, {10.5f, 29.5f}},
        {"Only_de_aztec", {{6.5f, 10.5f}, {24.5f, 9.5f}, {8.5f, 22.5f}, {20.5f, 21.5f}}, {15.5f, 10.5f}},
    };
    return kDetails;
}

}  // namespace

std::vector<GameObject*> AddMapDetails(engine::Scene& scene, std::string_view mapName, float cell) {
    std::vector<GameObject*> points;
    const MapDetails* details = nullptr;
    for (const auto& d : AllMapDetails())
        if (d.map == mapName) details = &d;
    // An unknown map gets a log line and an empty list, and no object is created.
    if (!details) {
        engine::Log("AddMapDetails: no details for " + std::string(mapName));
        return points;
    }
    // The grid's second number becomes z, and y is ground level. With a cell of 2, {10.5, 16.5}
    // becomes (21, 0, 33); the halves put a point in the middle of its cell.
    auto world = [cell](glm::vec2 grid) { return glm::vec3(grid.x * cell, 0.0f, grid.y * cell); };

    auto& root = scene.CreateObject("ShootingPoints");
    for (size_t i = 0; i < details->firingPoints.size(); ++i) {
        auto& p = scene.CreateObject("ShootingPoint" + std::to_string(i), &root);
        p.transform().SetPosition(world(details->firingPoints[i]));
        // Kept in table order, which is the order WithEnemyAids deals them out to enemy copies.
        points.push_back(&p);
    }

    // A civilian who idles by level: walks, runs or fixes a bomb.
    auto& npc =
        Solid(scene, "Civilian", world(details->idleNpc), engine::Mesh::Soldier(), {0.25f, 0.45f, 0.85f, 1});
    npc.AddComponent<engine::Animator>();
    npc.AddComponent<AnimatorControllers>();

    if (details->voices) {
        auto& voices = scene.CreateObject("MissionVoices");
        voices.AddComponent<engine::AudioSource>();
        auto& mv = voices.AddComponent<MissionVoices>();
        mv.l1_Audio = engine::AudioClip::FromFile("police_level01",
                                                  engine::AssetPath("sounds/police_level01.ogg"), 6.57);
        // The police cordon that goes up with the voice, and the fires that burn out.
        const glm::vec3 near = world(details->idleNpc);
        // Everything in this event is placed relative to the civilian, so moving idleNpc moves it
        // all. For {20.5, 14.5} and a cell of 2 the civilian is at (41, 0, 29) and this at (41,
        // 0.5, 35). These offsets are in metres and don't grow with the cell.
        auto& censor = Solid(scene, "censor", near + glm::vec3(0, 0.5f, 6), engine::Mesh::Box({8, 1, 0.2f}),
                             {0.95f, 0.85f, 0.1f, 1}, nullptr, false);
        censor.SetActive(false);
        mv.censor = &censor;
        mv.fire07 = &Solid(scene, "fire07", near + glm::vec3(-6, 0.6f, -4),
                           engine::Mesh::Box({1.2f, 1.2f, 1.2f}), {1, 0.45f, 0.05f, 1}, nullptr, false);
        mv.fire08 = &Solid(scene, "fire08", near + glm::vec3(6, 0.6f, -4),
                           engine::Mesh::Box({1.2f, 1.2f, 1.2f}), {1, 0.35f, 0.05f, 1}, nullptr, false);
        auto& police = Solid(scene, "policeLevel01", near + glm::vec3(3, 0, 3), engine::Mesh::Soldier(),
                             {0.1f, 0.15f, 0.45f, 1});
        police.AddComponent<engine::Animation>().AddClip("Walk with carbine aimed", {1.2f, true});
        mv.policeLevel01 = &police;
    }

    if (details->dog) {
        auto& from = scene.CreateObject("DogPoint1");
        from.transform().SetPosition(world(details->dogFrom));
        auto& to = scene.CreateObject("DogPoint2");
        to.transform().SetPosition(world(details->dogTo));
        auto& dog = Solid(scene, "Dog", world(details->dogFrom), engine::Mesh::Box({0.35f, 0.5f, 0.9f}),
                          {0.4f, 0.28f, 0.15f, 1});
        dog.AddComponent<engine::Animation>().AddClip("walk", {0.6f, true});
        auto& walk = dog.AddComponent<GameOverDogMovemet>();
        // The dog stands on target2 at the start, so target1 is the far end of its walk.
        walk.target1 = &to;
        walk.target2 = &from;
        // A child of the dog, so it is carried along as the dog moves.
        auto& follow = scene.CreateObject("followPoint", &dog);
        follow.SetTag("followPoint");
    }

    if (details->edgeClimb) {
        // Stepping up to the crate row arms the climb volume on top of it.
        const glm::vec3 at = world(details->climbAt);
        // The two volumes meet without overlapping. For {3.5, 12.5} and a cell of 2, this one
        // covers z 24.5 to 25.5 and heights 0 to 2, and the upper one z 25.5 to 26.5 and heights
        // 2.5 to 3.5.
        auto& zone = scene.CreateObject("EdgeClimbZone");
        zone.transform().SetPosition(at + glm::vec3(0, 1, 0));
        auto& box = zone.AddComponent<engine::BoxCollider>();
        box.size = {cell, 2, cell * 0.5f};
        box.isTrigger = true;
        auto& climb = scene.CreateObject("EdgeClimbTrigger");
        climb.transform().SetPosition(at + glm::vec3(0, 3, cell * 0.5f));
        auto& top = climb.AddComponent<engine::BoxCollider>();
        top.size = {cell, 1, cell * 0.5f};
        top.isTrigger = true;
        // Just the collider is switched off, not its object, since the collider is what the zone's
        // component is given to activate.
        top.SetEnabled(false);
        zone.AddComponent<EdgeClimbTriggerActivate>().triggerToActivate = &top;
    }
    return points;
}

}  // namespace scenes
