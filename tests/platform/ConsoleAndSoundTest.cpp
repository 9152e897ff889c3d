/*
 * Drives the console overlay and the SDL mixer sound backend through an Engine, with no window.
 * The console test queues keys and text into Input, steps fixed frames so the overlay can take
 * them, then checks the input line, history and draw commands. The sound test plays clips through
 * a real backend, then makes device creation fail. Both judge results by visible state or log
 * lines.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/mixer/MixerAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/ConsoleOverlay.h"

namespace {

using namespace engine;

TEST(ConsoleOverlay, BackquoteOpensTypedLinesRunAndRepliesShow) {
    Engine engine;
    auto& input = engine.Add(std::make_unique<Input>());
    auto& console = engine.Add(std::make_unique<ConsoleOverlay>());
    std::vector<std::string> ran;
    // The two-line reply must come back as two separate history entries after the echoed command.
    console.SetRunner([&](const std::string& line) {
        ran.push_back(line);
        return std::string("ok\nsecond line");
    });
    // Press and release get a frame each, so every call is one complete keystroke and consecutive
    // presses of the same key stay distinct.
    auto press = [&](Key key) {
        input.QueueKey(key, true);
        engine.RunFrame(kFixedFrameSeconds);
        input.QueueKey(key, false);
        engine.RunFrame(kFixedFrameSeconds);
    };

    // This text waits in the same frame as the opening Backquote, yet must not reach the input
    // line.
    input.QueueText("ignored while closed");
    press(Key::Backquote);
    ASSERT_TRUE(console.open());
    EXPECT_EQ(console.inputLine(), "");
    input.QueueText("tap Pla\xc3\xa9");
    engine.RunFrame(kFixedFrameSeconds);
    press(Key::Backspace);  // removes the two-byte character whole
    // The toggle key also produces a character, so the backquote is dropped from typed text and
    // only "y" is added.
    input.QueueText("y`");
    engine.RunFrame(kFixedFrameSeconds);
    EXPECT_EQ(console.inputLine(), "tap Play");
    press(Key::Enter);
    EXPECT_EQ(ran, std::vector<std::string>{"tap Play"});
    EXPECT_EQ(console.inputLine(), "");
    EXPECT_EQ(console.history(), (std::deque<std::string>{"> tap Play", "ok", "second line"}));
    press(Key::Enter);
    EXPECT_EQ(ran.size(), 1u) << "an empty line runs nothing";

    UiBatch batch;
    console.Draw(engine, batch);
    EXPECT_EQ(batch.commands().size(), 5u) << "panel, three history lines, prompt";
    press(Key::Backquote);
    EXPECT_FALSE(console.open());
}

TEST(MixerAudioBackend, PlaysThroughTheMixerOrFallsBackToSilenceWithOneLine) {
    Engine engine;
    auto& audio = engine.Add(std::make_unique<AudioSystem>());
    auto backend = MixerAudioBackend::Create(engine.log);  // the tests' dummy audio driver
    ASSERT_NE(backend, nullptr) << engine.log.Lines().back();
    audio.SetBackend(std::move(backend));
    auto& source = engine.activeScene().CreateObject("speaker").AddComponent<AudioSource>(
        AudioClip::Tone("beep", 440.0f, 0.3), true);
    source.Play();
    source.Pause();
    audio.backend().PauseAll();
    audio.backend().ResumeAll();
    source.UnPause();
    source.PlayOneShot(AudioClip::FromFile("missing", "/nonexistent/missing.wav", 1.0));
    source.PlayOneShot(AudioClip::FromFile("missing", "/nonexistent/missing.wav", 1.0));
    source.Stop();
    EXPECT_EQ(std::count_if(engine.log.Lines().begin(), engine.log.Lines().end(),
                            [](const std::string& l) { return l.starts_with("Cannot load sound"); }),
              1)
        << "a missing file is reported once";
    audio.SetBackend(nullptr);

    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Clearing first means the single line expected below can only come from the failed Create.
    engine.log.Clear();
    EXPECT_EQ(MixerAudioBackend::Create(engine.log), nullptr);
    ASSERT_EQ(engine.log.Lines().size(), 1u);
    EXPECT_TRUE(engine.log.Lines()[0].starts_with("No audio device, sound is off"));
    // Restores the environment for later tests in this process; a variable that was unset is
    // removed, not left empty.
    if (previous)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
