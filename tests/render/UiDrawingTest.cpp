/*
 * Turns a small scene of widgets into drawing commands and checks the commands, with no window or
 * graphics driver. The fixture makes a canvas object, hangs widgets under it and collects what
 * DrawWidgets adds to a batch. Tests pick commands by position, so the order in which widgets are
 * created matters. Immediate GUI commands take a separate path, from a GuiDrawList through
 * DrawGuiList.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/UiDrawing.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Selectable.h"

namespace {

using namespace engine;

// GoogleTest builds a new fixture for each test, so widgets of one test never show up in another.
struct UiDrawingTest : ::testing::Test {
    Engine engine;
    GameObject* canvas = nullptr;

    void SetUp() override {
        canvas = &engine.activeScene().CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        // The canvas starts at (0, 0) with a size of 1280 x 720, so a widget's rect reads the same
        // on the canvas as in its parent.
        canvas->AddComponent<RectTransform>(Rect{0, 0, 1280, 720});
    }
    // The engine's scene owns the object; the reference is for adding components.
    GameObject& Widget(const char* name, Rect r) {
        GameObject& o = engine.activeScene().CreateObject(name, canvas);
        o.AddComponent<RectTransform>(r);
        return o;
    }
    // Uses a new batch per call, so a test can draw, change a widget and draw again without the
    // old commands.
    std::vector<UiBatch::Command> Draw() {
        UiBatch batch;
        DrawWidgets(engine, batch);
        return batch.commands();
    }
};

TEST_F(UiDrawingTest, ImagesCarryFillTintAndFade) {
    auto& fill = Widget("Fill", {10, 20, 100, 50}).AddComponent<Image>(glm::vec4(0, 1, 0, 1));
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Radial360;
    fill.SetFillAmount(0.25f);
    GameObject& pressed = Widget("Pressed", {0, 0, 10, 10});
    pressed.AddComponent<Image>(glm::vec4(1));
    // No release follows, so the button is still held down when the widgets are drawn.
    pressed.AddComponent<Button>().PointerDown({});
    GameObject& disabled = Widget("Disabled", {0, 0, 10, 10});
    disabled.AddComponent<Image>(glm::vec4(1));
    disabled.AddComponent<Button>().SetInteractable(false);
    auto& faded = Widget("Faded", {0, 0, 10, 10}).AddComponent<Image>(glm::vec4(1, 1, 1, 0.8f));
    // Multiplies with the alpha of the image's own colour: 0.8 * 0.5 = 0.4 is expected below.
    faded.SetDrawnAlpha(0.5f);
    Widget("Hidden", {0, 0, 10, 10}).AddComponent<Image>(glm::vec4(1)).gameObject().SetActive(false);

    const auto commands = Draw();
    ASSERT_EQ(commands.size(), 4u) << "inactive widgets are not drawn";
    const auto& q = std::get<UiQuad>(commands[0]);
    EXPECT_EQ(q.rect, glm::vec4(10, 20, 100, 50));
    EXPECT_EQ(q.fill, UiQuad::Fill::Radial360);
    EXPECT_FLOAT_EQ(q.fillAmount, 0.25f);
    // The image is white, so the drawn colour must equal the button's tint, here the default one.
    EXPECT_EQ(std::get<UiQuad>(commands[1]).color, Button().pressedColor);
    EXPECT_EQ(std::get<UiQuad>(commands[2]).color, Button().disabledColor);
    EXPECT_FLOAT_EQ(std::get<UiQuad>(commands[3]).color.a, 0.4f);
}

TEST_F(UiDrawingTest, TextsAndScrollbarHandles) {
    auto& t = Widget("Label", {0, 0, 200, 40}).AddComponent<Text>("Play", 30.0f, Text::Align::Right);
    t.bold = true;
    GameObject& bar = Widget("Bar", {100, 100, 20, 200});
    bar.AddComponent<Image>(glm::vec4(1));
    auto& scroll = bar.AddComponent<Scrollbar>();
    scroll.handleSize = 0.25f;
    scroll.SetValue(1.0f);

    const auto commands = Draw();
    ASSERT_EQ(commands.size(), 3u);
    const auto& text = std::get<UiText>(commands[0]);
    EXPECT_EQ(text.text, "Play");
    EXPECT_EQ(text.align, UiText::Align::MiddleRight);
    EXPECT_TRUE(text.bold);
    // Command 1 is the bar's own image and the handle follows it. The handle is 0.25 * 200 = 50
    // high, and at value 1 it begins at the top of the bar, y = 100.
    const auto& handle = std::get<UiQuad>(commands[2]);
    EXPECT_EQ(handle.rect, glm::vec4(100, 100, 20, 50))
        << "a full bottom-to-top scrollbar has its handle on top";
}

TEST_F(UiDrawingTest, TheFocusedButtonIsFramedAndBrightened) {
    GameObject& play = Widget("Play", {100, 100, 200, 50});
    play.AddComponent<Image>(glm::vec4(0.2f, 0.5f, 0.2f, 1));
    auto& button = play.AddComponent<Button>();
    // Without the focus there is just the image, which the count of nine below builds on.
    EXPECT_EQ(Draw().size(), 1u);
    button.SetHighlighted(true);
    const auto commands = Draw();
    ASSERT_EQ(commands.size(), 9u) << "the button, the four sides of a dark edge and of a light frame";
    EXPECT_GT(std::get<UiQuad>(commands[0]).color.g, 0.5f) << "brighter while it has the focus";
    // The frame is 4 thick and touches the button, the edge is 2 thick around that. So the edge
    // starts at 100 - 4 - 2 = 94 and is 200 + 2 * 6 = 212 wide, and the frame starts at 96 and is
    // 208 wide.
    EXPECT_EQ(std::get<UiQuad>(commands[1]).rect, glm::vec4(94, 94, 212, 2)) << "the edge's top, outside";
    EXPECT_LT(std::get<UiQuad>(commands[1]).color.r, 0.1f);
    EXPECT_EQ(std::get<UiQuad>(commands[5]).rect, glm::vec4(96, 96, 208, 4)) << "the frame's top, around it";
    EXPECT_GT(std::get<UiQuad>(commands[5]).color.r, 0.9f);
}

TEST_F(UiDrawingTest, GuiCommandsKeepTheirRotationOnTheCanvas) {
    auto& gui = engine.Add(std::make_unique<GuiDrawList>());
    // The rotation is set before the draw call, and the command has to carry it in its matrix.
    gui.RotateAroundPivot(90.0f, {50, 50});
    gui.DrawTexture({40, 40, 20, 20}, nullptr, glm::vec4(1, 0, 0, 1));
    UiBatch batch;
    DrawGuiList(engine, batch);
    ASSERT_EQ(batch.commands().size(), 1u);
    const auto& q = std::get<UiQuad>(batch.commands()[0]);
    // The corner is (10, -10) from the pivot. With y pointing down, a clockwise quarter turn makes
    // that (10, 10), which is (60, 60) on the canvas.
    const glm::vec2 corner(q.matrix * glm::vec3(60, 40, 1));
    EXPECT_NEAR(corner.x, 60.0f, 1e-4f);
    EXPECT_NEAR(corner.y, 60.0f, 1e-4f) << "the top right corner turns clockwise to the bottom right";
}

}  // namespace

TEST_F(UiDrawingTest, AnImageTurnsWithItsObjectAboutItsCentre) {
    GameObject& spinner = Widget("Spinner", {100, 100, 40, 20});
    spinner.AddComponent<Image>(glm::vec4(1));
    // Draws anew on each call, so it sees the object's present rotation. It returns the top left
    // and the bottom right corner.
    const auto corners = [&] {
        const UiQuad quad = std::get<UiQuad>(Draw().at(0));
        std::vector<glm::vec2> out;
        for (glm::vec2 p : {glm::vec2(100, 100), glm::vec2(140, 120)})
            out.push_back(glm::vec2(quad.matrix * glm::vec3(p, 1.0f)));
        return out;
    };
    EXPECT_EQ(corners(), (std::vector<glm::vec2>{{100, 100}, {140, 120}})) << "unturned";
    spinner.transform().Rotate({0.0f, 0.0f, 90.0f});  // a quarter turn counter-clockwise
    const auto turned = corners();
    // The top left corner swings down to the bottom left about the centre (120, 110).
    EXPECT_NEAR(turned[0].x, 110.0f, 1e-3f);
    // From the centre the top left corner is (-20, -10), which turns to (-10, 20), so it lands on
    // (110, 130). The opposite corner lands on (130, 90) in the same way.
    EXPECT_NEAR(turned[0].y, 130.0f, 1e-3f);
    EXPECT_NEAR(turned[1].x, 130.0f, 1e-3f);
    EXPECT_NEAR(turned[1].y, 90.0f, 1e-3f);
}
