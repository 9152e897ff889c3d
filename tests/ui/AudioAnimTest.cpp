/*
 * Plays sounds and samples animation clips in a small engine and checks what comes out. The audio
 * tests play clips through sources, then read the list of played names, the number of voices and
 * the gains that a silent backend was given. The animation tests blend clips into poses and apply
 * a pose to a two-bone skeleton. Running frames moves playback on, so the frame counts are chosen
 * against the lengths of the clips.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/Skeleton.h"
#include "engine/audio/AudioListener.h"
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
    // At 60 frames a second, these 60 frames and the 61 after the pause come to just over the
    // clip's 2 seconds. The 600 paused frames between them must not count, or the clip would be
    // over before UnPause.
    engine.RunFixedFrames(60);
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    engine.RunFixedFrames(600);
    source.UnPause();
    EXPECT_TRUE(source.isPlaying());  // a paused clip keeps its place
    engine.RunFixedFrames(61);
    EXPECT_FALSE(source.isPlaying());
    source.PlayOneShot(AudioClip::Tone("click", 880, 0.05));
    // "theme" is listed once: going on after a pause is not a new play.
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
            // The system takes over ownership on return; the plain pointer is kept so the test can
            // look into the device.
            device = backend.get();
            return backend;
        });
        engine.RegisterScene("S", [](Scene& s) {
            s.CreateObject("speaker").AddComponent<AudioSource>(AudioClip::Tone("beep", 440, 0.2));
        });
        engine.LoadSceneNow("S");
        // The first frame alone must not open the device, and neither must pausing or resuming
        // everything.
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
        // In the frames-only round the device opens during these frames; in the other it is
        // already open and must not be opened again.
        engine.RunFixedFrames(3);
        EXPECT_EQ(opened, 1) << (soundFirst ? "sound first" : "frames only");
        EXPECT_EQ(&audio.backend(), device);
    }

    Engine engine;
    auto& audio = engine.Add(std::make_unique<AudioSystem>());
    // The backend present from the start, kept by reference so that its address can be compared
    // later.
    AudioBackend& silent = audio.backend();
    int tries = 0;
    audio.SetBackendLater([&]() -> std::unique_ptr<AudioBackend> {
        ++tries;
        return nullptr;
    });
    engine.RunFixedFrames(3);
    EXPECT_EQ(&audio.backend(), &silent) << "no device: the silent backend stays";
    // After a failed attempt the factory is dropped, not called again in each frame.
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
    // A bool that was never set reads as false instead of failing.
    EXPECT_FALSE(anim.GetBool("Missing"));
    EXPECT_FALSE(anim.HasParameter("BombFixing"));
    auto& legacy = *engine.Find("dog")->GetComponent<Animation>();
    // Play reports through its result whether the clip was added under that name.
    EXPECT_FALSE(legacy.Play("run"));
    EXPECT_TRUE(legacy.Play("walk"));
    EXPECT_TRUE(legacy.IsPlaying("walk"));
}

// Positional voices are heard from the listener: fainter with distance, panned to their side, and
// followed as the listener turns; past the voice cap the quietest voice gives way.
TEST(AudioSystemTest, PositionalVoicesFadeWithDistancePanToTheirSideAndTheQuietestGiveWay) {
    Engine engine;
    auto& audio = engine.Add(std::make_unique<AudioSystem>());
    // This cast holds only while the default backend of an AudioSystem is the silent one.
    auto& device = static_cast<SilentAudioBackend&>(audio.backend());
    engine.RegisterScene("S", [](Scene& s) {
        s.CreateObject("ears").AddComponent<AudioListener>();  // at the origin, right is +x
        auto& left = s.CreateObject("left");
        left.transform().SetPosition({-10, 0, 0});
        auto& source = left.AddComponent<AudioSource>();
        source.positional = true;
        source.minDistance = 2.0f;
        source.maxDistance = 50.0f;
    });
    engine.LoadSceneNow("S");
    auto& source = *engine.Find("left")->GetComponent<AudioSource>();
    const auto shot = AudioClip::Tone("shot", 200, 1.0);
    source.PlayOneShot(shot);
    // The last entry by key is read as the newest voice, which relies on later voices having
    // higher keys.
    const VoiceGains fromLeft = device.gains.rbegin()->second;
    // The source is 10 away with a minDistance of 2, so the volume is 2 / 10 = 0.2.
    EXPECT_NEAR(fromLeft.volume, 0.2f, 1e-3f) << "two metres of full volume, then falling as 2 / distance";
    EXPECT_GT(fromLeft.left, 0.95f);
    EXPECT_LT(fromLeft.right, 0.05f);

    // The listener turns round: the same voice is now on the right.
    engine.Find("ears")->transform().SetRotation(EulerDegrees(0, 180, 0));
    // The voice is already playing, so its gains change only when a frame works them out again.
    engine.RunFrame(kFixedFrameSeconds);
    EXPECT_GT(device.gains.rbegin()->second.right, 0.95f);

    // Out of range: silent. Not positional: full and centred.
    engine.Find("left")->transform().SetPosition({0, 0, 60});
    // A distance of 60 lies beyond the maxDistance of 50, so the volume is exactly 0, but the
    // voice still takes up a place.
    source.PlayOneShot(shot);
    EXPECT_EQ(device.gains.rbegin()->second.volume, 0.0f);
    EXPECT_EQ(AudioSystem::Spatialize({}, {}, {1, 0, 0}), (VoiceGains{1, 1, 1}));

    audio.maxVoices = 3;
    audio.ClearPlayed();
    source.positional = false;
    source.volume = 0.5f;
    // The two earlier shots last 1 second and only one frame has run since the first, so both
    // still count.
    source.PlayOneShot(shot);  // the third voice, at half volume: the cap is reached
    EXPECT_EQ(audio.voicesPlaying(), 3);
    source.volume = 0.1f;
    source.PlayOneShot(AudioClip::Tone("whisper", 300, 1.0));
    EXPECT_EQ(audio.PlayCount("whisper"), 1) << "it takes the place of the silent far voice";
    source.volume = 0.05f;
    // At 0.05 it is below the whisper's 0.1, so no voice gives way, and the dropped sound is not
    // listed as played either.
    source.PlayOneShot(AudioClip::Tone("quieter", 300, 1.0));
    EXPECT_EQ(audio.PlayCount("quieter"), 0) << "quieter than everything playing: dropped";
    EXPECT_EQ(audio.voicesPlaying(), 3);
    // At 60 frames a second, 65 frames are a little more than the 1 second that each of these
    // clips lasts.
    engine.RunFixedFrames(65);
    EXPECT_EQ(audio.voicesPlaying(), 0) << "voices end with their clips";
}

// A clip passes through its keys, wraps round when it loops and holds its ends when it does not;
// layers blend towards a clip by their weight and an additive one turns on top of the pose.
TEST(AnimationClipTest, KeysAreMetLoopsWrapAndLayersBlendOrAdd) {
    using Key = AnimationClip::Key;
    // Swing turns only bone 0, to 40 degrees at half a second, and loops; lift moves only bone 1,
    // up by 1 over its second, and does not loop. As they share no bone, each can be checked
    // without the other.
    const AnimationClip swing("swing", 1.0f, true, 2, {{0, {Key{0.0f, {0, 0, 0}}, Key{0.5f, {40, 0, 0}}}}});
    const AnimationClip lift("lift", 1.0f, false, 2,
                             {{1, {Key{0.0f, {}, {0, 0, 0}}, Key{1.0f, {}, {0, 1, 0}}}}});
    const auto pitch = [](const BonePose& p) { return glm::degrees(glm::eulerAngles(p.rotation).x); };
    EXPECT_NEAR(pitch(swing.At(0, 0.5f)), 40.0f, 0.5f);
    EXPECT_NEAR(pitch(swing.At(0, 1.0f)), 0.0f, 0.5f) << "a loop comes round to its start";
    // 1.5 seconds in a loop of 1 second is the same place as 0.5, the key at 40 degrees.
    EXPECT_NEAR(pitch(swing.At(0, 1.5f)), 40.0f, 0.5f);
    EXPECT_NEAR(lift.At(1, 3.0f).offset.y, 1.0f, 1e-4f) << "a clip that does not loop holds its end";
    // A bit mask of the bones that have keys: bit 0 alone is 1.
    EXPECT_EQ(swing.keyed(), 1u);

    Pose pose(2);
    // Time 0.5 gives 40 degrees, and a weight of 0.5 from the rest pose leaves 20.
    swing.Blend(0.5f, 0.5f, pose);
    EXPECT_NEAR(pitch(pose[0]), 20.0f, 1.0f) << "half way to the clip";
    lift.Blend(1.0f, 1.0f, pose, 1u);  // a mask without bone 1 leaves it alone
    EXPECT_EQ(pose[1].offset, glm::vec3(0.0f));
    // Add turns by the clip's full 40 degrees on top of the 20 already there, where Blend at
    // weight 1 would have replaced them and given 40.
    swing.Add(0.5f, 1.0f, pose);
    EXPECT_NEAR(pitch(pose[0]), 60.0f, 1.0f) << "added on top";

    Engine engine;
    engine.RegisterScene("S", [&](Scene& s) {
        auto& hip = s.CreateObject("hip");
        hip.transform().localPosition = {0, 1, 0};
        s.CreateObject("knee", &hip).transform().localPosition = {0, -0.5f, 0};
    });
    engine.LoadSceneNow("S");
    auto& skeleton = engine.Find("hip")->AddComponent<Skeleton>();
    // The order must match the bone numbers of the clips: the hip is bone 0, the knee bone 1.
    skeleton.bones = {engine.Find("hip"), engine.Find("knee")};
    Pose lifted(2);
    lift.Blend(1.0f, 1.0f, lifted);
    // The knee rests at y = -0.5 and the lift adds 1, which gives 0.5.
    skeleton.Apply(lifted);
    EXPECT_EQ(engine.Find("knee")->transform().localPosition, glm::vec3(0, 0.5f, 0))
        << "shifted from its rest place";
    // Offsets count from the rest place, not from the current one, so an empty pose undoes the
    // lift and repeated calls do not add up.
    skeleton.Apply(Pose(2));
    EXPECT_EQ(engine.Find("knee")->transform().localPosition, glm::vec3(0, -0.5f, 0)) << "back at rest";
}
