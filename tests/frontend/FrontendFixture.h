/*
 * Drives the game's screens in simulated time, so a wait of seconds costs only the frames it
 * stands for. A test loads a scene, taps controls and runs frames, then reads objects by path, the
 * store or the log. Only Load, Run and Tap advance the game; the other helpers just look.
 */
#pragma once
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEventSystem.h"
#include "game/ads/AdManager.h"
#include "kits/adnet/AdNetwork.h"
#include "scenes/SceneRegistry.h"

// The game's real scenes on a fresh in-memory store; taps go through the raycaster like a finger's.
struct FrontendFixture : ::testing::Test {
    // Must stay the first member: those below are initialised in order of declaration and add
    // themselves to it. The engine takes over each service, and the members are references to
    // them.
    engine::Engine engine;
    engine::Input& input = engine.Add(std::make_unique<engine::Input>());
    engine::UiEventSystem& events = engine.Add(std::make_unique<engine::UiEventSystem>());
    engine::AudioSystem& audio = engine.Add(std::make_unique<engine::AudioSystem>());
    engine::SettingsStore& store = engine.Add(engine::SettingsStore::InMemory());
    engine::Device& device = engine.Add(std::make_unique<engine::Device>());
    // No ad fills here, so every ad call of the screens shows in the log as finding nothing.
    adnet::AdNetwork& ads = engine.Add(std::make_unique<adnet::AdNetwork>(engine));

    FrontendFixture() {
        // Static fields of the game classes survive from one test to the next in the same process,
        // so they are reset before the scenes are registered and again in the destructor.
        scenes::ResetGameClassWideState();
        scenes::RegisterAll(engine);
        ads.SetFillRate(0.0);
    }
    ~FrontendFixture() override { scenes::ResetGameClassWideState(); }

    void Load(const char* scene) {
        // A failed ASSERT in a helper leaves only the helper; the calling test carries on.
        ASSERT_TRUE(engine.LoadSceneNow(scene));
        engine.RunFixedFrames(1);
    }
    // Sixty frames make a second. Rounding keeps a product that lands just below a whole number
    // from losing a frame.
    void Run(double seconds) { engine.RunFixedFrames(static_cast<int>(std::lround(seconds * 60.0))); }

    engine::GameObject* Find(const std::string& path) const { return engine.Find(path); }
    bool Active(const std::string& path) const {
        auto* o = Find(path);
        return o && o->activeInHierarchy();
    }
    // Taps the centre of the control at `path`; it must be the front control there.
    void Tap(const std::string& path) {
        auto* object = Find(path);
        ASSERT_NE(object, nullptr) << path << " is not active";
        auto* rect = object->GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr) << path;
        const glm::vec2 centre = rect->WorldRect().center();
        // Compares the control in front with the target, so a panel lying over a button fails here
        // and not as a tap without effect.
        ASSERT_EQ(engine::UiEventSystem::ControlAt(centre), object->GetComponent<engine::Selectable>())
            << path << " is covered at its centre";
        // The tap is only queued; the frames run next deal with it, and they count towards any
        // delay the tap starts.
        input.QueueTap(centre);
        engine.RunFixedFrames(2);
    }
    // False also when the path finds nothing or the object has no Selectable.
    bool Interactable(const std::string& path) const {
        auto* o = Find(path);
        auto* s = o ? o->GetComponent<engine::Selectable>() : nullptr;
        return s && s->interactable();
    }
    std::string TextOf(const std::string& path) const {
        auto* o = Find(path);
        auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
        // The marker keeps a wrong path from passing as an empty text, which a test may well
        // expect.
        return t ? t->text() : "<no text at " + path + ">";
    }
    int Get(std::string_view key) const { return store.GetInt(key); }
    bool Logged(std::string_view line) const { return engine.log.Contains(line); }
    int Count(std::string_view line) const {
        int n = 0;
        // Counts lines equal to the whole text; one that merely contains it is not counted.
        for (auto& l : engine.log.Lines()) n += l == line;
        return n;
    }
};
