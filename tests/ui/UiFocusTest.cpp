/*
 * Drives menus with queued keys, pad buttons, stick moves and taps, and checks which button has
 * the focus and which were clicked. The fixture builds its scene in SetUp, and each button's
 * listener appends the button's name to one shared list, so a run of presses can be compared as
 * strings. Input is queued first and takes effect when a frame runs, so a check belongs after the
 * frame and not after the queueing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiFocus.h"

using namespace engine;

namespace {

// A menu of three buttons in a row over a "Quit" button, and a dialog that covers it all when open.
struct Menu : ::testing::Test {
    Engine engine;
    Input& input = engine.Add(std::make_unique<Input>());
    UiEventSystem& ui = engine.Add(std::make_unique<UiEventSystem>());
    UiFocus& focus = engine.Add(std::make_unique<UiFocus>());
    std::vector<std::string> clicks;
    GameObject* dialog = nullptr;

    void SetUp() override {
        engine.RegisterScene("Menu", [this](Scene& s) {
            auto& canvas = s.CreateObject("Canvas");
            canvas.AddComponent<Canvas>();
            canvas.AddComponent<RectTransform>(Rect{0, 0, 0, 0}, RectTransform::Anchor::Stretch);
            // Rects are x, y, width, height. Naming the type in the first entry fixes the list's
            // type, so the others can be plain braces.
            for (auto [name, rect] : {std::pair{"Store", Rect{100, 300, 200, 80}},
                                      {"Play", Rect{540, 300, 200, 80}},
                                      {"Settings", Rect{980, 300, 200, 80}},
                                      {"Quit", Rect{540, 500, 200, 80}}})
                Add(canvas, name, rect);
            Find("Play")->focusFirst = true;
            Find("Quit")->goesBack = true;
            dialog = &s.CreateObject("Dialog", &canvas);
            dialog->AddComponent<RectTransform>(Rect{0, 0, 0, 0}, RectTransform::Anchor::Stretch);
            dialog->AddComponent<Image>(glm::vec4(0, 0, 0, 0.7f));
            Add(*dialog, "Yes", {400, 400, 200, 80});
            Add(*dialog, "No", {700, 400, 200, 80}).goesBack = true;
            dialog->SetActive(false);
        });
        engine.LoadSceneNow("Menu");
    }
    Button& Add(GameObject& parent, const char* name, Rect rect) {
        auto& o = parent.scene().CreateObject(name, &parent);
        o.AddComponent<RectTransform>(rect);
        o.AddComponent<Image>();
        auto& b = o.AddComponent<Button>();
        // The name is captured as a pointer and not copied, which holds because the callers pass
        // string literals.
        b.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    Button* Find(const char* name) { return engine.Find(name)->GetComponent<Button>(); }
    // Press and release get a frame each, so the same key sent twice counts as two presses. The
    // method hides the enum of the same name, hence engine::Key here; Key::Enter in the tests
    // still finds the enum, because lookup before :: skips functions.
    void Key(engine::Key k) {
        input.QueueKey(k, true);
        Frame();
        input.QueueKey(k, false);
        Frame();
    }
    void Pad(GamepadButton b) {
        input.QueueGamepadButton(b, true);
        Frame();
        input.QueueGamepadButton(b, false);
        Frame();
    }
    void Frame() { engine.RunFrame(kFixedFrameSeconds); }
    std::string Focused() const { return focus.focused() ? focus.focused()->gameObject().name() : ""; }
};

TEST_F(Menu, ArrowsMoveTheFocusAndEnterPressesItOnceTheKeysShowIt) {
    Key(Key::Enter);
    EXPECT_TRUE(clicks.empty()) << "the first key only shows where the focus is";
    EXPECT_EQ(Focused(), "Play");
    EXPECT_TRUE(focus.highlightShown());
    EXPECT_TRUE(Find("Play")->highlighted());
    struct Step {
        engine::Key key;
        const char* then;
    };
    // The second Right and the second Down have nothing further that way and leave the focus
    // alone. Down from Settings reaches Quit although their x spans, 980 to 1180 and 540 to 740,
    // don't meet; Up from Quit takes Play, which has the same span.
    for (auto [key, then] : {Step{Key::Right, "Settings"},
                             {Key::Right, "Settings"},
                             {Key::Down, "Quit"},
                             {Key::Down, "Quit"},
                             {Key::Up, "Play"},
                             {Key::Left, "Store"},
                             {Key::Tab, "Play"}}) {
        Key(key);
        EXPECT_EQ(Focused(), then) << engine::KeyName(key);
    }
    EXPECT_FALSE(Find("Store")->highlighted());
    Key(Key::Enter);
    EXPECT_EQ(clicks, std::vector<std::string>{"Play"});

    // A tap points for itself: the highlight goes until the keys are used again.
    input.QueueTap({1080, 340});
    Frame();
    Frame();
    EXPECT_FALSE(focus.highlightShown());
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play", "Settings"}));
}

// A settings page: a row of tabs over rows of a wide switch with a small arrow button to its right.
TEST_F(Menu, TheFocusMovesToTheNearestControlInLineBeforeOneOffToTheSide) {
    engine.RegisterScene("Page", [this](Scene& s) {
        auto& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<RectTransform>(Rect{0, 0, 0, 0}, RectTransform::Anchor::Stretch);
        for (auto [name, rect] : {std::pair{"General", Rect{100, 114, 260, 52}},
                                  {"Controls", Rect{372, 114, 260, 52}},
                                  {"Display", Rect{644, 114, 260, 52}},
                                  {"Music", Rect{100, 180, 520, 56}},
                                  {"Louder", Rect{952, 184, 48, 48}},
                                  {"Sound", Rect{100, 246, 520, 56}}})
            Add(canvas, name, rect);
        Find("General")->focusFirst = true;
    });
    engine.LoadSceneNow("Page");
    // Music's centre (360, 208) is nearer to General's (230, 140) than that of Controls (502,
    // 140). Controls still wins, since it shares General's rows, y 114 to 166, and Music starts at
    // 180.
    Pad(GamepadButton::DpadRight);
    EXPECT_EQ(Focused(), "Controls") << "the next tab, not the row below it";
    struct Step {
        GamepadButton button;
        const char* then;
    };
    // Right from Music passes over Display, which ends at y 166, above Music's 180, and takes
    // Louder in its own row. Up from Music has two tabs in line: General's centre is 130 across
    // from Music's, that of Controls 142. The last Right leaves Sound, whose row is empty to the
    // right, for Louder off to the side.
    for (auto [button, then] : {Step{GamepadButton::DpadDown, "Music"},
                                {GamepadButton::DpadRight, "Louder"},
                                {GamepadButton::DpadLeft, "Music"},
                                {GamepadButton::DpadUp, "General"},
                                {GamepadButton::DpadDown, "Music"},
                                {GamepadButton::DpadDown, "Sound"},
                                {GamepadButton::DpadRight, "Louder"}}) {
        Pad(button);
        EXPECT_EQ(Focused(), then);
    }

    // A title screen: nothing in line to the right of the big button, so the nearest off to the side.
    engine.RegisterScene("Title", [this](Scene& s) {
        auto& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<RectTransform>(Rect{0, 0, 0, 0}, RectTransform::Anchor::Stretch);
        for (auto [name, rect] : {std::pair{"Play", Rect{450, 280, 380, 100}},
                                  {"Coins", Rect{525, 420, 230, 76}},
                                  {"Settings", Rect{785, 420, 230, 76}},
                                  {"Exit", Rect{1060, 620, 180, 60}}})
            Add(canvas, name, rect);
        Find("Play")->focusFirst = true;
    });
    engine.LoadSceneNow("Title");
    // Play ends at y 380 and the other buttons start at 420 or below. Down finds both Coins and
    // Settings partly under Play and takes Coins, centred on x 640 as Play is.
    for (auto [button, then] : {Step{GamepadButton::DpadRight, "Settings"},
                                {GamepadButton::DpadLeft, "Coins"},
                                {GamepadButton::DpadUp, "Play"},
                                {GamepadButton::DpadDown, "Coins"}}) {
        Pad(button);
        EXPECT_EQ(Focused(), then);
    }
}

TEST_F(Menu, TheGamepadMovesPressesAndGoesBackAndADialogKeepsTheFocus) {
    Pad(GamepadButton::DpadRight);
    EXPECT_EQ(Focused(), "Settings") << "the pad shows the focus at once";
    input.QueueGamepadAxis(GamepadAxis::LeftY, 0.9f);  // the stick down
    Frame();
    input.QueueGamepadAxis(GamepadAxis::LeftY, 0.0f);
    Frame();
    EXPECT_EQ(Focused(), "Quit");
    Pad(GamepadButton::A);
    EXPECT_EQ(clicks, std::vector<std::string>{"Quit"});

    dialog->SetActive(true);
    Frame();
    EXPECT_EQ(Focused(), "Yes") << "what the dialog covers can't be reached";
    // On the screen Quit lies below Yes and Store to its left, but the dialog covers both, so
    // neither press has anywhere to go.
    Pad(GamepadButton::DpadDown);
    Pad(GamepadButton::DpadLeft);
    EXPECT_EQ(Focused(), "Yes");
    // Quit and No both have goesBack set. The listener just records a name and leaves the dialog
    // open, so Escape below meets the same choice.
    Pad(GamepadButton::B);
    EXPECT_EQ(clicks.back(), "No") << "back goes by the dialog's own way, not the screen's";
    Key(Key::Escape);
    EXPECT_EQ(clicks.back(), "No");
}

TEST_F(Menu, WhileTheGameIsPlayedOnlyHotkeysPress) {
    bool playing = true;
    // The predicate refers to the local variable, so changing it later changes the answer. No
    // frame may run after the test body ends, when that variable is gone.
    focus.SuspendWhile([&] { return playing; });
    Find("Settings")->hotkey = Key::Enter;
    Find("Settings")->padHotkey = GamepadButton::Start;
    // A would press Play and Escape would go back by Quit, but neither adds a click during play.
    // Start and Enter are the hotkeys of Settings and add one each.
    Pad(GamepadButton::A);
    Key(Key::Escape);
    Pad(GamepadButton::Start);
    Key(Key::Enter);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Settings", "Settings"}));
    EXPECT_FALSE(focus.highlightShown());
    playing = false;
    Pad(GamepadButton::Start);
    EXPECT_EQ(clicks.size(), 2u) << "out of play a hotkey is no key of the menus";
    Pad(GamepadButton::A);
    EXPECT_EQ(clicks.back(), "Play");
}

}  // namespace
