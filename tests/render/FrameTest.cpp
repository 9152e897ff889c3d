/*
 * Builds small scenes and checks the list of passes the renderer would draw from them, without a
 * graphics device. The earlier tests call AddWorldPasses directly and read the order, viewport,
 * layers, culling and sorting of the camera passes. The later ones run a whole Renderer over a
 * driver that only records frames, which adds the canvas pass, the statistics, the console values
 * and the skipping of unchanged frames. Scene objects go straight into the engine's active scene,
 * so no scene has to be loaded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/console/Console.h"
#include "engine/core/DisplaySettings.h"
#include "engine/core/Engine.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PointLight.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureLoader.h"

namespace {

using namespace engine;

// Layers are numbers here, and layers::Mask turns one into the bit that a camera's culling mask
// holds. The tests use these two to keep things apart from the default layer.
constexpr int kMarkerLayer = 9;
constexpr int kViewModelLayer = 13;

// Gives each test an engine of its own and a box mesh that its props share. The helpers return
// references to components owned by the active scene, which a test then adjusts before calling
// Build.
struct FrameFixture : ::testing::Test {
    Engine engine;
    MeshRef box = MakeMesh(Mesh::Box());

    // The camera stays at the origin looking along +z, so props at positive z are ahead of it.
    // Unless a test changes its clear flags, it clears to the sky.
    Camera& AddCamera(const std::string& name, float depth, unsigned mask) {
        auto& camera = engine.activeScene().CreateObject(name).AddComponent<Camera>();
        camera.depth = depth;
        camera.cullingMask = mask;
        return camera;
    }
    // The mesh is shared but the material is new for each prop. Props made this way are therefore
    // not gathered into an instanced item and stay in the opaque or transparent list, unless a
    // test gives them a common material.
    MeshRenderer& AddRenderer(const std::string& name, glm::vec3 position, bool transparent = false) {
        GameObject& o = engine.activeScene().CreateObject(name);
        o.transform().localPosition = position;
        auto& r = o.AddComponent<MeshRenderer>();
        r.mesh = box;
        r.sharedMaterial = MakeMaterial({1, 1, 1, 1});
        r.sharedMaterial->transparent = transparent;
        return r;
    }
    // The fixed size of 1280 x 720 is what the expected viewports and aspect ratios are worked out
    // from. Only the world's passes are added, so there is no canvas pass at the end.
    Frame Build() {
        Frame frame;
        frame.size = {1280, 720};
        AddWorldPasses(engine, frame);
        return frame;
    }
    // The fourth column of a model matrix is the object's position. Draw items are told apart by
    // it, so props in one test need different positions.
    static std::vector<glm::vec3> Positions(const std::vector<DrawItem>& items) {
        std::vector<glm::vec3> out;
        for (const DrawItem& item : items) out.emplace_back(item.model[3]);
        return out;
    }
};

TEST_F(FrameFixture, ClearsThenDrawsEveryEnabledCameraByDepthInItsViewportWithItsLayers) {
    engine.activeScene().CreateObject("Look").AddComponent<RenderSettings>().skyColor = {0.1f, 0.2f, 0.3f};
    // The radar is created before the main camera but has the greater depth, so the expected order
    // can only come from sorting.
    Camera& radar = AddCamera("Radar", 1.0f, layers::Mask(kMarkerLayer));
    radar.rect = {0.75f, 0.6f, 0.22f, 0.35f};
    radar.clearFlags = Camera::Clear::SolidColor;
    radar.backgroundColor = {0, 0, 0, 1};
    AddCamera("Main", 0.0f, ~layers::Mask(kMarkerLayer));
    // Sees every layer and has the lowest depth, so it would come first and be noticed if disabled
    // cameras were not left out.
    AddCamera("Off", -1.0f, ~0u).SetEnabled(false);
    AddCamera("Empty", 2.0f, ~0u).rect = {0, 0, 0, 0.5f};
    AddRenderer("Box", {0, 0, 5});
    AddRenderer("Marker", {1, 0, 5}).gameObject().SetLayer(kMarkerLayer);
    // These three must leave no item behind: a disabled renderer, one without a mesh and one whose
    // mesh has no triangles.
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
    // 0.75 * 1280 = 960 and 0.6 * 720 = 432 give the corner; 0.22 * 1280 = 281.6 becomes 282 and
    // 0.35 * 720 = 252 give the size.
    EXPECT_EQ(corner.viewport, (Viewport{960, 432, 282, 252})) << "0.75, 0.6, 0.22, 0.35 of 1280 x 720";
    EXPECT_EQ(Positions(corner.opaque), (std::vector<glm::vec3>{{1, 0, 5}}));

    // The sky colour is still set in the scene, but without an enabled camera the clear must be
    // black and not that colour.
    for (Camera* camera : engine.activeScene().FindObjectsOfType<Camera>()) camera->SetEnabled(false);
    const Frame dark = Build();
    ASSERT_EQ(dark.passes.size(), 1u);
    EXPECT_EQ(std::get<ClearPass>(dark.passes[0]).color, glm::vec4(0, 0, 0, 1)) << "no camera: black";
}

TEST_F(FrameFixture, OpaqueItemsGoByTextureAndMaterialAndTheSameMeshAndMaterialAreInstanced) {
    // From here the props are between 10 and 10.44 away, close enough that distance does not
    // decide their order and texture, material and mesh do.
    AddCamera("Main", 0.0f, ~0u).transform().localPosition = {4, 0, -5};  // every prop in view
    const MaterialRef crate =
        MakeMaterial({1, 1, 1, 1}, CheckerTexture("crate", 8, 2, {1, 1, 1, 1}, {0, 0, 0, 1}));
    const MaterialRef stone = MakeMaterial({1, 1, 1, 1});
    const MeshRef barrel = MakeMesh(Mesh::Cylinder());
    auto add = [&](float x, const MeshRef& mesh, const MaterialRef& material) {
        MeshRenderer& r = AddRenderer("Prop", {x, 0, 5});
        r.mesh = mesh;
        r.sharedMaterial = material;
        // Derived from the position, so that an instance carrying another prop's light would be
        // caught.
        r.probeLight = {x / 10, 1};
    };
    add(1, box, crate);
    add(2, barrel, stone);
    add(3, box, crate);
    add(4, box, stone);
    add(5, barrel, stone);
    add(6, box, crate);
    add(7, box, crate);

    const Frame frame = Build();
    const auto& pass = std::get<CameraPass>(frame.passes.at(1));
    // Four boxes share the crate material, while the barrels make only a pair and the stone box is
    // alone, so only the crates are gathered into one item.
    ASSERT_EQ(pass.instanced.size(), 1u) << "kMinInstances or more of one mesh and material";
    const InstancedItem& crates = pass.instanced[0];
    EXPECT_EQ(crates.mesh, box);
    EXPECT_EQ(crates.material, crate.get());
    std::vector<float> xs;
    for (const auto& instance : crates.instances) {
        xs.push_back(instance.model[3].x);
        EXPECT_EQ(instance.probeLight.x, instance.model[3].x / 10) << "each keeps its probe light";
    }
    EXPECT_EQ(xs, (std::vector<float>{1, 3, 6, 7})) << "in scene order";
    // The three left share the stone material, so the mesh decides. The box mesh first shows at x
    // = 1, ahead of the barrel's at x = 2, which puts the stone box at 4 before the barrels at 2
    // and 5.
    EXPECT_EQ(Positions(pass.opaque), (std::vector<glm::vec3>{{4, 0, 5}, {2, 0, 5}, {5, 0, 5}}))
        << "the rest by texture, material, then mesh, each where it first shows";
    EXPECT_EQ(CountStats(frame).drawCalls, 1 + 3 + 1) << "the crates, the rest, the sky";
    // Four instanced crates, two barrels and the stone box, plus the single triangle that draws
    // the sky.
    EXPECT_EQ(CountStats(frame).triangles,
              4 * box->triangleCount() + 2 * barrel->triangleCount() + box->triangleCount() + 1);
}

TEST_F(FrameFixture, ViewModelLayersFollowTheWorldInAPassOfTheirOwnThatClearsOnlyTheDepth) {
    Camera& main = AddCamera("Main", 0.0f, ~layers::Mask(kMarkerLayer));
    // The main camera's culling mask includes this layer as well. The overlay mask moves the layer
    // out of the world pass into a second one, so the gun must not appear twice.
    main.overlayMask = layers::Mask(kViewModelLayer);
    main.overlayFieldOfView = 40.0f;
    Camera& radar = AddCamera("Radar", 1.0f, layers::Mask(kMarkerLayer));
    radar.overlayMask = layers::Mask(kViewModelLayer);  // but it does not see that layer
    AddRenderer("Wall", {0, 0, 1});
    AddRenderer("Gun", {0.2f, -0.2f, 0.5f}).gameObject().SetLayer(kViewModelLayer);
    AddRenderer("Flash", {0.2f, -0.2f, 0.9f}, true).gameObject().SetLayer(kViewModelLayer);
    AddRenderer("Marker", {0, 0, 3}).gameObject().SetLayer(kMarkerLayer);

    const Frame frame = Build();
    ASSERT_EQ(frame.passes.size(), 4u) << "clear, the world, its view model, the radar";
    const auto& world = std::get<CameraPass>(frame.passes[1]);
    EXPECT_EQ(Positions(world.opaque), (std::vector<glm::vec3>{{0, 0, 1}}));
    EXPECT_TRUE(world.transparent.empty());
    const auto& front = std::get<CameraPass>(frame.passes[2]);
    // The world's colours must stay underneath, so neither a clear colour nor the sky may cover
    // them. The depth is cleared so that a wall close to the camera cannot hide parts of the gun.
    EXPECT_FALSE(front.clearColor.has_value());
    EXPECT_TRUE(front.clearDepth);
    EXPECT_FALSE(front.sky);
    EXPECT_EQ(front.viewport, world.viewport);
    EXPECT_EQ(front.view, world.view);
    EXPECT_EQ(front.projection, main.OverlayProjectionMatrix(1280.0f / 720.0f)) << "its own field of view";
    EXPECT_NE(front.projection, world.projection);
    EXPECT_EQ(Positions(front.opaque), (std::vector<glm::vec3>{{0.2f, -0.2f, 0.5f}}));
    EXPECT_EQ(Positions(front.transparent), (std::vector<glm::vec3>{{0.2f, -0.2f, 0.9f}}));
    EXPECT_EQ(Positions(std::get<CameraPass>(frame.passes[3]).opaque), (std::vector<glm::vec3>{{0, 0, 3}}))
        << "a camera without the layer in its culling mask draws no view model";
}

TEST_F(FrameFixture, CamerasWithATargetTextureDrawFirstIntoItAndPassesLightWithTheNearestPointLights) {
    AddCamera("Main", 0.0f, ~0u);
    Camera& card = AddCamera("Card", 5.0f, layers::Mask(kMarkerLayer));
    // The card camera has the greater depth, yet its pass must come first, so that the texture is
    // finished before the main camera could show it. Its rect covers the left half of 200 x 100, a
    // viewport of 100 x 100.
    card.targetTexture = RenderTexture("card", 200, 100);
    card.rect = {0, 0, 0.5f, 1};
    // Added out of order so that only sorting gives the expected list. The lamp at 2 is disabled
    // and the one at 9 is fifth nearest, beyond the four that a pass takes.
    for (float x : {9.0f, 1.0f, 7.0f, 3.0f, 5.0f, 2.0f}) {
        GameObject& o = engine.activeScene().CreateObject("Lamp");
        o.transform().localPosition = {x, 0, 0};
        o.AddComponent<PointLight>().SetEnabled(x != 2.0f);
    }
    // Stands at the origin, right at the camera, and would take the first of the four places if a
    // light of zero intensity counted.
    GameObject& off = engine.activeScene().CreateObject("Dark lamp");
    off.AddComponent<PointLight>().intensity = 0.0f;

    const Frame frame = Build();
    ASSERT_EQ(frame.passes.size(), 3u);
    const auto& picture = std::get<CameraPass>(frame.passes[0]);
    EXPECT_EQ(picture.target, card.targetTexture);
    EXPECT_EQ(picture.viewport, (Viewport{0, 0, 100, 100})) << "the rect of the texture's size";
    EXPECT_TRUE(std::holds_alternative<ClearPass>(frame.passes[1]));
    const auto& main = std::get<CameraPass>(frame.passes[2]);
    EXPECT_EQ(main.target, nullptr);
    std::vector<float> lit;
    for (const PointLightItem& light : main.pointLights) lit.push_back(light.position.x);
    EXPECT_EQ(lit, (std::vector<float>{1, 3, 5, 7})) << "the four nearest the camera, nearest first";
}

TEST_F(FrameFixture, BlobShadowsLieOnTheGroundUnderWhatCastsThemAndFadeAsItRises) {
    AddCamera("Main", 0.0f, ~layers::Mask(kMarkerLayer));
    AddRenderer("Glass", {0, 0, 5}, true);
    auto blob = [&](glm::vec3 at, float ground, int layer) {
        GameObject& o = engine.activeScene().CreateObject("Caster");
        o.transform().localPosition = at;
        o.SetLayer(layer);
        o.AddComponent<BlobShadow>().groundHeight = ground;
    };
    blob({1, 0, 2}, NAN, layers::Default);
    blob({3, 1.0f, 2}, 0.0f, layers::Default);  // a grenade in the air: fainter, wider
    blob({5, 3.0f, 2}, 0.0f, layers::Default);  // above its fade height: none
    blob({7, 0, 2}, NAN, kMarkerLayer);         // not seen by the camera

    const Frame frame = Build();
    const auto& pass = std::get<CameraPass>(frame.passes.at(1));
    // Of the four casters only the first two leave a shadow: the third is too high above its
    // ground and the fourth is on a layer this camera does not see.
    ASSERT_EQ(pass.transparent.size(), 2u) << "the shadows first, in one item, then the glass";
    const Mesh& shadows = *pass.transparent[0].mesh;
    EXPECT_EQ(pass.transparent[0].material->blend, Material::Blend::Alpha);
    ASSERT_EQ(shadows.vertices.size(), 8u) << "two quads";
    for (const Vertex& v : shadows.vertices)
        EXPECT_NEAR(v.position.y, 0.02f, 1e-6f) << "just over the ground";
    // The quads follow the order of the casters, so vertices 0 to 3 belong to the one on the
    // ground and 4 to 7 to the one a metre up. The first two corners of a quad differ in x by its
    // width.
    const float near = shadows.vertices[1].position.x - shadows.vertices[0].position.x;
    const float risen = shadows.vertices[5].position.x - shadows.vertices[4].position.x;
    EXPECT_GT(risen, near) << "wider";
    // The fading lies in the texture coordinates and not in the material, which lets shadows of
    // different strength share one mesh and one draw.
    EXPECT_LT(shadows.vertices[4].uv.x, shadows.vertices[0].uv.x) << "a fainter step of the shadows' texture";
}

// What a camera cannot see is left out of its pass: behind it, off to a side, beyond its far plane;
// a thing reaching into the view from outside stays, and so does a mesh that grew into the view.
TEST_F(FrameFixture, OnlyWhatMayShowInAViewGoesIntoItsPass) {
    Camera& camera = AddCamera("Main", 0.0f, ~0u);
    camera.farClip = 100.0f;
    AddRenderer("Ahead", {0, 0, 5});
    AddRenderer("Behind", {0, 0, -5});
    AddRenderer("FarLeft", {-50, 0, 5});
    AddRenderer("BeyondFar", {0, 0, 150});
    // Its centre is far to the left, but at 60 times the width it reaches back into the view.
    // Testing only the centre would drop it.
    AddRenderer("WideWall", {-30, 0, 20}).transform().localScale = {60, 1, 1};
    // A mesh of its own, because its vertices are moved below and the shared box would take the
    // other props with it.
    auto grown = std::make_shared<Mesh>(Mesh::Box());
    AddRenderer("Grown", {0, 30, 5}).mesh = grown;
    const auto names = [&] {
        std::vector<std::string> drawn;
        const Frame frame = Build();
        // A draw item carries no name, so it is matched to its object by position. The names are
        // sorted afterwards to keep the check independent of the drawing order.
        for (const DrawItem& item : std::get<CameraPass>(frame.passes.at(1)).opaque)
            for (const char* name : {"Ahead", "Behind", "FarLeft", "BeyondFar", "WideWall", "Grown"})
                if (glm::vec3(item.model[3]) == engine.Find(name)->transform().position())
                    drawn.push_back(name);
        std::sort(drawn.begin(), drawn.end());
        return drawn;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"Ahead", "WideWall"}));
    for (Vertex& v : grown->vertices) v.position.y -= 30.0f;  // rewritten in place, as particles are
    // The vertices change behind the same pointer and the transform stays at y = 30, so the
    // revision is what tells that bounds worked out earlier no longer hold.
    ++grown->revision;
    EXPECT_EQ(names(), (std::vector<std::string>{"Ahead", "Grown", "WideWall"}));
}

TEST_F(FrameFixture, TransparentItemsFollowTheOpaqueOnesFarthestFirst) {
    AddCamera("Main", 0.0f, ~0u);
    // (0, 0, 5), (3, 0, 4) and (-3, 0, 4) are all 5 from the camera, since 3 and 4 are the sides
    // of a right triangle with 5 as its longest. They show how ties are kept.
    for (glm::vec3 p : {glm::vec3(0, 0, 5), {0, 0, 20}, {3, 0, 4}, {0, 0, 10}, {-3, 0, 4}})
        AddRenderer("Glass", p, true);
    // The far wall is added first, so the expected order is not simply that of the scene. Drawing
    // near surfaces first lets the depth test skip what they hide.
    AddRenderer("Far wall", {0, 0, 30});
    AddRenderer("Near wall", {0, 0, 1});

    const Frame frame = Build();
    const auto& pass = std::get<CameraPass>(frame.passes.at(1));
    EXPECT_EQ(Positions(pass.opaque), (std::vector<glm::vec3>{{0, 0, 1}, {0, 0, 30}}))
        << "opaque: the nearer band first";
    EXPECT_EQ(Positions(pass.transparent),
              (std::vector<glm::vec3>{{0, 0, 20}, {0, 0, 10}, {0, 0, 5}, {3, 0, 4}, {-3, 0, 4}}))
        << "equal distances keep scene order";
}

// Records what the renderer hands its driver.
class RecordingDriver final : public RenderDriver {
public:
    // The renderer owns its driver, so the frames go into a vector that the test holds and can
    // read. That vector has to stay alive for as long as frames are drawn.
    explicit RecordingDriver(std::vector<Frame>& frames) : frames_(frames) {}
    void Draw(const Frame& frame) override { frames_.push_back(frame); }
    void Finish() override {}
    // There is no picture behind the recorded frames, so tests check the passes and never pixels.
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
    // Each callback draws one quad whose red value is its expected place, so the reds read in
    // sequence give the drawing order.
    auto rect = [](float red) {
        return [red](Engine&, UiBatch& batch) { batch.Rect({0, 0, 10, 10}, {red, 1, 1, 1}); };
    };
    // Registered deliberately out of order. UI passes come before even the overlay of order -1,
    // overlays of equal order keep the order they were added in, and kTopOverlay comes last.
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
    // A quad takes six vertices, two triangles of three, so steps of six read one red value per
    // quad.
    for (size_t i = 0; i < canvas.vertices.size(); i += 6) reds.push_back(canvas.vertices[i].color.r);
    EXPECT_EQ(reds, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}));
    EXPECT_EQ(renderer.stats().cameras, 1);
    EXPECT_EQ(renderer.stats().drawCalls, 4) << "two boxes, the sky and one run of untextured quads";
    // Two boxes, one triangle for the sky, and six quads of two triangles each.
    EXPECT_EQ(renderer.stats().triangles, 2 * Mesh::Box().triangleCount() + 1 + 12);

    // A lower graphics quality draws the world at a share of the window's pixels.
    engine.Add(std::make_unique<DisplaySettings>()).resolutionScale = 0.5f;
    // The settings were added after the first frame, so the renderer has to look them up again
    // when it draws. The first recorded frame keeps the full scale it was drawn with.
    renderer.DrawFrame(engine);
    EXPECT_FLOAT_EQ(frames.back().worldScale, 0.5f);
    EXPECT_FLOAT_EQ(frames.front().worldScale, 1.0f);
}

TEST_F(FrameFixture, TheRendererCountsItsFramesAndShowsItsFiguresOnTheConsole) {
    AddCamera("Main", 0.0f, ~0u);
    AddRenderer("Box", {0, 0, 5});
    std::vector<Frame> frames;
    auto& renderer =
        engine.Add(std::make_unique<Renderer>(engine.log, std::make_unique<RecordingDriver>(frames)));
    // Rendered once before a console exists. The console added next knows no render values until
    // another Render call finds it and registers them.
    renderer.Render(engine);
    auto& console = engine.Add(std::make_unique<Console>(engine));
    EXPECT_FALSE(console.ReadValue("render.fps")) << "registered at the first frame that finds a console";
    renderer.Render(engine);
    renderer.Render(engine);
    // Counts the three Render calls so far, including the one made before the console was there.
    EXPECT_EQ(renderer.framesPerSecond(), 3) << "frames drawn in the last second";
    EXPECT_EQ(console.ReadValue("render.fps"), ConsoleValue{3.0});
    EXPECT_EQ(console.ReadValue("render.drawCalls"), ConsoleValue{2.0}) << "the box and the sky";
    EXPECT_EQ(console.ReadValue("render.triangles"),
              ConsoleValue{static_cast<double>(Mesh::Box().triangleCount() + 1)});

    EXPECT_TRUE(console.Execute("set render.showFps true").ok);
    EXPECT_TRUE(renderer.showFrameRate());
    renderer.Render(engine);
    const auto& canvas = std::get<CanvasPass>(frames.back().passes.back());
    EXPECT_FALSE(canvas.runs.empty()) << "the frame rate, drawn over the frame";

    // The player's frame-rate setting shows it as well.
    EXPECT_TRUE(console.Execute("set render.showFps false").ok);
    // The console's switch is off again by now, so the figure shown next can come only from this
    // setting: either of the two is enough.
    engine.Add(std::make_unique<DisplaySettings>()).showFrameRate = true;
    renderer.Render(engine);
    EXPECT_FALSE(std::get<CanvasPass>(frames.back().passes.back()).runs.empty())
        << "the setting's frame rate";
}

// Drawing only changes must notice every change that shows: anything moved, any material value, a
// texture's new pixels, a light, the sky, a widget, the window's size; and draw again when asked whatever
// the frame holds.
TEST_F(FrameFixture, WhileOnlyChangesAreDrawnEveryChangeThatShowsIsDrawnAndNothingElse) {
    Camera& camera = AddCamera("Main", 0.0f, ~0u);
    MeshRenderer& crate = AddRenderer("Crate", {0, 0, 5});
    auto texture = Texture::Solid("skin", 2, 2, 0xff0000ffu);
    crate.sharedMaterial->SetMainTexture(texture);
    auto sparks = std::make_shared<Mesh>(Mesh::Box());  // rewritten in place, as particles are
    crate.mesh = sparks;
    auto& lamp = engine.activeScene().CreateObject("Lamp").AddComponent<PointLight>();
    auto& settings = engine.activeScene().CreateObject("Settings").AddComponent<RenderSettings>();
    auto& display = engine.Add(std::make_unique<DisplaySettings>());
    glm::vec4 widget{1, 1, 1, 1};
    std::vector<Frame> frames;
    Renderer renderer(engine.log, std::make_unique<RecordingDriver>(frames));
    // Captures the colour by reference, so a change to `widget` shows the next time the canvas is
    // built.
    renderer.AddUiPass([&widget](Engine&, UiBatch& batch) { batch.Rect({0, 0, 10, 10}, widget); });
    renderer.DrawOnlyChanges(true);
    // Draws once and tells whether a frame reached the driver. It also holds drewLastFrame to the
    // same answer on every call, so the renderer cannot claim a draw it skipped.
    auto drawn = [&] {
        const size_t before = frames.size();
        renderer.DrawFrame(engine);
        EXPECT_EQ(renderer.drewLastFrame(), frames.size() > before);
        return frames.size() > before;
    };
    EXPECT_TRUE(drawn()) << "the first frame";
    // This skipped draw is the baseline: if an unchanged scene were drawn again, the draws
    // expected after each change below would prove nothing.
    EXPECT_FALSE(drawn()) << "nothing changed";

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    // The changes pile up, each made on top of those before it. The texture's pixels must
    // therefore change before another texture replaces it, as afterwards the first one is no
    // longer in the frame. The repaint request is the one entry that changes nothing in the frame
    // itself.
    const Change changes[] = {
        {"an object moved", [&] { crate.transform().localPosition.x += 0.01f; }},
        {"a material's colour", [&] { crate.sharedMaterial->color.g = 0.5f; }},
        {"a material's glow", [&] { crate.sharedMaterial->emission.r = 0.5f; }},
        {"a mesh's vertices", [&] { ++sparks->revision; }},
        {"a texture's pixels", [&] { ++texture->revision; }},
        {"another texture",
         [&] { crate.sharedMaterial->SetMainTexture(Texture::Solid("other", 2, 2, 0xffu)); }},
        {"the camera turned", [&] { camera.transform().localRotation = EulerDegrees(0, 1, 0); }},
        {"a point light brightened", [&] { lamp.intensity *= 2.0f; }},
        {"what moves took other light",
         [&] {
             crate.probeLight = {0.5f, 0.2f};
         }},
        {"the sky clouded over", [&] { settings.cloudCover = 0.6f; }},
        {"a widget's colour", [&] { widget.a = 0.5f; }},
        {"the window's size", [&] { renderer.SetDrawableSize(800, 600); }},
        {"the world's share of the pixels", [&] { display.resolutionScale = 0.5f; }},
        {"a repaint was asked for", [&] { renderer.RequestRepaint(); }},
    };
    for (const Change& change : changes) {
        change.make();
        // The first draw must notice the change and the second must be skipped, which shows that
        // the changed frame has become the one to compare with.
        EXPECT_TRUE(drawn()) << change.what;
        EXPECT_FALSE(drawn()) << change.what << ", once";
    }

    // Nothing changes between these two draws, so both reaching the driver shows that the
    // comparison is really switched off.
    renderer.DrawOnlyChanges(false);
    EXPECT_TRUE(drawn());
    EXPECT_TRUE(drawn()) << "every frame, when not drawing only changes";
}

}  // namespace
