/*
 * Checks how the radar sorts enemies by distance and shows the result through marker layers. Make
 * builds a scene with tagged enemies around a radar centre, and the radar's first frame gives each
 * enemy a near marker and a rim marker. Later frames choose which of the two is on the visible
 * layer, so tests move the centre or retag enemies, run frames and read the layers back. The
 * marker lists follow the order of the positions passed to Make, which lets one index name an
 * enemy and both its markers.
 */
#include "game/mission/MissionLayers.h"
#include "game/mission/Radar.h"
#include "tests/missionaids/AidsFixture.h"

using engine::GameObject;
namespace layers = mission::layers;

namespace {

class RadarFixture : public AidsFixture {
protected:
    Radar* radar = nullptr;
    GameObject* centre = nullptr;
    std::vector<GameObject*> enemies;

    // Meant to be called once per test, because the enemies list is only appended to. The builder
    // copies its arguments, since the engine keeps it after this call returns.
    void Make(std::vector<glm::vec3> at, float switchDistance) {
        Build([=, this](engine::Scene& s) {
            for (auto p : at) {
                auto& e = s.CreateObject("Enemy");
                e.SetTag("Enemy");
                e.transform().SetPosition(p);
                enemies.push_back(&e);
            }
            centre = &s.CreateObject("Radar");
            auto& helper = s.CreateObject("RadarHelper", centre);
            radar = &centre->AddComponent<Radar>();
            radar->radarTemplate = {"RadarMarker", [](GameObject& m) { m.SetTag("RadarMarker"); }};
            radar->switchDistance = switchDistance;
            radar->helptransform = &helper;
        });
    }
    // The marker lists are empty until a frame has run, and at() throws if a test asks too early.
    GameObject& NearMarker(size_t i) { return *radar->radarobjects.at(i); }
    GameObject& RimMarker(size_t i) { return *radar->borderobjects.at(i); }
};

}  // namespace

TEST_F(RadarFixture, HangsTwoMarkersOnEveryEnemyOnTheNextFrame) {
    Make({{5, 0, 0}, {0, 0, 30}}, 20);
    EXPECT_TRUE(radar->radarobjects.empty());
    Frames(1);
    ASSERT_EQ(radar->radarobjects.size(), 2u);
    ASSERT_EQ(radar->borderobjects.size(), 2u);
    EXPECT_TRUE(radar->startradar);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(NearMarker(i).name(), "RadarMarker");
        EXPECT_EQ(NearMarker(i).parent(), enemies[i]);
        EXPECT_EQ(RimMarker(i).parent(), enemies[i]);
        EXPECT_EQ(RimMarker(i).name(), "RadarMarker(Clone)");
    }
    // Enemies that appear later are not tracked.
    auto& late = engine.activeScene().CreateObject("Late");
    late.SetTag("Enemy");
    Frames(3);
    EXPECT_EQ(radar->trackedobjects.size(), 2u);
}

TEST_F(RadarFixture, NearEnemiesShowWhereTheyAreFarOnesOnTheRim) {
    Make({{5, 0, 0}, {0, 0, 30}, {-40, 0, 0}}, 20);
    // One frame is enough to create the markers; their layers are read after a second.
    Frames(2);
    EXPECT_EQ(NearMarker(0).layer(), layers::Radar);
    EXPECT_EQ(RimMarker(0).layer(), layers::Invisible);
    for (size_t far : {1u, 2u}) {
        EXPECT_EQ(NearMarker(far).layer(), layers::Invisible);
        EXPECT_EQ(RimMarker(far).layer(), layers::Radar);
    }
    // A rim marker lies on the line from the centre to its enemy, at switchDistance: the enemy at
    // z 30 gets z 20, and the one at x -40 gets x -20.
    const glm::vec3 rim1 = RimMarker(1).transform().position(), rim2 = RimMarker(2).transform().position();
    EXPECT_NEAR(rim1.z, 20, 1e-4);
    EXPECT_NEAR(rim1.x, 0, 1e-4);
    EXPECT_NEAR(rim2.x, -20, 1e-4);
    EXPECT_EQ(radar->nearShown(), 1);
    EXPECT_EQ(radar->farShown(), 2);

    // The player walks up to the far enemy: its markers swap layers.
    centre->transform().SetPosition({0, 0, 25});
    // From z 25 the second enemy is 5 away, while the first is now about 25.5 away and drops out
    // of the radius of 20.
    Frames(1);
    EXPECT_EQ(NearMarker(1).layer(), layers::Radar);
    EXPECT_EQ(RimMarker(1).layer(), layers::Invisible);
    EXPECT_EQ(NearMarker(0).layer(), layers::Invisible);
}

TEST_F(RadarFixture, OnlyNearDeadEnemiesMoveToTheDeadLayer) {
    Make({{5, 0, 0}, {0, 0, 30}}, 20);
    Frames(2);
    enemies[0]->SetTag("Dead");
    enemies[1]->SetTag("Dead");
    Frames(1);
    // Both markers leave the Radar layer here, so a nearby dead enemy vanishes from both counts.
    EXPECT_EQ(NearMarker(0).layer(), layers::Dead);
    EXPECT_EQ(RimMarker(0).layer(), layers::Dead);
    EXPECT_EQ(RimMarker(1).layer(), layers::Radar);  // far and dead: still on the rim
    EXPECT_EQ(radar->nearShown(), 0);
    EXPECT_EQ(radar->farShown(), 1);
}

TEST_F(RadarFixture, ZeroRadiusCountsEveryEnemyAwayFromTheCentreAsFar) {
    Make({{0, 0, 0}, {0.5f, 0, 0}}, 0);
    Frames(2);
    // A distance equal to the radius counts as near: 0 is not beyond 0, but 0.5 is.
    EXPECT_EQ(NearMarker(0).layer(), layers::Radar);  // exactly at the centre
    EXPECT_EQ(RimMarker(1).layer(), layers::Radar);
    EXPECT_EQ(NearMarker(1).layer(), layers::Invisible);
}

TEST_F(RadarFixture, PauseFreezesMarkersForTwoSecondsAndDestroyedOnesAreSkipped) {
    Make({{5, 0, 0}, {0, 0, 30}}, 20);
    Frames(2);
    // The pause starts before the centre moves, so the old layers must survive although the first
    // enemy is already out of range.
    radar->enemyRadar();
    centre->transform().SetPosition({0, 0, 25});
    Seconds(1.9);
    EXPECT_EQ(NearMarker(0).layer(), layers::Radar);  // frozen
    // The two waits are 114 and 12 frames, 2.1 s together, just past the pause of two seconds.
    Seconds(0.2);
    EXPECT_EQ(NearMarker(0).layer(), layers::Invisible);

    radar->DestroyPreviousRadarMarkers();
    Frames(2);
    // Both copies carry the template's tag; the lists keep their dead handles and skip them.
    EXPECT_FALSE(radar->radarobjects[0]);
    EXPECT_FALSE(radar->borderobjects[1]);
    EXPECT_EQ(radar->nearShown() + radar->farShown(), 0);
    // The enemy itself stays alive; only the two markers hung on it are gone.
    EXPECT_EQ(enemies[0]->children().size(), 0u);
}
