/*
 * Synthesises the sounds and music as sample buffers and hands them out as shared clips. A song is
 * a table of chords and layer gains that Compose renders bar by bar: drums, bass and arpeggio are
 * added into one buffer, the pad into a second that is low-passed before the two are joined and
 * levelled. The clip getters keep their clips in function-local statics, so the first call does
 * the rendering and later calls return the same clip.
 */
#include "scenes/Sounds.h"

#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "engine/audio/Synth.h"

#include "engine/core/Scene.h"

namespace scenes::sounds {

namespace {

using engine::synth::Bell;
using engine::synth::Buffer;
using engine::synth::WhiteNoise;

constexpr double kTau = 2.0 * std::numbers::pi;

// A song is bars of chords: every bar its chord's three notes (Hz), played by the layers a song asks for.
struct Song {
    const char* name;
    double bpm;
    // The first note of a chord is the one the bass plays, so the order within a chord matters. A
    // bar lasts four beats: eight bars at 128 bpm make 15 seconds.
    std::vector<std::array<float, 3>> bars;
    float kick, snare, hats, bass, pad, arp;  // the loudness of each layer, 0 for none
    int arpNotesPerBeat;
    float padBrightness;  // the pad's low-pass, Hz
};

// A decaying tone of a few harmonics: a plucked or struck note. Songs repeat their notes, so each is
// made once and copied.
class Plucks {
public:
    explicit Plucks(int rate) : rate_(rate) {}
    // Adds onto what `out` already holds, so notes may overlap; samples past its end are dropped,
    // which cuts off the tail of a song's last notes.
    void Add(std::vector<float>& out, size_t start, size_t length, float hz, float gain, double decay) {
        const auto& note = Note(length, hz, decay);
        for (size_t i = 0; i < note.size() && start + i < out.size(); ++i) out[start + i] += note[i] * gain;
    }

private:
    const std::vector<float>& Note(size_t length, float hz, double decay) {
        // The key leaves out the gain, which Add applies, so one stored note serves any loudness.
        // Pitch is keyed in steps of 0.1 Hz and decay in milliseconds, so notes closer than that
        // can share a buffer.
        auto& note = made_[{length, static_cast<int>(hz * 10.0f), static_cast<int>(decay * 1000.0)}];
        if (!note.empty()) return note;
        note.resize(length);
        for (size_t i = 0; i < length; ++i) {
            const double t = static_cast<double>(i) / rate_;
            // The attack takes 1/300 s, about 3 ms, because a start at full level would click; the
            // exponential then falls to about 37% every `decay` seconds.
            const double e = std::min(t * 300.0, 1.0) * std::exp(-t / decay);
            const double p = kTau * hz * t;
            note[i] = static_cast<float>(e * (std::sin(p) + 0.35 * std::sin(2 * p) + 0.12 * std::sin(3 * p)));
        }
        return note;
    }
    int rate_;
    std::map<std::tuple<size_t, int, int>, std::vector<float>> made_;
};

// Two slightly detuned saws a note of a chord, swelling in over a bar; made once a chord.
std::vector<float> PadBar(const std::array<float, 3>& chord, size_t samples, int rate) {
    std::vector<float> bar(samples);
    for (size_t i = 0; i < samples; ++i) {
        const double t = static_cast<double>(i) / rate;
        // Rises over the first 30% of the bar and falls over its last 50 ms, so bars whose saws
        // restart from zero phase join without a jump.
        const double swell = std::min(static_cast<double>(i) / (static_cast<double>(samples) * 0.3), 1.0) *
                             std::min(static_cast<double>(samples - i) / (rate * 0.05), 1.0);
        double v = 0.0;
        for (float hz : chord)
            for (double detune : {0.997, 1.003}) {
                // The fraction of the cycle count makes a saw from -1 to 1: 2.25 cycles leave
                // 0.25, which adds -0.5.
                const double cycle = t * hz * detune;
                v += 2.0 * (cycle - std::floor(cycle)) - 1.0;
            }
        // Three notes with two saws each are six voices, so dividing by six keeps the bar within
        // -1 to 1.
        bar[i] = static_cast<float>(v * swell / 6.0);
    }
    return bar;
}

engine::AudioClipRef Compose(const Song& song) {
    const int rate = engine::synth::kRate;
    const double beat = 60.0 / song.bpm;
    // Cut to whole samples; bars are multiples of this, so beats stay aligned with their bar
    // through the whole song.
    const auto beatSamples = static_cast<size_t>(beat * rate);
    const size_t barSamples = beatSamples * 4;
    const size_t total = barSamples * song.bars.size();
    std::vector<float> mix(total, 0.0f), pad(total, 0.0f);
    Plucks plucks(rate);
    std::map<std::array<float, 3>, std::vector<float>> padBars;
    // The drums, made once and laid down on every beat that has them.
    Buffer kick = engine::synth::Sweep(0.3, 110, 40).Envelope(0.002, 0.09);
    Buffer snare = WhiteNoise(0.2, 7).BandPass(1800, 1.2f).Envelope(0.001, 0.05);
    snare.Mix(engine::synth::Sweep(0.12, 220, 160).Envelope(0.001, 0.03), 0.5f);
    Buffer hat = WhiteNoise(0.05, 9).HighPass(6000, 2).Envelope(0.0, 0.012);
    // Captures `mix` by reference, so it must not be called once `mix` has been moved into the
    // output buffer.
    const auto lay = [&](const Buffer& b, size_t at, float gain) {
        for (size_t i = 0; i < b.size() && at + i < total; ++i) mix[at + i] += b[i] * gain;
    };
    for (size_t bar = 0; bar < song.bars.size(); ++bar) {
        const auto& chord = song.bars[bar];
        const size_t start = bar * barSamples;
        for (int b = 0; b < 4; ++b) {
            const size_t at = start + static_cast<size_t>(b) * beatSamples;
            // Beats one and three, plus beat four of every second bar to lead into the next.
            if (song.kick > 0 && (b % 2 == 0 || (b == 3 && bar % 2 == 1))) lay(kick, at, song.kick);
            if (song.snare > 0 && b % 2 == 1) lay(snare, at, song.snare);
            if (song.hats > 0)
                for (int h = 0; h < 2; ++h)
                    lay(hat, at + static_cast<size_t>(h) * beatSamples / 2, song.hats * (h ? 0.6f : 1.0f));
            // Bass: the root an octave down on every eighth, the octave above on the off-beats.
            if (song.bass > 0)
                for (int e = 0; e < 2; ++e)
                    plucks.Add(mix, at + static_cast<size_t>(e) * beatSamples / 2, beatSamples / 2,
                               chord[0] * (e ? 0.5f : 0.25f), song.bass, 0.12);
            // Arpeggio over the chord's notes, an octave up.
            if (song.arp > 0)
                for (int n = 0; n < song.arpNotesPerBeat; ++n) {
                    // Counts from the start of the bar, so the pattern restarts with each bar. Six
                    // steps make a cycle: the chord 146.8, 174.6, 220 plays 293.6, 349.2, 440,
                    // then 587.2, 698.4, 880. At four notes a beat, a bar holds two cycles and
                    // four notes more.
                    const int k = b * song.arpNotesPerBeat + n;
                    const float hz = chord[static_cast<size_t>(k % 3)] * (k % 6 < 3 ? 2.0f : 4.0f);
                    plucks.Add(
                        mix,
                        at + static_cast<size_t>(n) * beatSamples / static_cast<size_t>(song.arpNotesPerBeat),
                        beatSamples, hz, song.arp, 0.18);
                }
        }
        if (song.pad > 0) {
            auto& chordPad = padBars[chord];
            // An empty vector marks a chord not rendered yet; the eight bars of MissionMusic need
            // only four pads.
            if (chordPad.empty()) chordPad = PadBar(chord, barSamples, rate);
            for (size_t i = 0; i < barSamples; ++i) pad[start + i] += chordPad[i] * song.pad;
        }
    }
    // The pad has its own buffer so that the low-pass dulls it alone and leaves the drums and
    // plucks bright.
    Buffer soft(0.0, rate);
    soft.samples() = std::move(pad);
    soft.LowPass(song.padBrightness, 2);
    Buffer out(0.0, rate);
    out.samples() = std::move(mix);
    // Levelling comes last, so the layer gains set the balance between layers, not the final
    // loudness.
    out.Mix(soft).Normalize(0.7f);
    return out.ToClip(song.name);
}

}  // namespace

engine::AudioClipRef Click() {
    static const engine::AudioClipRef clip = [] {
        Buffer b = WhiteNoise(0.04, 3).HighPass(2500).Envelope(0.0, 0.004);
        b.Mix(Bell(0.04, 1500, {1.0f, 2.2f}, 0.008), 0.5f);
        return b.Normalize(0.5f).ToClip("click");
    }();
    return clip;
}

engine::AudioClipRef TypeLetter() {
    static const engine::AudioClipRef clip = engine::AudioClip::Tone("type", 2000.0f, 0.02, 0.2f);
    return clip;
}

engine::AudioClipRef MenuMusic() {
    // A minor, F, C and G, calm: a pad, soft plucked eighths and a kick on the one and three.
    static const engine::AudioClipRef clip = Compose({"menu_music",
                                                      96,
                                                      {{220.0f, 261.6f, 329.6f},
                                                       {174.6f, 220.0f, 261.6f},
                                                       {261.6f, 329.6f, 392.0f},
                                                       {196.0f, 246.9f, 293.7f}},
                                                      0.5f,
                                                      0.0f,
                                                      0.15f,
                                                      0.0f,
                                                      0.6f,
                                                      0.3f,
                                                      2,
                                                      1400.0f});
    return clip;
}

engine::AudioClipRef MissionMusic() {
    // D minor, B flat, F, C at 128 a minute: drums, a driving bass, a dark pad and a quick arpeggio.
    static const engine::AudioClipRef clip = Compose({"mission_music",
                                                      128,
                                                      {{146.8f, 174.6f, 220.0f},
                                                       {146.8f, 174.6f, 220.0f},
                                                       {116.5f, 146.8f, 174.6f},
                                                       {116.5f, 146.8f, 174.6f},
                                                       {174.6f, 220.0f, 261.6f},
                                                       {174.6f, 220.0f, 261.6f},
                                                       {130.8f, 164.8f, 196.0f},
                                                       {130.8f, 164.8f, 196.0f}},
                                                      0.9f,
                                                      0.5f,
                                                      0.25f,
                                                      0.45f,
                                                      0.35f,
                                                      0.12f,
                                                      4,
                                                      900.0f});
    return clip;
}

engine::AudioSource& ClickSound(engine::GameObject& parent) {
    // The source is new on each call, while the clip it plays is the shared one from Click().
    auto& object = parent.scene().CreateObject("btnSound", &parent);
    return object.AddComponent<engine::AudioSource>(Click());
}

}  // namespace scenes::sounds
