/*
 * Builds two small scenes for the console to act on. The controls in the first leave traces that a
 * console line can check: label texts, stored settings, log lines, the time scale and the active
 * state of a panel. A probe component adds console values, reads the store at start, runs a timed
 * sequence and shows key edges. Its Next button leads to the second scene, which logs when it
 * starts.
 */
#include "tests/console/ConsoleTestScenes.h"

#include <string>

#include "engine/console/Console.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace {

using namespace engine;

// Shows what the console did to the scene: the coins read at start, a timer, the last key edge,
// and console values (one of them class-wide and writable, as the game's counters are).
class ConsoleProbe final : public Component {
public:
    // Static, so it outlives the component: a value written through the console is still there
    // after the scene is loaded again.
    static int Counter;
    Text* coins = nullptr;
    Text* timer = nullptr;
    Text* keyLabel = nullptr;

private:
    void OnCreate() override {
        auto& console = Engine::Current().Get<Console>();
        console.RegisterVariable("test.counter", Counter, true);
        console.RegisterVariable("test.updates", updates_, false);
        // A value registered with a function is worked out when it is read, so test.frozen follows
        // the current time scale.
        console.RegisterValue("test.title", [] { return ConsoleValue{std::string("Console test")}; });
        console.RegisterValue("test.frozen", [] { return ConsoleValue{GetTime().timeScale == 0.0f}; });
    }
    // test.updates refers to a member of this object, so the names must leave the console before
    // the object goes. A name added in OnCreate has to be added to this list too.
    void OnDestroy() override {
        auto& console = Engine::Current().Get<Console>();
        for (const char* name : {"test.counter", "test.updates", "test.title", "test.frozen"})
            console.UnregisterValue(name);
    }
    void OnStart() override {
        // Read once at start: a scenario's store lines must land before this.
        coins->SetText(std::to_string(Prefs().GetInt("coins")));
        StartSequence(CountDown());
    }
    void OnUpdate() override {
        ++updates_;
        const Input& input = GetInput();
        if (input.GetKeyDown(Key::Space)) keyLabel->SetText("Space down");
        if (input.GetKeyUp(Key::Space)) keyLabel->SetText("Space up");
    }
    // The Timer label reads "Waiting" until this resumes after two seconds, which gives a scenario
    // something to wait for.
    Sequence CountDown() {
        co_await Wait(2.0f);
        timer->SetText("Done");
    }
    int updates_ = 0;
};

int ConsoleProbe::Counter = 0;

// Returns the object, not a component, so the caller can add the Button or Toggle that makes it a
// control.
GameObject& Widget(Scene& s, const char* name, Rect r, GameObject& parent) {
    auto& o = s.CreateObject(name, &parent);
    o.AddComponent<RectTransform>(r);
    o.AddComponent<Image>(glm::vec4(1.0f));
    return o;
}

Text& Label(Scene& s, const char* name, Rect r, GameObject& parent, const char* text) {
    auto& o = s.CreateObject(name, &parent);
    o.AddComponent<RectTransform>(r);
    return o.AddComponent<Text>(text);
}

// Both scenes use this root, whose 1280 by 720 area is the space the rectangles are laid out in.
GameObject& MakeCanvas(Scene& s) {
    auto& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>(Rect{0, 0, 1280, 720});
    canvas.AddComponent<GraphicRaycaster>();
    return canvas;
}

void BuildConsoleTest(Scene& s) {
    auto& canvas = MakeCanvas(s);
    Text& status = Label(s, "Status", {0, 0, 400, 40}, canvas, "Ready");

    // The listener keeps a reference to the status label, which works because both belong to the
    // same scene. The first press stores plays as 1 and shows "Played 1".
    Widget(s, "Play", {100, 100, 200, 80}, canvas).AddComponent<Button>().AddListener([&status] {
        auto& prefs = Prefs();
        prefs.SetInt("plays", prefs.GetInt("plays") + 1);
        status.SetText("Played " + std::to_string(prefs.GetInt("plays")));
        Log("Play pressed");
    });
    // There to be refused: it is visible but not interactable.
    Widget(s, "Locked", {100, 200, 200, 80}, canvas).AddComponent<Button>().SetInteractable(false);

    auto& menu = Widget(s, "Menu", {400, 100, 400, 400}, canvas);
    Label(s, "Title", {0, 0, 400, 40}, menu, "Menu");
    Widget(s, "Close", {100, 300, 200, 80}, menu).AddComponent<Button>().AddListener([&menu] {
        menu.SetActive(false);
    });
    // Hidden only after its children are built, so Close exists but is inactive until Open is
    // pressed. Open hangs on the canvas because as a child of the menu it would be hidden with it.
    menu.SetActive(false);
    Widget(s, "Open", {100, 300, 200, 80}, canvas).AddComponent<Button>().AddListener([&menu] {
        menu.SetActive(true);
    });

    Widget(s, "Music", {100, 400, 80, 80}, canvas).AddComponent<Toggle>().AddListener([](bool on) {
        Prefs().SetInt("music", on ? 1 : 0);
        Log(on ? "Music on" : "Music off");
    });
    Widget(s, "Freeze", {900, 100, 200, 80}, canvas).AddComponent<Button>().AddListener([] {
        GetTime().timeScale = 0.0f;
    });
    Widget(s, "Thaw", {900, 200, 200, 80}, canvas).AddComponent<Button>().AddListener([] {
        GetTime().timeScale = 1.0f;
    });
    Widget(s, "Next", {900, 300, 200, 80}, canvas).AddComponent<Button>().AddListener([] {
        Engine::Current().LoadScene("ConsoleTestNext");
    });

    // The label pointers are filled in after the component is added, so OnCreate must not use
    // them. They have to be set before OnStart, which writes to coins.
    auto& probe = s.CreateObject("Probe").AddComponent<ConsoleProbe>();
    probe.coins = &Label(s, "Coins", {0, 600, 200, 40}, canvas, "");
    probe.timer = &Label(s, "Timer", {200, 600, 200, 40}, canvas, "Waiting");
    probe.keyLabel = &Label(s, "KeyLabel", {400, 600, 200, 40}, canvas, "");
}

// The log line lets a scenario tell that the new scene has started, not just been asked for.
class NextSceneStart final : public Component {
    void OnStart() override { Log("Next started"); }
};

void BuildConsoleTestNext(Scene& s) {
    auto& canvas = MakeCanvas(s);
    Label(s, "Heading", {0, 0, 400, 40}, canvas, "Next scene");
    canvas.AddComponent<NextSceneStart>();
}

}  // namespace

// Only records the builders under the names that "load" takes. It must run before either scene is
// loaded.
void RegisterConsoleTestScenes(Engine& engine) {
    engine.RegisterScene("ConsoleTest", BuildConsoleTest);
    engine.RegisterScene("ConsoleTestNext", BuildConsoleTestNext);
}
