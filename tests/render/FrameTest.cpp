#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

namespace {

using namespace engine;

constexpr int kMarkerLayer = 9;

struct FrameFixture : ::testing::Test {
    Engine engine;
    MeshRef box = MakeMesh(Mesh::Box());

    Camera& AddCamera(const std::string& name, float depth, unsigned mask) {
        auto& camera = engine.activeScene().CreateObject(name).AddComponent<Camera>();
        camera.depth = depth;
        camera.cullingMask = mask;
        return camera;
    }
    MeshRenderer& AddRenderer(const std::string& name, glm::vec3 position, bool transparent = false) {
        GameObject& o = engine.activeScene().CreateObject(name);
        o.transform().localPosition = position;
        auto& r = o.AddComponent<MeshRenderer>();
        r.mesh = box;
        r.sharedMaterial = MakeMaterial({1, 1, 1, 1});
        r.sharedMaterial->transparent = transparent;
        return r;
    }
    Frame Build() {
        Frame frame;
        frame.size = {1280, 720};
        AddWorldPasses(engine, frame);
        return frame;
    }
    static std::vector<glm::vec3> Positions(const std::vector<DrawItem>& items) {
        std::vector<glm::vec3> out;
        for (const DrawItem& item : items) out.emplace_back(item.model[3]);
        return out;
    }
};

TEST_F(FrameFixture, ClearsThenDrawsEveryEnabledCameraByDepthInItsViewportWithItsLayers) {
    engine.activeScene().CreateObject("Look").AddComponent<RenderSettings>().skyColor = {0.1f, 0.2f, 0.3f};
    Camera& radar = AddCamera("Radar", 1.0f, layers::Mask(kMarkerLayer));
    radar.rect = {0.75f, 0.6f, 0.22f, 0.35f};
    radar.clearFlags = Camera::Clear::SolidColor;
    radar.backgroundColor = {0, 0, 0, 1};
    AddCamera("Main", 0.0f, ~layers::Mask(kMarkerLayer));
    AddCamera("Off", -1.0f, ~0u).SetEnabled(false);
    AddCamera("Empty", 2.0f, ~0u).rect = {0, 0, 0, 0.5f};
    AddRenderer("Box", {0, 0, 5});
    AddRenderer("Marker", {1, 0, 5}).gameObject().SetLayer(kMarkerLayer);
    AddRenderer("Hidden", {2, 0, 5}).SetEnabled(false);
    AddRenderer("NoMesh", {3, 0, 5}).mesh = nullptr;
    AddRenderer("NoTriangles", {4, 0, 5}).mesh = MakeMesh(Mesh{});

    const Frame frame = Build();
    EXPECT_EQ(frame.cameras, 3) << "an enabled camera with an empty viewport counts but draws nothing";
    ASSERT_EQ(frame.passes.size(), 3u);
    EXPECT_EQ(std::get<ClearPass>(frame.passes[0]).color, glm::vec4(0.1f, 0.2f, 0.3f, 1));
    const auto& main = std::get<CameraPass>(frame.passes[1]);
    EXPECT_EQ(main.clearColor, glm::vec4(0.1f, 0.2f, 0.3f, 1)) << "a sky camera clears to the sky";
    EXPECT_EQ(main.viewport.width, 1280);
    EXPECT_EQ(Positions(main.opaque), (std::vector<glm::vec3>{{0, 0, 5}}));
    const auto& corner = std::get<CameraPass>(frame.passes[2]);
    EXPECT_EQ(corner.clearColor, glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(corner.viewport, (Viewport{960, 432, 282, 252})) << "0.75, 0.6, 0.22, 0.35 of 1280 x 720";
    EXPECT_EQ(Positions(corner.opaque), (std::vector<glm::vec3>{{1, 0, 5}}));

    for (Camera* camera : engine.activeScene().FindObjectsOfType<Camera>()) camera->SetEnabled(false);
    const Frame dark = Build();
    ASSERT_EQ(dark.passes.size(), 1u);
    EXPECT_EQ(std::get<ClearPass>(dark.passes[0]).color, glm::vec4(0, 0, 0, 1)) << "no camera: black";
}

TEST_F(FrameFixture, TransparentItemsFollowTheOpaqueOnesFarthestFirst) {
    AddCamera("Main", 0.0f, ~0u);
    for (glm::vec3 p : {glm::vec3(0, 0, 5), {0, 0, 20}, {3, 0, 4}, {0, 0, 10}, {-3, 0, 4}})
        AddRenderer("Glass", p, true);
    AddRenderer("Far wall", {0, 0, 30});
    AddRenderer("Near wall", {0, 0, 1});

    const Frame frame = Build();
    const auto& pass = std::get<CameraPass>(frame.passes.at(1));
    EXPECT_EQ(Positions(pass.opaque), (std::vector<glm::vec3>{{0, 0, 30}, {0, 0, 1}}))
        << "opaque: scene order";
    EXPECT_EQ(Positions(pass.transparent),
              (std::vector<glm::vec3>{{0, 0, 20}, {0, 0, 10}, {0, 0, 5}, {3, 0, 4}, {-3, 0, 4}}))
        << "equal distances keep scene order";
}

// Records what the renderer hands its driver.
class RecordingDriver final : public RenderDriver {
public:
    explicit RecordingDriver(std::vector<Frame>& frames) : frames_(frames) {}
    void Draw(const Frame& frame) override { frames_.push_back(frame); }
    void Finish() override {}
    std::vector<std::uint8_t> ReadPixels(glm::ivec2) const override { return {}; }

private:
    std::vector<Frame>& frames_;
};

TEST_F(FrameFixture, TheCanvasDrawsTheUiPassesThenTheOverlaysByOrderAndTheStatsCountEveryDraw) {
    AddCamera("Main", 0.0f, ~0u);
    AddRenderer("Box", {0, 0, 5});
    AddRenderer("Glass", {0, 0, 6}, true);
    std::vector<Frame> frames;
    Renderer renderer(engine.log, std::make_unique<RecordingDriver>(frames));
    auto rect = [](float red) {
        return [red](Engine&, UiBatch& batch) { batch.Rect({0, 0, 10, 10}, {red, 1, 1, 1}); };
    };
    renderer.AddOverlay(rect(0.6f), Renderer::kTopOverlay);
    renderer.AddOverlay(rect(0.4f));
    renderer.AddUiPass(rect(0.1f));
    renderer.AddOverlay(rect(0.5f));
    renderer.AddOverlay(rect(0.3f), -1);
    renderer.AddUiPass(rect(0.2f));

    renderer.DrawFrame(engine);
    ASSERT_EQ(frames.size(), 1u);
    const auto& canvas = std::get<CanvasPass>(frames[0].passes.back());
    std::vector<float> reds;
    for (size_t i = 0; i < canvas.vertices.size(); i += 6) reds.push_back(canvas.vertices[i].color.r);
    EXPECT_EQ(reds, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}));
    EXPECT_EQ(renderer.stats().cameras, 1);
    EXPECT_EQ(renderer.stats().drawCalls, 3) << "two boxes and one run of untextured quads";
    EXPECT_EQ(renderer.stats().triangles, 2 * Mesh::Box().triangleCount() + 12);
}

// Drawing only changes must notice every change that shows: anything moved, any material value, a
// texture's new pixels, a widget, the window's size; and draw again when asked whatever the frame holds.
TEST_F(FrameFixture, WhileOnlyChangesAreDrawnEveryChangeThatShowsIsDrawnAndNothingElse) {
    Camera& camera = AddCamera("Main", 0.0f, ~0u);
    MeshRenderer& crate = AddRenderer("Crate", {0, 0, 5});
    auto texture = Texture::Solid("skin", 2, 2, 0xff0000ffu);
    crate.sharedMaterial->SetMainTexture(texture);
    auto sparks = std::make_shared<Mesh>(Mesh::Box());  // rewritten in place, as particles are
    crate.mesh = sparks;
    glm::vec4 widget{1, 1, 1, 1};
    std::vector<Frame> frames;
    Renderer renderer(engine.log, std::make_unique<RecordingDriver>(frames));
    renderer.AddUiPass([&widget](Engine&, UiBatch& batch) { batch.Rect({0, 0, 10, 10}, widget); });
    renderer.DrawOnlyChanges(true);
    auto drawn = [&] {
        const size_t before = frames.size();
        renderer.DrawFrame(engine);
        EXPECT_EQ(renderer.drewLastFrame(), frames.size() > before);
        return frames.size() > before;
    };
    EXPECT_TRUE(drawn()) << "the first frame";
    EXPECT_FALSE(drawn()) << "nothing changed";

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"an object moved", [&] { crate.transform().localPosition.x += 0.01f; }},
        {"a material's colour", [&] { crate.sharedMaterial->color.g = 0.5f; }},
        {"a material's glow", [&] { crate.sharedMaterial->emission.r = 0.5f; }},
        {"a mesh's vertices", [&] { ++sparks->revision; }},
        {"a texture's pixels", [&] { ++texture->revision; }},
        {"another texture",
         [&] { crate.sharedMaterial->SetMainTexture(Texture::Solid("other", 2, 2, 0xffu)); }},
        {"the camera turned", [&] { camera.transform().localRotation = EulerDegrees(0, 1, 0); }},
        {"a widget's colour", [&] { widget.a = 0.5f; }},
        {"the window's size", [&] { renderer.SetDrawableSize(800, 600); }},
        {"a repaint was asked for", [&] { renderer.RequestRepaint(); }},
    };
    for (const Change& change : changes) {
        change.make();
        EXPECT_TRUE(drawn()) << change.what;
        EXPECT_FALSE(drawn()) << change.what << ", once";
    }

    renderer.DrawOnlyChanges(false);
    EXPECT_TRUE(drawn());
    EXPECT_TRUE(drawn()) << "every frame, when not drawing only changes";
}

}  // namespace
