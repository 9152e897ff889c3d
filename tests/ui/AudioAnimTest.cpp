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
