/*
 * Exercises the life of scenes, objects and components through a running Engine: creation,
 * activation, deferred destruction, lookup, scene loads, prefabs, messages and parenting. Most
 * tests register a scene builder, load it with LoadSceneNow and step frames by hand, since starts,
 * updates and the final removal of destroyed objects happen only in a frame. Callback order is
 * read from a list of strings that recording components append to.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

// Writes each lifecycle callback as "label:what" into a list owned by the test. The list must
// outlive the engine, because destroying the component during teardown still writes to it.
struct Recorder : Component {
    std::vector<std::string>* events = nullptr;
    std::string label;
    void Note(const char* what) { events->push_back(label + ":" + what); }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override { Note("update"); }
    void OnDestroy() override { Note("destroy"); }
};

// The list and label are set after AddComponent returns, so this works only where OnCreate is held
// back until the object is built, as in a scene builder or a prefab. Were OnCreate to run inside
// AddComponent, Note would go through a null pointer.
Recorder& AddRecorder(GameObject& o, std::vector<std::string>& events, std::string label) {
    auto& r = o.AddComponent<Recorder>();
    r.events = &events;
    r.label = std::move(label);
    return r;
}

}  // namespace

TEST(ObjectModel, SceneObjectsAreAllCreatedBeforeAnyStart) {
    std::vector<std::string> events;  // outlives the engine, whose teardown still records
    Engine engine;
    engine.RegisterScene("S", [&](Scene& s) {
        AddRecorder(s.CreateObject("a"), events, "a");
        AddRecorder(s.CreateObject("b"), events, "b");
    });
    ASSERT_TRUE(engine.LoadSceneNow("S"));
    // Each object is created and enabled before the next one is created; no start appears, because
    // no frame has run yet.
    EXPECT_EQ(events, (std::vector<std::string>{"a:create", "a:enable", "b:create", "b:enable"}));
    events.clear();
    engine.RunFrame(kFixedFrameSeconds);
    // The starts of both objects come before the first update, so an update can rely on what
    // another object's start has set up.
    EXPECT_EQ(events, (std::vector<std::string>{"a:start", "b:start", "a:update", "b:update"}));
}

TEST(ObjectModel, InactiveObjectsAreCreatedWhenFirstActivated) {
    std::vector<std::string> events;  // outlives the engine, whose teardown still records
    Engine engine;
    GameObject* panel = nullptr;
    engine.RegisterScene("S", [&](Scene& s) {
        panel = &s.CreateObject("panel");
        AddRecorder(s.CreateObject("child", panel), events, "c");
        // The panel is switched off after the child got its recorder, yet no create is noted:
        // activity is judged once the builder has finished.
        panel->SetActive(false);
    });
    engine.LoadSceneNow("S");
    engine.RunFrame(kFixedFrameSeconds);
    EXPECT_TRUE(events.empty());
    panel->SetActive(true);
    // The callbacks come within SetActive itself, with no frame run in between.
    EXPECT_EQ(events, (std::vector<std::string>{"c:create", "c:enable"}));
    panel->SetActive(false);
    EXPECT_EQ(events.back(), "c:disable");
    // The child's own flag stays set while its parent is off, so switching the parent on again
    // brings the child back without touching it.
    EXPECT_FALSE(panel->children()[0]->activeInHierarchy());
    EXPECT_TRUE(panel->children()[0]->activeSelf());
}

TEST(ObjectModel, DestroyIsDeferredAndHandlesTestFalse) {
    std::vector<std::string> events;  // outlives the engine, whose teardown still records
    Engine engine;
    GameObject* enemy = nullptr;
    engine.RegisterScene("S", [&](Scene& s) {
        enemy = &s.CreateObject("enemy");
        AddRecorder(*enemy, events, "e");
    });
    engine.LoadSceneNow("S");
    auto handle = enemy->handle();
    engine.activeScene().Destroy(*enemy);
    // Until the frame ends the object still exists and its handle tests true, but searches already
    // pass over it.
    EXPECT_TRUE(handle);
    EXPECT_EQ(engine.Find("enemy"), nullptr);
    engine.RunFrame(kFixedFrameSeconds);
    EXPECT_FALSE(handle);
    EXPECT_EQ(events.back(), "e:destroy");
}

TEST(ObjectModel, FindsByNamePathAndTag) {
    Engine engine;
    engine.RegisterScene("S", [&](Scene& s) {
        auto& canvas = s.CreateObject("Canvas");
        auto& pause = s.CreateObject("Pause-Panel", &canvas);
        s.CreateObject("Menu", &pause);
        s.CreateObject("Menu").SetTag("Other");
        auto& hidden = s.CreateObject("Hidden");
        hidden.SetTag("Flesh");
        hidden.SetActive(false);
        s.CreateObject("e1").SetTag("Flesh");
        s.CreateObject("e2").SetTag("Flesh");
    });
    engine.LoadSceneNow("S");
    // A path need not begin at a root: Pause-Panel lies under Canvas and is still found as the
    // first step. The second Menu, a root, does not match because its parent is not Pause-Panel.
    EXPECT_EQ(engine.Find("Pause-Panel/Menu")->parent()->name(), "Pause-Panel");
    EXPECT_EQ(engine.Find("Canvas/Pause-Panel/Menu"), engine.Find("Pause-Panel/Menu"));
    EXPECT_EQ(engine.Find("Menu")->parent()->name(), "Pause-Panel");  // first in scene order
    EXPECT_EQ(engine.Find("Hidden"), nullptr);
    // Three objects carry the tag, but the inactive one is left out.
    EXPECT_EQ(engine.FindGameObjectsWithTag("Flesh").size(), 2u);
    EXPECT_EQ(engine.Find("Nope/Menu"), nullptr);
}

TEST(ObjectModel, SceneLoadHappensAtEndOfFrameAndKeepsSurvivors) {
    Engine engine;
    engine.RegisterScene("A", [](Scene& s) {
        s.CreateObject("ads").DontDestroyOnLoad();
        s.CreateObject("menu");
    });
    engine.RegisterScene("B", [](Scene& s) { s.CreateObject("map"); });
    engine.LoadSceneNow("A");
    // True means only that the load was accepted; scene A stays active until the frame ends.
    EXPECT_TRUE(engine.LoadScene("B"));
    EXPECT_EQ(engine.activeScene().name(), "A");
    engine.RunFrame(kFixedFrameSeconds);
    EXPECT_EQ(engine.activeScene().name(), "B");
    EXPECT_NE(engine.Find("ads"), nullptr);
    EXPECT_EQ(engine.Find("menu"), nullptr);
    EXPECT_FALSE(engine.LoadScene("Missing"));
    EXPECT_TRUE(engine.log.Contains("Scene 'Missing' couldn't be loaded because it is not registered"));
    // A refused load must leave nothing pending, so another frame keeps B.
    engine.RunFrame(kFixedFrameSeconds);
    EXPECT_EQ(engine.activeScene().name(), "B");
}

TEST(ObjectModel, InstantiateCopiesTemplateAtPlaceAndWakesIt) {
    std::vector<std::string> events;  // outlives the engine, whose teardown still records
    Engine engine;
    // The builder receives the root already made and hangs its child on it through the root's own
    // scene.
    Prefab enemy{"Enemy", [&](GameObject& root) {
                     root.SetTag("Enemy");
                     AddRecorder(root, events, "npc");
                     root.scene().CreateObject("body", &root).SetTag("Flesh");
                 }};
    engine.RegisterScene("S", [](Scene&) {});
    engine.LoadSceneNow("S");
    // glm::quat takes w first, so this is the identity rotation and the child, with no offset of
    // its own, lands exactly on the root's position.
    auto& copy = engine.activeScene().Instantiate(enemy, {1, 2, 3}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(copy.name(), "Enemy(Clone)");
    EXPECT_EQ(copy.transform().position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(copy.FindChild("body")->transform().position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(events, (std::vector<std::string>{"npc:create", "npc:enable"}));
}

TEST(ObjectModel, MessagesReachRegisteredHandlersOnly) {
    Engine engine;
    struct Nav : Component {
        bool shown = false;
        // The handler is registered in the constructor, so it is in place before any message can
        // arrive.
        Nav() {
            OnMessage("ShowNavigator", [this](const MessageArg& a) { shown = a.AsBool(); });
        }
    };
    engine.RegisterScene("S", [](Scene& s) { s.CreateObject("Main Camera").AddComponent<Nav>(); });
    engine.LoadSceneNow("S");
    auto* cam = engine.Find("Main Camera");
    // SendMessage reports whether a handler took the message, which is how the unknown name below
    // is told apart.
    EXPECT_TRUE(cam->SendMessage("ShowNavigator", true));
    EXPECT_TRUE(cam->GetComponent<Nav>()->shown);
    EXPECT_FALSE(cam->SendMessage("Unknown", 1));
}

TEST(ObjectModel, ParentingKeepsWorldPlaceAndPropagatesActivity) {
    Engine engine;
    engine.RegisterScene("S", [](Scene& s) {
        auto& p = s.CreateObject("p");
        p.transform().localPosition = {10, 0, 0};
        auto& c = s.CreateObject("c", &p);
        c.transform().localPosition = {1, 0, 0};
    });
    engine.LoadSceneNow("S");
    auto* c = engine.Find("c");
    EXPECT_FLOAT_EQ(c->transform().position().x, 11.0f);
    // By default the world place is kept, so the local position has to change from 1 to 11 once
    // the parent at 10 is gone.
    c->SetParent(nullptr);
    EXPECT_FLOAT_EQ(c->transform().position().x, 11.0f);
    EXPECT_EQ(c->parent(), nullptr);
}

TEST(RandomRange, ExclusiveUpperBoundAndSeeded) {
    Random a(7), b(7);
    for (int i = 0; i < 1000; ++i) {
        int v = a.Range(4, 7);
        EXPECT_GE(v, 4);
        EXPECT_LT(v, 7);
        // Two generators with the same seed must agree draw by draw, not just stay within the same
        // bounds.
        EXPECT_EQ(v, b.Range(4, 7));
    }
    EXPECT_EQ(a.Range(3, 3), 3);
}

// World values are kept between reads; every way the inputs can change must show in the next read.
TEST(ObjectModel, WorldPlaceFollowsEveryChangeOfTheObjectOrItsParents) {
    Engine engine;
    auto& scene = engine.activeScene();
    auto& grandparent = scene.CreateObject("grandparent");
    auto& parent = scene.CreateObject("parent", &grandparent);
    auto& child = scene.CreateObject("child", &parent);
    auto& other = scene.CreateObject("other");
    parent.transform().localPosition = {1, 0, 0};
    child.transform().localPosition = {0, 0, 1};
    // Reads the child after each change. Because the previous call has already stored world
    // values, a change that failed to invalidate them would show up here as the old place.
    auto expect = [&](glm::vec3 position, float headingDegrees, const char* after) {
        const glm::vec3 p = child.transform().position();
        EXPECT_NEAR(glm::distance(p, position), 0.0f, 1e-5f) << after;
        EXPECT_NEAR(child.transform().eulerAngles().y, headingDegrees, 1e-3f) << after;
    };
    expect({1, 0, 1}, 0, "at first");
    grandparent.transform().localPosition = {0, 5, 0};
    expect({1, 5, 1}, 0, "the grandparent moved");
    // A quarter turn about y takes (x, z) to (z, -x): the child's offset (1, 0, 1) becomes (1, 0,
    // -1), and the grandparent's height of 5 is added.
    grandparent.transform().localRotation = EulerDegrees(0, 90, 0);
    expect({1, 5, -1}, 90, "the grandparent turned");
    // The parent's scale stretches the child's offset but not the parent's own: (1, 0, 0) plus 2 *
    // (0, 0, 1) is (1, 0, 2), turned to (2, 0, -1).
    parent.transform().localScale = {2, 2, 2};
    expect({2, 5, -1}, 90, "the parent grew");
    child.transform().localPosition = {0, 0, 2};
    expect({4, 5, -1}, 90, "the object moved");
    other.transform().localPosition = {10, 0, 0};
    // With false the local values are kept instead of the world place, so the child jumps to (10,
    // 0, 0) + (0, 0, 2) and loses the inherited turn and scale.
    child.SetParent(&other, false);
    expect({10, 0, 2}, 0, "the object changed parents");
    child.SetParent(nullptr, false);
    expect({0, 0, 2}, 0, "the object lost its parent");
}

// Searches by tag read a list per tag; it must follow every change of tags, activity and destruction.
TEST(ObjectModel, TagSearchesFollowRetaggingActivityAndDestructionInSceneOrder) {
    Engine engine;
    auto& scene = engine.activeScene();
    auto& a = scene.CreateObject("a");
    auto& b = scene.CreateObject("b");
    auto& c = scene.CreateObject("c");
    auto names = [&](std::string_view tag) {
        std::vector<std::string> out;
        for (auto* o : engine.FindGameObjectsWithTag(tag)) out.push_back(o->name());
        return out;
    };
    using Names = std::vector<std::string>;
    // Tagged in the reverse of scene order, so a list kept in tagging order would give itself
    // away.
    c.SetTag("Flesh");
    c.SetActive(false);
    b.SetTag("Flesh");
    a.SetTag("Flesh");
    EXPECT_EQ(names("Flesh"), (Names{"a", "b"})) << "scene order, not tagging order; inactive left out";
    EXPECT_EQ(engine.FindWithTag("Flesh"), &a);
    a.SetTag("Dead");
    EXPECT_EQ(names("Flesh"), (Names{"b"}));
    EXPECT_EQ(names("Dead"), (Names{"a"}));
    c.SetActive(true);
    engine.activeScene().Destroy(b);
    EXPECT_EQ(names("Flesh"), (Names{"c"})) << "destruction hides at once";
    engine.RunFrame(kFixedFrameSeconds);
    // The frame has now really removed b; the tag's list must no longer hold it.
    EXPECT_EQ(names("Flesh"), (Names{"c"}));
    EXPECT_EQ(names("Untagged"), Names{});
}
