/*
 * Builds the shooter's sounds from noise, bells and pitch sweeps, and loads the enemies' shouts
 * from recorded files. A sound is layered in a buffer, shaped, brought to a set level and turned
 * into a clip. Sounds without parameters are built on first call and held in a function's static.
 * Those that depend on a weapon, surface or line are held by the running engine, in maps reached
 * through one helper; with no engine they are made anew on each call.
 */
#include "kits/shooter/KitSounds.h"

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Synth.h"
#include "engine/core/AssetFolder.h"
#include "engine/core/Engine.h"

namespace kit::sounds {

namespace {

using engine::synth::Bell;
using engine::synth::Buffer;
using engine::synth::Sweep;
using engine::synth::WhiteNoise;

Buffer Noise(double seconds, std::uint32_t seed) {
    return WhiteNoise(seconds, seed);
}

// A short bright tick: the edge of every mechanical sound.
Buffer Click(float hz, double decay, std::uint32_t seed) {
    // The bell under the noise rings a little lower and twice as long: Click(3500, 0.004, ...)
    // pairs noise filtered at 3500 Hz with a bell at 2800 Hz that decays over 0.008 s.
    Buffer b = Noise(0.03, seed).HighPass(hz).Envelope(0.0, decay);
    b.Mix(Bell(0.04, hz * 0.8f, {1.0f, 2.7f}, decay * 2).Gain(0.3f));
    return b;
}

// A low thump that falls in pitch: the weight under a shot, a step or a landing.
Buffer Thump(double seconds, float fromHz, float toHz, double decay) {
    // The 2 ms rise softens the start, leaving the sharp edge to whatever it is mixed with.
    return Sweep(seconds, fromHz, toHz).Envelope(0.002, decay);
}

// Times are in seconds and filter and thump values in hertz. RecipeOf fills the fields by
// position, so a field moved or inserted here shifts the numbers in every recipe.
struct ShotRecipe {
    double length;
    float lowPass;
    double bodyDecay;
    float thumpFrom, thumpTo;
    double thumpDecay;
    float thumpGain;
    double echoDelay;
    float echoFeedback;
    int echoes;
    float echoDarken;
    float pitchReference;
};

ShotRecipe RecipeOf(WeaponClass kind) {
    switch (kind) {
        case WeaponClass::Pistol:
            return {0.4, 3500, 0.035, 190, 70, 0.04, 0.6f, 0.09, 0.35f, 3, 2500, 230};
        case WeaponClass::Smg:
            return {0.32, 5000, 0.028, 210, 90, 0.03, 0.5f, 0.08, 0.3f, 2, 3000, 300};
        case WeaponClass::Shotgun:
            return {0.9, 2000, 0.09, 95, 35, 0.1, 1.1f, 0.15, 0.4f, 3, 1500, 110};
        case WeaponClass::Sniper:
            return {1.4, 2600, 0.1, 75, 30, 0.15, 1.2f, 0.25, 0.45f, 4, 1200, 90};
        case WeaponClass::MachineGun:
            return {0.45, 3000, 0.05, 125, 50, 0.05, 0.9f, 0.1, 0.3f, 2, 2000, 140};
        // Rifles use this one, as does any class without a case of its own.
        default:
            return {0.65, 4500, 0.06, 115, 45, 0.07, 0.9f, 0.12, 0.4f, 4, 2000, 160};
    }
}

Buffer MakeShot(const ShotRecipe& r, float pitch, std::uint32_t seed) {
    // Shifts the filter and the thump together, with 1 meaning the recipe as written. A rifle at
    // pitch 80 would be 80 / 160 = 0.5 and is held at 0.6, so an extreme pitch still sounds like
    // its weapon.
    const float shade = std::clamp(pitch / r.pitchReference, 0.6f, 1.6f);
    Buffer b(r.length);
    b.Mix(Noise(0.006, seed).HighPass(2500).Envelope(0.0, 0.0015), 1.0f);  // the crack
    // A seed of its own, so that the body is not the same noise as the crack.
    b.Mix(Noise(r.length * 0.6, seed + 1).LowPass(r.lowPass * shade, 2).Envelope(0.001, r.bodyDecay), 1.0f);
    b.Mix(Thump(r.length * 0.5, r.thumpFrom * shade, r.thumpTo * shade, r.thumpDecay), r.thumpGain);
    // Saturated before the echo, so the repeats carry the thickened shot and do not distort one
    // another.
    b.Saturate(2.5f).Echo(r.echoDelay, r.echoFeedback, r.echoes, r.echoDarken);
    // The fade keeps the cut end from clicking. Normalizing comes last, so the final level does
    // not depend on the gains above.
    b.FadeOut(0.05).Normalize(0.95f);
    return b;
}

// Clips made once for the engine that plays them, kept as long as it runs.
struct MadeClips final : engine::Subsystem {
    std::map<std::pair<WeaponClass, int>, engine::AudioClipRef> shots;
    std::map<std::pair<Surface, int>, engine::AudioClipRef> footsteps;
    std::map<Surface, engine::AudioClipRef> landings;
    std::map<std::string, engine::AudioClipRef> shouts;
};

// Where the current engine keeps the clip of `key`; without an engine, the caller's own `loose`.
template <typename Map, typename Key>
engine::AudioClipRef& Kept(Map MadeClips::*clips, const Key& key, engine::AudioClipRef& loose) {
    if (!engine::Engine::HasCurrent()) return loose;
    return (engine::Engine::Current().Ensure<MadeClips>().*clips)[key];
}

}  // namespace

engine::AudioClipRef Shot(WeaponClass kind, float pitch) {
    engine::AudioClipRef loose;
    // The key drops the fraction of the pitch: 230.2 and 230.9 share whichever clip was made
    // first.
    auto& clip = Kept(&MadeClips::shots, std::pair{kind, static_cast<int>(pitch)}, loose);
    if (!clip) {
        // Indexed by the value of WeaponClass, so the names must stay in the order of that enum.
        static constexpr const char* kNames[] = {"knife",   "pistol", "smg",         "rifle",
                                                 "shotgun", "sniper", "machine gun", "grenade"};
        clip = MakeShot(RecipeOf(kind), pitch, static_cast<std::uint32_t>(pitch) * 7u + 3u)
                   .ToClip(std::string(kNames[static_cast<size_t>(kind)]) + " shot " +
                           std::to_string(static_cast<int>(pitch)));
    }
    return clip;
}

engine::AudioClipRef EnemyShot() {
    static const engine::AudioClipRef clip = [] {
        ShotRecipe r = RecipeOf(WeaponClass::Rifle);
        // Duller than the 4500 of the plain rifle recipe and with a longer echo, which sets enemy
        // fire apart from a rifle shot made by Shot.
        r.lowPass = 3800;
        r.echoFeedback = 0.45f;
        return MakeShot(r, 150, 91).ToClip("enemy shot");
    }();
    return clip;
}

engine::AudioClipRef DryFire() {
    // The lambda lets a build of several steps fill a constant that is made just once; the other
    // fixed sounds below work the same way.
    static const engine::AudioClipRef clip = [] {
        return Click(3500, 0.004, 5).Normalize(0.5f).ToClip("dry fire");
    }();
    return clip;
}

engine::AudioClipRef MagazineOut() {
    static const engine::AudioClipRef clip = [] {
        Buffer b = Click(1800, 0.006, 11);
        // The scrape starts 20 ms after the click, so the release is heard before the slide.
        b.Mix(Noise(0.22, 12).BandPass(2600, 2).Envelope(0.02, 0.05), 0.6f, 0.02);
        return b.Normalize(0.55f).ToClip("magazine out");
    }();
    return clip;
}

engine::AudioClipRef MagazineIn() {
    static const engine::AudioClipRef clip = [] {
        Buffer b = Noise(0.1, 21).BandPass(2200, 2).Envelope(0.01, 0.03);
        // The slide comes first, then the thump at 60 ms and the click at 65 ms, close enough to
        // be heard as one impact.
        b.Mix(Thump(0.1, 300, 150, 0.02), 0.8f, 0.06);
        b.Mix(Click(2400, 0.005, 22), 1.0f, 0.065);
        return b.Normalize(0.6f).ToClip("magazine in");
    }();
    return clip;
}

engine::AudioClipRef BoltRack() {
    static const engine::AudioClipRef clip = [] {
        Buffer b = Noise(0.1, 31).BandPass(3000, 2).Envelope(0.005, 0.04);
        b.Mix(Click(2000, 0.006, 32), 1.0f, 0.0);
        // The second half of the action: a ring and another click, both at 0.12 s, after the 0.1 s
        // of sliding noise is over. The two clicks use different seeds so they are not identical.
        b.Mix(Bell(0.15, 1200, {1.0f, 2.3f, 4.1f}, 0.03), 0.5f, 0.12);
        b.Mix(Click(2600, 0.006, 33), 1.0f, 0.12);
        return b.Normalize(0.6f).ToClip("bolt rack");
    }();
    return clip;
}

engine::AudioClipRef WeaponSwitch() {
    static const engine::AudioClipRef clip = [] {
        Buffer b = Noise(0.2, 41).LowPass(1500).Envelope(0.05, 0.06);
        b.Mix(Click(2200, 0.005, 42), 0.8f, 0.15);
        return b.Normalize(0.4f).ToClip("weapon switch");
    }();
    return clip;
}

engine::AudioClipRef KnifeSwing() {
    static const engine::AudioClipRef clip = [] {
        // The slow 0.12 s rise is what makes this a swish; with a sharp start the same noise would
        // sound like a hit.
        return Noise(0.3, 51)
            .BandPass(1400, 1.5f)
            .HighPass(400)
            .Envelope(0.12, 0.06)
            .Normalize(0.5f)
            .ToClip("knife swing");
    }();
    return clip;
}

engine::AudioClipRef KnifeHit() {
    static const engine::AudioClipRef clip = [] {
        Buffer b = Thump(0.2, 200, 80, 0.04);
        b.Mix(Noise(0.15, 61).LowPass(900).Envelope(0.005, 0.04), 0.8f);
        return b.Normalize(0.7f).ToClip("knife hit");
    }();
    return clip;
}

engine::AudioClipRef GrenadeThrow() {
    static const engine::AudioClipRef clip = [] {
        Buffer b = Bell(0.25, 3200, {1.0f, 2.4f}, 0.12);
        // The gain comes before the mix, so it quiets the bell alone and not the rush of noise
        // that follows 0.1 s later.
        b.Gain(0.4f).Mix(Noise(0.3, 71).BandPass(1100, 1.5f).Envelope(0.1, 0.07), 1.0f, 0.1);
        return b.Normalize(0.5f).ToClip("grenade throw");
    }();
    return clip;
}

engine::AudioClipRef GrenadeBounce() {
    static const engine::AudioClipRef clip = [] {
        Buffer b = Bell(0.25, 900, {1.0f, 2.1f, 3.4f}, 0.04);
        b.Mix(Thump(0.1, 250, 120, 0.02), 0.8f);
        return b.Normalize(0.5f).ToClip("grenade bounce");
    }();
    return clip;
}

engine::AudioClipRef Explosion() {
    static const engine::AudioClipRef clip = [] {
        // Longer than its longest layer of 2.0 s, which leaves room for the echoes to die away.
        Buffer b(2.6);
        b.Mix(Noise(2.0, 81).LowPass(900, 2).Envelope(0.005, 0.35), 1.0f);
        b.Mix(Thump(1.2, 60, 25, 0.4), 1.5f);
        b.Mix(Noise(0.6, 82).HighPass(1500).Envelope(0.0, 0.08), 0.4f);
        b.Saturate(3.0f).Echo(0.3, 0.5f, 4, 600);
        return b.FadeOut(0.2).Normalize(0.98f).ToClip("explosion");
    }();
    return clip;
}

engine::AudioClipRef Footstep(Surface surface, int take) {
    // Wraps a count of either sign into 0 to 2, so a caller can pass a running step counter: 7
    // gives 1 and -1 gives 2.
    take = ((take % 3) + 3) % 3;
    engine::AudioClipRef loose;
    auto& clip = Kept(&MadeClips::footsteps, std::pair{surface, take}, loose);
    if (clip) return clip;
    // Distinct for each surface and take, since the take stays below 10: surface 2, take 1 gives
    // 121. The noise of a given step is thereby the same each time it is built.
    const auto seed = static_cast<std::uint32_t>(100 + static_cast<int>(surface) * 10 + take);
    // The three takes sit at 0.92, 1 and 1.08 of the base pitch.
    const float vary = 1.0f + 0.08f * static_cast<float>(take - 1);
    // Grains: sparse bursts that make sand and snow crunch.
    const auto grains = [seed](Buffer b, double density) {
        // A second noise picks the grains: a sample is tripled when the pick's size passes 1 -
        // density (0.95 for sand) and cut to 0.3 otherwise. Its seed differs from that of the
        // sound, so the choice does not follow the samples it acts on.
        engine::synth::Noise pick(seed * 31u);
        for (size_t i = 0; i < b.size(); ++i)
            if (std::abs(pick.Next()) > 1.0 - density)
                b[i] *= 3.0f;
            else
                b[i] *= 0.3f;
        return b;
    };
    Buffer b(0.2);
    switch (surface) {
        case Surface::Metal:
            b.Mix(Bell(0.2, 420 * vary, {1.0f, 2.6f, 4.3f}, 0.05), 0.5f);
            b.Mix(Click(2500, 0.004, seed), 0.6f);
            break;
        case Surface::Wood:
            b.Mix(Thump(0.12, 190 * vary, 140, 0.03), 1.0f);
            b.Mix(Noise(0.08, seed).LowPass(2000).Envelope(0.002, 0.015), 0.5f);
            break;
        case Surface::Sand:
            // Sand does not use `vary`; its takes differ by seed alone. The grains are cut before
            // the envelope, so the burst still swells and dies smoothly.
            b.Mix(grains(Noise(0.15, seed).LowPass(4000), 0.05).Envelope(0.01, 0.045), 1.0f);
            break;
        case Surface::Snow:
            b.Mix(grains(Noise(0.18, seed).BandPass(2000 * vary, 1.2f), 0.08).Envelope(0.015, 0.06), 1.0f);
            break;
        case Surface::Dirt:
        case Surface::Flesh:
            b.Mix(Noise(0.12, seed).LowPass(2500 * vary).Envelope(0.005, 0.03), 1.0f);
            b.Mix(Thump(0.08, 120, 70, 0.02), 0.5f);
            break;
        case Surface::Concrete:
            b.Mix(Noise(0.1, seed).HighPass(400).LowPass(5000 * vary).Envelope(0.002, 0.018), 1.0f);
            b.Mix(Thump(0.08, 150 * vary, 80, 0.02), 0.4f);
            break;
    }
    // Kept well below the level of the shots, 0.35 against 0.95, and stored in the slot for the
    // next call.
    clip = b.FadeOut(0.02).Normalize(0.35f).ToClip("footstep " + std::to_string(static_cast<int>(surface)) +
                                                   "." + std::to_string(take));
    return clip;
}

engine::AudioClipRef Landing(Surface surface) {
    engine::AudioClipRef loose;
    auto& clip = Kept(&MadeClips::landings, surface, loose);
    if (clip) return clip;
    Buffer b = Thump(0.3, 120, 50, 0.06);
    const auto& step = *Footstep(surface, 1);
    // The step's samples are whole numbers, so they are scaled back to the -1 to 1 range of a
    // buffer: 16384 becomes about 0.5. The loop checks both sizes in case the length rounds to a
    // different count.
    Buffer s(step.length);
    for (size_t i = 0; i < s.size() && i < step.samples.size(); ++i)
        s[i] = static_cast<float>(step.samples[i]) / 32767.0f;
    // The step was normalized to 0.35, so this brings its peak to about 0.53 against the thump.
    b.Mix(s, 1.5f);
    clip = b.Normalize(0.6f).ToClip("landing " + std::to_string(static_cast<int>(surface)));
    return clip;
}

engine::AudioClipRef HitConfirm() {
    static const engine::AudioClipRef clip = [] {
        Buffer b = Bell(0.09, 2200, {1.0f, 1.5f}, 0.015);
        b.Mix(Click(4000, 0.002, 91), 0.5f);
        return b.Normalize(0.45f).ToClip("hit confirm");
    }();
    return clip;
}

engine::AudioClipRef KillConfirm() {
    static const engine::AudioClipRef clip = [] {
        Buffer b = Bell(0.4, 1320, {1.0f, 2.0f, 3.0f}, 0.12);
        // A second note 70 ms later and a third higher in frequency (1760 against 1320), so a kill
        // rises where a plain hit is one short ping.
        b.Mix(Bell(0.4, 1760, {1.0f, 2.0f, 3.0f}, 0.12), 1.0f, 0.07);
        return b.FadeOut(0.05).Normalize(0.55f).ToClip("kill confirm");
    }();
    return clip;
}

engine::AudioClipRef PlayerHurt() {
    static const engine::AudioClipRef clip = [] {
        Buffer b = Thump(0.25, 160, 60, 0.06);
        b.Mix(Noise(0.2, 101).LowPass(600).Envelope(0.005, 0.05), 0.7f);
        return b.Normalize(0.6f).ToClip("player hurt");
    }();
    return clip;
}

engine::AudioClipRef Pickup() {
    static const engine::AudioClipRef clip = [] {
        Buffer b(0.45);
        // Three clicks 40 ms apart, each 300 Hz above the last (2000, 2300, 2600), lead into two
        // rising bells at 0.12 and 0.2 s.
        for (int i = 0; i < 3; ++i)
            b.Mix(Click(2000 + 300.0f * static_cast<float>(i), 0.005, 110u + static_cast<std::uint32_t>(i)),
                  0.7f, 0.04 * i);
        b.Mix(Bell(0.3, 660, {1.0f, 2.0f}, 0.08), 0.4f, 0.12);
        b.Mix(Bell(0.3, 990, {1.0f, 2.0f}, 0.08), 0.4f, 0.2);
        return b.FadeOut(0.05).Normalize(0.5f).ToClip("pickup");
    }();
    return clip;
}

engine::AudioClipRef BulletWhiz() {
    static const engine::AudioClipRef clip = [] {
        return Noise(0.22, 121)
            .BandPass(3200, 3.0f)
            .Envelope(0.06, 0.04)
            .Normalize(0.4f)
            .ToClip("bullet whiz");
    }();
    return clip;
}

engine::AudioClipRef BodyFall() {
    static const engine::AudioClipRef clip = [] {
        Buffer b = Thump(0.25, 100, 45, 0.07);
        b.Mix(Noise(0.2, 131).LowPass(500).Envelope(0.005, 0.05), 0.6f);
        // A second, slightly lower thump 0.16 s later makes the body land in two parts.
        b.Mix(Thump(0.2, 90, 45, 0.05), 0.7f, 0.16);
        return b.Normalize(0.6f).ToClip("body fall");
    }();
    return clip;
}

// Picks among the recorded lines whose names start with the prefix for `shout`, and returns null
// when there are none, so callers have to allow for no clip.
engine::AudioClipRef EnemyShout(Shout shout, int take) {
    struct Line {
        std::string name;
        double seconds;
    };
    // The table is read once, on the first call; if the file cannot be opened the list stays empty
    // from then on.
    static const std::vector<Line> lines = [] {
        std::vector<Line> read;
        const std::string table = engine::AssetPath("sounds/voices.txt");
        std::ifstream in(table);
        if (!in && engine::Engine::HasCurrent())
            engine::Log("Cannot read " + table + ": the enemies shout nothing");
        std::string name;
        double seconds = 0.0;
        // Reads pairs of a name and a length in seconds, ending at the first entry that does not
        // parse. Lengths of zero or less are passed over.
        while (in >> name >> seconds)
            if (seconds > 0.0) read.push_back({name, seconds});
        return read;
    }();
    // Indexed by the value of Shout, so the order must match that enum.
    static constexpr const char* kPrefixes[] = {"enemy_contact_", "enemy_reload_", "enemy_hit_",
                                                "enemy_cover_",   "enemy_death_",  "enemy_grenade_"};
    // Pointers into `lines` stay good because that list does not change once it is read.
    std::vector<const Line*> takes;
    for (const Line& line : lines)
        if (line.name.starts_with(kPrefixes[static_cast<size_t>(shout)])) takes.push_back(&line);
    if (takes.empty()) return nullptr;
    // Wraps as in Footstep, over however many takes were found: with four, take 5 gives 1 and -1
    // gives 3.
    const Line& line = *takes[static_cast<size_t>(
        ((take % static_cast<int>(takes.size())) + static_cast<int>(takes.size())) %
        static_cast<int>(takes.size()))];
    engine::AudioClipRef loose;
    // Kept by the line's name, so a file is loaded at most once for each engine.
    auto& clip = Kept(&MadeClips::shouts, line.name, loose);
    if (!clip)
        clip = engine::AudioClip::FromFile(line.name, engine::AssetPath("sounds/" + line.name + ".ogg"),
                                           line.seconds);
    return clip;
}

}  // namespace kit::sounds
