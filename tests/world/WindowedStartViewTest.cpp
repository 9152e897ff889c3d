// The start view of level 1 of every map in a real window under Xvfb, read pixel by pixel: a textured,
// lit world under a sky that is more than one colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "kits/shooter/KitMap.h"
#include "kits/shooter/KitPlayer.h"
#include "kits/world/Solid.h"
#include "tests/support/WindowedProgram.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Png;

class WindowedStartView : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() { dir_ = testsupport::PlayInWindows("start-views", HUNTDOWN_EXE, runs_); }
    static void TearDownTestSuite() {
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    void SetUp() override {
        if (dir_.empty()) GTEST_SKIP() << "no X server can be started here (xvfb-run failed)";
        ASSERT_EQ(runs_[0].exitCode, 0) << "the maps failed in the window";
    }
    static Png Shot(const std::string& name) { return testsupport::ReadShot(dir_, name); }
    static inline fs::path dir_;
    static inline std::vector<testsupport::WindowedRun> runs_ = {{START_VIEWS, 1}};
};

int Luma(const unsigned char* p) {
    return (p[0] * 3 + p[1] * 6 + p[2]) / 10;
}

int Median(std::vector<int> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// The middle of the view, between the HUD's panels and the weapon.
constexpr int kX = 300, kY = 260, kW = 420, kH = 200;

// The player's eye at level 1: on the map's first start point, facing its way, at the kit's standing
// eye height, looking level through its field of view, into the 1280 x 720 window.
struct StartCamera {
    glm::vec3 eye, forward, right, up{0.0f, 1.0f, 0.0f};
    float fieldOfView;
    explicit StartCamera(const kit::KitMap::Start& start) {
        const kit::KitPlayer player;
        const float yaw = glm::radians(start.yaw);
        eye = start.position + glm::vec3(0.0f, player.standingHeight - player.eyeBelowTop, 0.0f);
        fieldOfView = player.fieldOfView;
        forward = {std::sin(yaw), 0.0f, std::cos(yaw)};
        right = {std::cos(yaw), 0.0f, -std::sin(yaw)};
    }
    glm::vec3 RayThrough(int x, int y) const {
        const float tanHalf = std::tan(glm::radians(fieldOfView) / 2.0f), aspect = 1280.0f / 720.0f;
        const float ndcX = (static_cast<float>(x) + 0.5f) / 1280.0f * 2.0f - 1.0f;
        const float ndcY = 1.0f - (static_cast<float>(y) + 0.5f) / 720.0f * 2.0f;
        return glm::normalize(forward + right * (ndcX * tanHalf * aspect) + up * (ndcY * tanHalf));
    }
};

// Where a ray from the eye first meets the map's matter, when that is a wall-like face of a piece of
// architecture within `reach`: upright, and away from the face's edges, where trims and corners change
// the light. The point, the face's outward normal and the piece.
struct FaceHit {
    glm::vec3 point, normal;
    int owner;
};
std::optional<FaceHit> WallFaceHit(const std::vector<world::Solid>& solids, size_t pieces, glm::vec3 eye,
                                   glm::vec3 ray, float reach) {
    const world::Solid* nearest = nullptr;
    float distance = reach;
    if (ray.y < 0.0f) distance = std::min(distance, -eye.y / ray.y);  // the ground
    for (const world::Solid& solid : solids)
        if (auto t = solid.Hit(eye, ray, distance)) distance = *t, nearest = &solid;
    if (!nearest || nearest->shape != world::Solid::Shape::Box || nearest->owner < 0 ||
        static_cast<size_t>(nearest->owner) >= pieces)
        return std::nullopt;
    const glm::vec3 point = eye + ray * distance;
    const glm::vec3 across = nearest->ToLocal(point) / (nearest->size * 0.5f);
    int axis = 0;
    for (int i = 1; i < 3; ++i)
        if (std::abs(across[i]) > std::abs(across[axis])) axis = i;
    for (int i = 0; i < 3; ++i)
        if (i != axis && std::abs(across[i]) > 0.85f) return std::nullopt;
    if (axis == 1) return std::nullopt;  // a top or a bottom
    glm::vec3 local(0.0f);
    local[axis] = across[axis] > 0.0f ? 1.0f : -1.0f;
    return FaceHit{point, nearest->ToWorld(local), nearest->owner};
}

// The brightness of the wall pixels in view, per material: on faces turned to the sun with nothing
// between them and it, and on faces turned away from it.
struct LightAndShade {
    std::vector<int> sunlit, shaded;
    size_t shown() const { return std::min(sunlit.size(), shaded.size()); }
};
std::map<std::string, LightAndShade> WallsInView(const Png& png, const kit::KitMap& map) {
    std::vector<world::Solid> matter = map.Solids();
    for (const world::Solid& shade : map.Shades()) matter.push_back(shade);
    const world::SolidField field(matter, {0.0f, 0.0f, map.width(), map.depth()});
    const std::vector<world::Piece> pieces = map.Pieces();
    const StartCamera camera(map.starts.front());
    const glm::vec3 sun = glm::normalize(map.sun.toward);
    // Clear of the HUD's panels along the top, the mini-map at the left, the weapon at the bottom right
    // and the read-outs along the bottom; every fourth pixel each way.
    const auto underHud = [](int x, int y) { return (x < 200 && y < 440) || (x > 740 && y > 400); };
    std::map<std::string, LightAndShade> walls;
    for (int y = 250; y < 650; y += 4)
        for (int x = 0; x < 1280; x += 4) {
            if (underHud(x, y)) continue;
            const auto hit =
                WallFaceHit(matter, pieces.size(), camera.eye, camera.RayThrough(x, y), map.fogStart);
            if (!hit) continue;
            const std::string material = std::visit([](const auto& piece) { return piece.look.material; },
                                                    pieces[static_cast<size_t>(hit->owner)]);
            const float toSun = glm::dot(hit->normal, sun);
            if (toSun > 0.25f && !field.Blocked(hit->point + hit->normal * 0.05f, sun, 500.0f))
                walls[material].sunlit.push_back(Luma(png.at(x, y)));
            else if (toSun < -0.1f)
                walls[material].shaded.push_back(Luma(png.at(x, y)));
        }
    return walls;
}

TEST_P(WindowedStartView, IsTexturedLitAndUnderAGradedSky) {
    const Png png = Shot(GetParam());
    ASSERT_FALSE(png.rgba.empty());
    // Texture grain: neighbouring pixels that differ by a little, not by a polygon's edge. A world of
    // flat colours scores under 0.01.
    int grainy = 0;
    for (int y = kY; y < kY + kH; ++y)
        for (int x = kX; x < kX + kW; ++x) {
            const int d = std::abs(Luma(png.at(x, y)) - Luma(png.at(x + 1, y)));
            if (d >= 2 && d <= 40) ++grainy;
        }
    EXPECT_GT(static_cast<double>(grainy) / (kW * kH), 0.08) << "the middle of the view is textured";
    // Light and shade: of the wall material that shows most of both in the start view (found from the
    // map, its sun and the start camera), the sides turned away from the sun are darker than the sunlit.
    const kit::KitMap map = kit::LoadMap(fs::path(HUNTDOWN_MAP_DIR) / (std::string(GetParam()) + ".map"));
    const auto walls = WallsInView(png, map);
    const auto most = std::max_element(walls.begin(), walls.end(), [](const auto& a, const auto& b) {
        return a.second.shown() < b.second.shown();
    });
    ASSERT_TRUE(most != walls.end() && most->second.shown() >= 30)
        << "no wall material shows a sunlit and a shaded side in the start view";
    const int sunlit = Median(most->second.sunlit), shaded = Median(most->second.shaded);
    // The shade has only the sky's and the ground's light: the sunlit sides are 1.7 to 2.5 times as bright
    // on these maps, where light without a sun would make the two alike.
    EXPECT_GT(sunlit, 1.4 * shaded) << most->first << ": the median brightness of its sunlit sides ("
                                    << most->second.sunlit.size() << " pixels), then of its shaded sides ("
                                    << most->second.shaded.size() << " pixels)";
    // The sky right of the radar: a gradient (and clouds, on most maps), not one colour.
    std::set<std::tuple<int, int, int>> sky;
    for (int y = 90; y < 180; ++y)
        for (int x = 940; x < 1140; ++x) {
            const unsigned char* p = png.at(x, y);
            sky.insert({p[0], p[1], p[2]});
        }
    EXPECT_GT(sky.size(), 12u) << "the sky is graded";
}

INSTANTIATE_TEST_SUITE_P(EveryMap, WindowedStartView,
                         ::testing::Values("industrial", "dust", "city", "desert", "snow", "aztec"));

}  // namespace
