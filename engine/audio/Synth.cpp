/*
 * Builds sounds as float samples: generators fill a Buffer, chained effects change it in place,
 * and ToClip turns it into 16-bit samples. Values may pass 1 in between, as mixing and Bell add up
 * freely, and are clamped only in ToClip, so Normalize belongs after the steps that add or boost.
 * The order of effects matters: an Echo after a FadeOut lengthens the buffer again. The filters
 * start from silence on each call and keep no state between calls.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::synth {

namespace {
constexpr double kTau = 2.0 * std::numbers::pi;

// The coefficient of a one-pole filter at `hz`.
float OnePole(float hz, int rate) {
    // The share of the gap to the input closed with each sample: 1000 Hz at a rate of 22050 gives
    // 1 - exp(-0.285), about 0.25.
    return static_cast<float>(1.0 - std::exp(-kTau * static_cast<double>(hz) / rate));
}
}  // namespace

Buffer::Buffer(double seconds, int rate)
    : rate_(rate), samples_(static_cast<size_t>(std::max(seconds, 0.0) * rate + 0.5), 0.0f) {}

size_t Buffer::At(double seconds) const {
    const auto i = static_cast<long long>(seconds * rate_ + 0.5);
    // The upper limit is the size itself, so the result can be one past the last sample: good as
    // the end of a range, not always as an index.
    return static_cast<size_t>(std::clamp<long long>(i, 0, static_cast<long long>(samples_.size())));
}

Buffer& Buffer::Mix(const Buffer& other, float gain, double offsetSeconds) {
    const size_t start = static_cast<size_t>(std::max(offsetSeconds, 0.0) * rate_ + 0.5);
    if (start + other.size() > samples_.size()) samples_.resize(start + other.size(), 0.0f);
    // Samples are added one for one without resampling, so both buffers need the same rate to keep
    // the other's pitch.
    for (size_t i = 0; i < other.size(); ++i) samples_[start + i] += other[i] * gain;
    return *this;
}

Buffer& Buffer::Gain(float gain) {
    for (float& s : samples_) s *= gain;
    return *this;
}

Buffer& Buffer::Normalize(float peak) {
    float loudest = 0.0f;
    for (float s : samples_) loudest = std::max(loudest, std::abs(s));
    // A silent buffer is left as it is, since dividing by its peak would blow up.
    return loudest > 1e-9f ? Gain(peak / loudest) : *this;
}

Buffer& Buffer::Saturate(float drive) {
    // Dividing by tanh(drive) keeps a sample of 1 at 1 while quieter ones rise: with drive 2, 0.5
    // becomes about 0.79. The drive must not be 0, which would divide zero by zero.
    const float norm = std::tanh(drive);
    for (float& s : samples_) s = std::tanh(s * drive) / norm;
    return *this;
}

Buffer& Buffer::LowPass(float hz, int order) {
    const float a = OnePole(hz, rate_);
    for (int k = 0; k < order; ++k) {
        float y = 0.0f;
        for (float& s : samples_) s = y += a * (s - y);
    }
    return *this;
}

Buffer& Buffer::HighPass(float hz, int order) {
    const float a = OnePole(hz, rate_);
    for (int k = 0; k < order; ++k) {
        float low = 0.0f;
        for (float& s : samples_) {
            low += a * (s - low);
            // What the low-pass follows is taken away, leaving the quick changes; each further
            // pass cuts the lows more steeply.
            s -= low;
        }
    }
    return *this;
}

Buffer& Buffer::BandPass(float hz, float q) {
    const float f = static_cast<float>(
        2.0 * std::sin(std::numbers::pi * std::min(static_cast<double>(hz), rate_ * 0.24) / rate_));
    const float damp = 1.0f / std::max(q, 0.5f);
    float low = 0.0f, band = 0.0f;
    for (float& s : samples_) {
        // The three bands feed each other: `band` must be updated before `low`, which uses its new
        // value. A higher q means less damping and a narrower, more ringing band.
        const float high = s - low - damp * band;
        band += f * high;
        low += f * band;
        s = band;
    }
    return *this;
}

Buffer& Buffer::Echo(double delaySeconds, float feedback, int repeats, float darkenHz) {
    // Echoes are made from a copy of the dry sound, as Mix changes and may grow this buffer. The
    // copy is filtered again each round, so later repeats are duller; feedback 0.5 gives gains of
    // 0.5, 0.25, 0.125.
    Buffer copy = *this;
    float gain = 1.0f;
    for (int r = 1; r <= repeats; ++r) {
        gain *= feedback;
        copy.LowPass(darkenHz);
        Mix(copy, gain, delaySeconds * r);
    }
    return *this;
}

Buffer& Buffer::Envelope(double attack, double decay, double start) {
    for (size_t i = 0; i < samples_.size(); ++i) {
        // Time runs from `start`, and all before it is silenced. With attack 0.01 and decay 0.1
        // the level peaks at 0.01 and is down to about 0.37 at 0.11.
        const double t = static_cast<double>(i) / rate_ - start;
        double e = 0.0;
        if (t >= 0.0)
            e = (attack > 0.0 ? std::min(t / attack, 1.0) : 1.0) *
                std::exp(-std::max(t - attack, 0.0) / decay);
        samples_[i] *= static_cast<float>(e);
    }
    return *this;
}

Buffer& Buffer::FadeOut(double seconds) {
    const size_t n = std::min(samples_.size(), static_cast<size_t>(seconds * rate_));
    for (size_t k = 0; k < n; ++k)
        samples_[samples_.size() - 1 - k] *= static_cast<float>(k) / static_cast<float>(n);
    return *this;
}

std::shared_ptr<AudioClip> Buffer::ToClip(std::string name) const {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = rate_;
    clip->samples.resize(samples_.size());
    // Clamped before the conversion, because a louder sample would not fit 16 bits.
    for (size_t i = 0; i < samples_.size(); ++i)
        clip->samples[i] =
            static_cast<std::int16_t>(std::lround(std::clamp(samples_[i], -1.0f, 1.0f) * 32767.0f));
    clip->length = seconds();
    return clip;
}

float Noise::Next() {
    // xorshift32
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Maps the 32-bit state to about -1..1, with 2^31 landing on 0. A state of 0 would stay 0
    // through the shifts, so it must never start there.
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

Buffer WhiteNoise(double seconds, std::uint32_t seed, int rate) {
    Buffer b(seconds, rate);
    Noise noise(seed);
    for (float& s : b.samples()) s = noise.Next();
    return b;
}

Buffer Sweep(double seconds, float fromHz, float toHz, int rate) {
    Buffer b(seconds, rate);
    double phase = 0.0;
    const double n = static_cast<double>(std::max<size_t>(b.size(), 1));
    for (size_t i = 0; i < b.size(); ++i) {
        // Moves by equal ratios, not equal steps: from 100 to 400 Hz it is at 200 halfway. Both
        // ends must be above zero.
        const double hz = fromHz * std::pow(static_cast<double>(toHz) / fromHz, static_cast<double>(i) / n);
        // Adding up the phase keeps the wave unbroken as the pitch changes.
        phase += kTau * hz / rate;
        b[i] = static_cast<float>(std::sin(phase));
    }
    return b;
}

Buffer Tone(double seconds, float hz, Wave wave, int rate) {
    Buffer b(seconds, rate);
    for (size_t i = 0; i < b.size(); ++i) {
        const double cycle = std::fmod(static_cast<double>(i) * hz / rate, 1.0);
        double v = 0.0;
        switch (wave) {
            case Wave::Sine:
                v = std::sin(kTau * cycle);
                break;
            case Wave::Triangle:
                // Starts at 1, crosses 0 a quarter of the way, reaches -1 at the half and climbs
                // back.
                v = 4.0 * std::abs(cycle - 0.5) - 1.0;
                break;
            case Wave::Saw:
                v = 2.0 * cycle - 1.0;
                break;
            case Wave::Square:
                v = cycle < 0.5 ? 1.0 : -1.0;
                break;
        }
        b[i] = static_cast<float>(v);
    }
    return b;
}

Buffer Bell(double seconds, float hz, const std::vector<float>& ratios, double decay, int rate) {
    Buffer b(seconds, rate);
    for (float ratio : ratios) {
        const double f = static_cast<double>(hz) * ratio;
        // Partials close to or above half the sample rate are left out, since they would fold back
        // as false lower tones.
        if (f >= rate * 0.45) continue;
        // Higher partials die sooner and sound softer: ratio 4 fades four times as fast and starts
        // at half the level.
        const double d = decay / ratio;
        for (size_t i = 0; i < b.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            b[i] += static_cast<float>(std::sin(kTau * f * t) * std::exp(-t / d) / std::sqrt(ratio));
        }
    }
    return b;
}

}  // namespace engine::synth
