/*
 * Checks player settings at two levels: as plain values saved to and loaded from a store, and as
 * live settings in a running engine. The first two tests cover the round trip and the handling of
 * bad stored entries, which are reported in a list of problems while the remaining values survive.
 * The last one changes settings through the installed game object and expects controls, player,
 * display, sound and store to follow without a frame being run.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/DisplaySettings.h"
#include "engine/store/SettingsStore.h"
#include "game/settings/GameSettings.h"
#include "kits/shooter/KitPlayer.h"
#include "kits/touch/TouchControls.h"

namespace {

using settings::PlayerSettings;
using settings::Setting;
using touch::Action;
using touch::Binding;

TEST(PlayerSettings, WhatIsSavedLoadsBackAndANewStoreReadsTheDefaults) {
    auto store = engine::SettingsStore::InMemory();
    // Both loads below add to the same list, so the one check for emptiness at the end covers the
    // new store as well as the saved one.
    std::vector<std::string> problems;
    EXPECT_EQ(PlayerSettings::Load(*store, problems), PlayerSettings()) << "a new store";
    PlayerSettings changed;
    changed.Set(Setting::MouseSensitivity, 150);
    changed.Set(Setting::Quality, 0);
    // Set limits the value at once, so 1000 is already 100 when it is saved, and the comparison
    // with the reloaded settings still holds.
    changed.Set(Setting::FieldOfView, 1000);  // held at its top
    // Bind returns a message when it refuses, so a false result means that the key was accepted.
    ASSERT_FALSE(changed.bindings.Bind(Action::Jump, Binding::Of(engine::Key::J)));
    changed.Save(*store);
    EXPECT_EQ(store->GetInt("settings.mouseSensitivity"), 150);
    EXPECT_EQ(store->GetInt("settings.fieldOfView"), 100);
    EXPECT_EQ(store->GetInt("bind.key.jump"), Binding::Of(engine::Key::J).Code());
    EXPECT_EQ(PlayerSettings::Load(*store, problems), changed);
    EXPECT_TRUE(problems.empty());
}

// Mixes five unusable entries with one good one, InvertLook. A bad entry must not affect its
// neighbours, and each has to be reported.
TEST(PlayerSettings, UnusableStoredValuesAreNamedAndLoseNothingElse) {
    auto store = engine::SettingsStore::InMemory();
    store->SetInt("settings.uiScale", 500);
    store->SetInt("settings.invertLook", 1);
    store->SetInt("bind.key.fire", 77777);                                           // names no input
    store->SetInt("bind.key.reload", Binding::Of(engine::GamepadButton::A).Code());  // the pad's side
    store->SetInt("bind.key.pick", Binding::Of(engine::Key::Escape).Code());         // kept
    store->SetInt("bind.pad.jump", Binding::Of(engine::GamepadButton::X).Code());    // X reloads too
    std::vector<std::string> problems;
    const PlayerSettings loaded = PlayerSettings::Load(*store, problems);
    EXPECT_EQ(loaded.Get(Setting::UiScale), 100);
    EXPECT_TRUE(loaded.On(Setting::InvertLook));
    // A rejected key costs only its own action, which keeps the default key. A duplicate on the
    // gamepad side is different: that whole side returns to its defaults.
    const auto defaults = touch::Bindings::Defaults();
    for (Action a : {Action::Fire, Action::Reload, Action::Pick})
        EXPECT_EQ(loaded.bindings.keyboard(a), defaults.keyboard(a)) << touch::ActionName(a);
    EXPECT_EQ(loaded.bindings.gamepad(Action::Jump), defaults.gamepad(Action::Jump))
        << "a side giving one button to two actions goes back to its defaults";
    // Problems are listed as settings first, then keyboard entries, then the gamepad side, so the
    // size must be asserted before indexes up to 4 are read.
    ASSERT_EQ(problems.size(), 5u);
    EXPECT_EQ(problems[0], "settings.uiScale holds 500, outside 70..100; using 100");
    EXPECT_EQ(problems[1], "bind.key.fire holds 77777, which it can't be bound to; keeping the default");
    EXPECT_EQ(problems[4], "the stored gamepad bindings give one input to two actions; using the defaults");
}

TEST(GameSettings, ChangesApplyAtOnceAndAreStored) {
    engine::Engine engine;
    auto& store = engine.Add(engine::SettingsStore::InMemory());
    auto& controls = engine.Add(std::make_unique<touch::TouchControls>());
    auto& audio = engine.Add(std::make_unique<engine::AudioSystem>());
    auto& player = engine.activeScene().CreateObject("FPS Player").AddComponent<kit::KitPlayer>();
    // The store, controls, audio and player are in place before Install. The display settings are
    // fetched after it, as the test does not add them itself.
    auto& game = settings::Install(engine);
    auto& display = engine.Get<engine::DisplaySettings>();

    game.Set(Setting::MouseSensitivity, 200);
    game.Set(Setting::InvertLook, 1);
    game.Set(Setting::TouchControls, 2);
    game.Set(Setting::FieldOfView, 90);
    game.Set(Setting::Quality, 1);
    game.Set(Setting::Fullscreen, 1);
    // Settings are whole numbers and are converted where they apply: a sensitivity of 200 percent
    // becomes a factor of 2.0, and quality 1 below becomes a resolution scale of 0.75.
    EXPECT_FLOAT_EQ(controls.settings.mouseSensitivity, 2.0f);
    EXPECT_TRUE(controls.settings.invertLook);
    EXPECT_EQ(controls.settings.touchShown, touch::TouchShown::Never);
    EXPECT_FLOAT_EQ(player.fieldOfView, 90.0f);
    EXPECT_FLOAT_EQ(display.resolutionScale, 0.75f);
    EXPECT_TRUE(display.fullscreen);
    EXPECT_EQ(store.GetInt("settings.fieldOfView"), 90);

    // A volume reaches the music that plays at once, and not the effects.
    auto& music = engine.activeScene().CreateObject("Music").AddComponent<engine::AudioSource>(
        engine::AudioClip::Tone("tune", 440.0f, 1.0), true);
    music.channel = engine::AudioChannel::Music;
    music.volume = 0.5f;
    music.Play();
    // The cast is unchecked and relies on the audio system above running on the silent backend,
    // which records the gain of each voice instead of playing it.
    auto& silent = static_cast<engine::SilentAudioBackend&>(audio.backend());
    game.Set(Setting::MusicVolume, 40);
    // The source's own volume is multiplied by the channel's setting: 0.5 * 40 / 100 = 0.2, with
    // no need to start the music again.
    EXPECT_FLOAT_EQ(silent.gains.at(silent.events.back().voice).volume, 0.2f);
    game.Set(Setting::EffectsVolume, 10);
    auto& gun = engine.activeScene().CreateObject("Gun").AddComponent<engine::AudioSource>();
    gun.PlayOneShot(engine::AudioClip::Tone("shot", 880.0f, 0.1));
    // The newest event is now the shot. It follows the effects setting, 10 / 100 = 0.1, and not
    // the 40 set for music.
    EXPECT_FLOAT_EQ(silent.gains.at(silent.events.back().voice).volume, 0.1f);

    // A refused key returns the reason and leaves the old binding in place. A free key returns
    // nothing, and reaches both the live controls and the store.
    EXPECT_EQ(game.Bind(Action::Reload, Binding::Of(engine::Key::Q)), "Q is already bound to Grenade");
    EXPECT_EQ(controls.settings.bindings.keyboard(Action::Reload), Binding::Of(engine::Key::R));
    EXPECT_EQ(game.Bind(Action::Reload, Binding::Of(engine::Key::T)), std::nullopt);
    EXPECT_EQ(controls.settings.bindings.keyboard(Action::Reload), Binding::Of(engine::Key::T));
    EXPECT_EQ(store.GetInt("bind.key.reload"), Binding::Of(engine::Key::T).Code());
}

}  // namespace
