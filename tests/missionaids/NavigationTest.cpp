#include <cmath>
#include <limits>

#include "engine/core/Texture.h"
#include "game/mission/Navigation.h"
#include "tests/missionaids/AidsFixture.h"

using engine::GameObject;

namespace {

class NavigatorFixture : public AidsFixture {
protected:
    Navigation* nav = nullptr;
    GameObject* camera = nullptr;
    engine::TextureRef living = engine::Texture::Solid("living", 8, 8, 0xff0000ffu);
    engine::TextureRef dead = engine::Texture::Solid("dead", 6, 6, 0x808080ffu);
    engine::TextureRef frame = engine::Texture::Solid("frame", 64, 64, 0xffffff40u);
    engine::TextureRef compass = engine::Texture::Solid("compass", 33, 21, 0xffffffffu);

    void SetUp() override {
        Build([this](engine::Scene& s) {
            camera = &s.CreateObject("Main Camera");
            nav = &camera->AddComponent<Navigation>();
            nav->PositionAlignment = Alignment::RightBot;
            nav->Navtexture = {living, dead};
            nav->EnemyTag = {"Flesh", "Dead"};
            nav->NavBG = frame;
            nav->NavCompass = compass;
        });
    }
    GameObject& Enemy(glm::vec3 at, const char* tag = "Flesh") {
        auto& e = engine.activeScene().CreateObject("Enemy");
        e.SetTag(tag);
        e.transform().SetPosition(at);
        return e;
    }
    // Draws one frame with the map shown and returns the marker rectangles of a texture.
    std::vector<engine::GuiCommand> Drawn(const engine::TextureRef& texture) {
        camera->SendMessage("ShowNavigator", true);
        Frames(1);
        std::vector<engine::GuiCommand> out;
        for (auto& c : gui.commands())
            if (c.texture == texture) out.push_back(c);
        return out;
    }
    // The marker point: rectangles reach w / 2s left and up of it and 2w / s across, so the point
    // is a quarter of the way in.
    static glm::vec2 Point(const engine::GuiCommand& c) {
        return c.rect.min() + glm::vec2(c.rect.width, c.rect.height) * 0.25f;
    }
    static glm::vec2 OnScreen(const engine::GuiCommand& c) {
        const glm::vec3 p = c.matrix * glm::vec3(Point(c), 1.0f);
        return {p.x, p.y};
    }
};

}  // namespace

TEST_F(NavigatorFixture, AnchorsTheMapToTheChosenCorner) {
    struct Case {
        Alignment alignment;
        glm::vec2 offset, topLeft;
    };
    for (auto [alignment, offset, topLeft] : {
             Case{Alignment::None, {10, 20}, {10, 20}},
             Case{Alignment::LeftTop, {0, 0}, {0, 0}},
             Case{Alignment::RightTop, {0, 0}, {880, 0}},
             Case{Alignment::LeftBot, {0, 0}, {0, 320}},
             Case{Alignment::RightBot, {0, 0}, {880, 320}},
             Case{Alignment::RightBot, {-20, -30}, {860, 290}},
         }) {
        nav->PositionAlignment = alignment;
        nav->PositionOffset = offset;
        Frames(1);
        EXPECT_EQ(nav->inposition, topLeft) << static_cast<int>(alignment);
    }
    // An alignment outside the enumeration keeps the last corner.
    nav->PositionAlignment = static_cast<Alignment>(7);
    Frames(1);
    EXPECT_EQ(nav->inposition, glm::vec2(860, 290));
}

TEST_F(NavigatorFixture, ScaleAtOrBelowZeroBecomesOneNextFrame) {
    for (float bad : {0.0f, -2.5f, std::numeric_limits<float>::quiet_NaN()}) {
        nav->Scale = bad;
        Frames(1);
        EXPECT_EQ(nav->Scale, 1.0f) << bad;
    }
    nav->Scale = 0.5f;
    Frames(1);
    EXPECT_EQ(nav->Scale, 0.5f);
}

TEST_F(NavigatorFixture, PlacesMarkersAroundTheCameraWithZUpTheMap) {
    Enemy({0, 3, 50});  // ahead: above the centre; height plays no part
    Enemy({40, 0, 0});  // to the right
    auto markers = Drawn(living);
    ASSERT_EQ(markers.size(), 2u);
    // The map's centre is (1080, 520); markers are 2w x 2h around their point at Scale 1.
    EXPECT_FLOAT_EQ(markers[0].rect.x, 1080 - 4);
    EXPECT_FLOAT_EQ(markers[0].rect.y, 520 - 50 - 4);
    EXPECT_FLOAT_EQ(markers[0].rect.width, 16);
    EXPECT_FLOAT_EQ(Point(markers[1]).x, 1080 + 40);
    EXPECT_FLOAT_EQ(Point(markers[1]).y, 520);
    EXPECT_EQ(nav->markersDrawn(), 2);
}

TEST_F(NavigatorFixture, RangeIsInclusiveAndScaledWhileMarkerSizeDividesByAtLeastOne) {
    Enemy({0, 0, 100});      // exactly Distance * Scale
    Enemy({0, 0, 100.01f});  // just beyond
    EXPECT_EQ(Drawn(living).size(), 1u);

    nav->Scale = 0.5f;  // twice the zoom, half the range
    auto markers = Drawn(living);
    EXPECT_TRUE(markers.empty());
    engine.activeScene().objects().back()->transform().SetPosition({0, 0, 50});
    markers = Drawn(living);
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_FLOAT_EQ(markers[0].rect.width, 16);  // still 2w: divided by max(Scale, 1)
    EXPECT_FLOAT_EQ(Point(markers[0]).y, 520 - 100);

    nav->Scale = 4.0f;
    markers = Drawn(living);
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_FLOAT_EQ(markers[0].rect.width, 4);  // 2w / 4
    EXPECT_FLOAT_EQ(Point(markers[0]).y, 520 - 25);
}

TEST_F(NavigatorFixture, MarkerThatWouldLeaveTheCircleSitsOnTheRimInItsDirection) {
    Enemy({0, 0, 195});    // r + w/2 = 199 < 200: inside as it is
    Enemy({196, 0, 0});    // 200: on the rim
    Enemy({-90, 0, -90});  // r = 127: inside
    Enemy({80, 0, 80});    // r = 113: inside
    Enemy({0, 0, -199});   // rim, straight down
    nav->Distance = 300;
    auto markers = Drawn(living);
    ASSERT_EQ(markers.size(), 5u);
    EXPECT_FLOAT_EQ(Point(markers[0]).y, 520 - 195);
    EXPECT_FLOAT_EQ(Point(markers[1]).x, 1080 + 200);
    EXPECT_FLOAT_EQ(Point(markers[1]).y, 520);
    EXPECT_FLOAT_EQ(Point(markers[4]).y, 520 + 200);

    const glm::vec2 rim = nav->ConvertToPosition({300, 0, 300});
    EXPECT_NEAR(rim.x, 1080 + 200 / std::sqrt(2.0f), 1e-3);
    EXPECT_NEAR(rim.y, 520 - 200 / std::sqrt(2.0f), 1e-3);
}

TEST_F(NavigatorFixture, DrawsOnlyTheTagsItsListNames) {
    Enemy({10, 0, 0});
    Enemy({0, 0, 10}, "Dead");
    EXPECT_EQ(Drawn(living).size(), 1u);
    EXPECT_EQ(Drawn(dead).size(), 1u);

    nav->EnemyTag = {"Enemy", "Dead"};
    EXPECT_TRUE(Drawn(living).empty());
    EXPECT_EQ(Drawn(dead).size(), 1u);

    nav->EnemyTag = {"Flesh"};  // no entry 1: the dead are not drawn
    EXPECT_EQ(Drawn(living).size(), 1u);
    EXPECT_TRUE(Drawn(dead).empty());
    EXPECT_EQ(nav->markersDrawn(), 1);
}

TEST_F(NavigatorFixture, HiddenMapDrawsNothing) {
    Enemy({10, 0, 0});
    Drawn(living);
    camera->SendMessage("ShowNavigator", false);
    Frames(1);
    EXPECT_TRUE(gui.commands().empty());
    EXPECT_EQ(nav->markersDrawn(), 0);
}

TEST_F(NavigatorFixture, FixedMapTurnsTheArrowAndTurningMapKeepsItUpright) {
    Enemy({50, 0, 0});
    camera->transform().SetRotation(engine::EulerDegrees(0, 90, 0));  // facing +x

    auto marker = Drawn(living);
    ASSERT_EQ(marker.size(), 1u);
    EXPECT_NEAR(OnScreen(marker[0]).x, 1130, 1e-3);  // fixed map: the enemy stays to the right
    const auto& cmds = gui.commands();
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[1].texture, frame);  // the frame goes over the markers
    EXPECT_EQ(cmds[2].texture, compass);
    EXPECT_FLOAT_EQ(cmds[2].rect.x, 1080 - 16);  // integer halves of 33 x 21
    EXPECT_FLOAT_EQ(cmds[2].rect.y, 520 - 10);
    // The arrow's tip (top centre) turns to point right.
    const glm::vec3 tip = cmds[2].matrix * glm::vec3(1080, 400, 1);
    EXPECT_NEAR(tip.x, 1200, 1e-3);
    EXPECT_NEAR(tip.y, 520, 1e-3);

    nav->MapRotation = true;
    marker = Drawn(living);
    ASSERT_EQ(marker.size(), 1u);
    EXPECT_NEAR(OnScreen(marker[0]).x, 1080, 1e-3);  // straight ahead: up the turned map
    EXPECT_NEAR(OnScreen(marker[0]).y, 470, 1e-3);
    const glm::vec3 upright = gui.commands()[2].matrix * glm::vec3(1080, 400, 1);  // the arrow stays upright
    EXPECT_NEAR(upright.x, 1080, 1e-3);
    EXPECT_NEAR(upright.y, 400, 1e-3);
}
