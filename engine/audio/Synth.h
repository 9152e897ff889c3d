#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

// Sound made in code: a mono float buffer and the pieces sounds are built from (noise, tones,
// envelopes, filters, echoes), turned into an AudioClip at the end. Everything is deterministic:
// the same calls make the same samples.
namespace engine::synth {

inline constexpr int kRate = 22050;

class Buffer {
public:
    explicit Buffer(double seconds, int rate = kRate);
    int rate() const { return rate_; }
    size_t size() const { return samples_.size(); }
    double seconds() const { return static_cast<double>(samples_.size()) / rate_; }
    float& operator[](size_t i) { return samples_[i]; }
    float operator[](size_t i) const { return samples_[i]; }
    std::vector<float>& samples() { return samples_; }
    const std::vector<float>& samples() const { return samples_; }
    // Sample index of a time, clamped to the buffer.
    size_t At(double seconds) const;

    // Adds `other`, scaled by `gain`, starting at `offsetSeconds`.
    Buffer& Mix(const Buffer& other, float gain = 1.0f, double offsetSeconds = 0.0);
    Buffer& Gain(float gain);
    // Scales so that the loudest sample reaches `peak`.
    Buffer& Normalize(float peak = 0.9f);
    // Soft saturation: tanh(drive * x) / tanh(drive).
    Buffer& Saturate(float drive);
    // One-pole filters at `hz`, applied `order` times for a steeper slope.
    Buffer& LowPass(float hz, int order = 1);
    Buffer& HighPass(float hz, int order = 1);
    // A resonant band around `hz` (quality `q`), as a state-variable filter.
    Buffer& BandPass(float hz, float q);
    // Decaying copies of the sound after `delaySeconds` each, every one `feedback` as loud and darker:
    // a room's or a street's echo.
    Buffer& Echo(double delaySeconds, float feedback, int repeats, float darkenHz = 3000.0f);
    // Multiplies by an envelope: rises over `attack` seconds, then falls by e every `decay` seconds,
    // from `start` seconds on (silent before).
    Buffer& Envelope(double attack, double decay, double start = 0.0);
    // Fades the last `seconds` out, so that a cut never clicks.
    Buffer& FadeOut(double seconds);

    // The clip at this buffer's rate, 16-bit, its samples clamped.
    std::shared_ptr<AudioClip> ToClip(std::string name) const;

private:
    int rate_;
    std::vector<float> samples_;
};

// A deterministic noise source.
class Noise {
public:
    explicit Noise(std::uint32_t seed = 1u) : state_(seed ? seed : 1u) {}
    float Next();  // -1..1, white
private:
    std::uint32_t state_;
};

// White noise over the whole buffer.
Buffer WhiteNoise(double seconds, std::uint32_t seed, int rate = kRate);
// A sine whose pitch glides exponentially from `fromHz` to `toHz` over the buffer.
Buffer Sweep(double seconds, float fromHz, float toHz, int rate = kRate);
enum class Wave { Sine, Triangle, Saw, Square };
// A steady tone of the wave.
Buffer Tone(double seconds, float hz, Wave wave, int rate = kRate);
// A struck metal or glass: sine partials at `hz` times each ratio, each decaying over `decay` seconds
// divided by its ratio.
Buffer Bell(double seconds, float hz, const std::vector<float>& ratios, double decay, int rate = kRate);

}  // namespace engine::synth
