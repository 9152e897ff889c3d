#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

using namespace engine;

TEST(AudioSourceTest, PlaysPausesAndRecordsWhatWasPlayed) {
    Engine engine;
    auto& audio = engine.Add(std::make_unique<AudioSystem>());
    engine.RegisterScene("S", [](Scene& s) {
        s.CreateObject("music").AddComponent<AudioSource>(AudioClip::Tone("theme", 440, 2.0));
    });
    engine.LoadSceneNow("S");
    auto& source = *engine.Find("music")->GetComponent<AudioSource>();
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    engine.RunFixedFrames(60);
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    engine.RunFixedFrames(600);
    source.UnPause();
    EXPECT_TRUE(source.isPlaying());  // a paused clip keeps its place
    engine.RunFixedFrames(61);
    EXPECT_FALSE(source.isPlaying());
    source.PlayOneShot(AudioClip::Tone("click", 880, 0.05));
    EXPECT_EQ(audio.played(), (std::vector<std::string>{"theme", "click"}));
}

// The device opens at the first sound, or else at the start of the second frame, and only once.
TEST(AudioSystemTest, ABackendSetForLaterOpensAtTheFirstSoundOrTheSecondFrame) {
    for (const bool soundFirst : {false, true}) {
        Engine engine;
        auto& audio = engine.Add(std::make_unique<AudioSystem>());
        int opened = 0;
        SilentAudioBackend* device = nullptr;
        audio.SetBackendLater([&]() -> std::unique_ptr<AudioBackend> {
            ++opened;
            auto backend = std::make_unique<SilentAudioBackend>();
            device = backend.get();
            return backend;
        });
        engine.RegisterScene("S", [](Scene& s) {
            s.CreateObject("speaker").AddComponent<AudioSource>(AudioClip::Tone("beep", 440, 0.2));
        });
        engine.LoadSceneNow("S");
        engine.RunFrame(kFixedFrameSeconds);
        audio.PauseAll();
        audio.ResumeAll();
        EXPECT_EQ(opened, 0) << "nothing plays yet, so there is nothing to pause";
        if (soundFirst) {
            engine.Find("speaker")->GetComponent<AudioSource>()->Play();
            EXPECT_EQ(opened, 1);
            ASSERT_NE(device, nullptr);
            ASSERT_EQ(device->events.size(), 1u) << "the first sound reaches the device it opened";
            EXPECT_EQ(device->events[0].clip, "beep");
        }
        engine.RunFixedFrames(3);
        EXPECT_EQ(opened, 1) << (soundFirst ? "sound first" : "frames only");
        EXPECT_EQ(&audio.backend(), device);
    }

    Engine engine;
    auto& audio = engine.Add(std::make_unique<AudioSystem>());
    AudioBackend& silent = audio.backend();
    int tries = 0;
    audio.SetBackendLater([&]() -> std::unique_ptr<AudioBackend> {
        ++tries;
        return nullptr;
    });
    engine.RunFixedFrames(3);
    EXPECT_EQ(&audio.backend(), &silent) << "no device: the silent backend stays";
    EXPECT_EQ(tries, 1);
}

TEST(AnimatorTest, ParametersAndLegacyClips) {
    Engine engine;
    engine.RegisterScene("S", [](Scene& s) {
        auto& o = s.CreateObject("dog");
        o.AddComponent<Animator>();
        o.AddComponent<Animation>().AddClip("walk", {1.0f, true});
    });
    engine.LoadSceneNow("S");
    auto& anim = *engine.Find("dog")->GetComponent<Animator>();
    anim.SetBool("IDleRun", true);
    anim.SetInteger("AnimState", 2);
    EXPECT_TRUE(anim.GetBool("IDleRun"));
    EXPECT_EQ(anim.GetInteger("AnimState"), 2);
    EXPECT_FALSE(anim.GetBool("Missing"));
    EXPECT_FALSE(anim.HasParameter("BombFixing"));
    auto& legacy = *engine.Find("dog")->GetComponent<Animation>();
    EXPECT_FALSE(legacy.Play("run"));
    EXPECT_TRUE(legacy.Play("walk"));
    EXPECT_TRUE(legacy.IsPlaying("walk"));
}
