/*
 * Makes clips of two kinds: one points to a sound file and leaves the samples empty, the other
 * holds a fading sine wave computed in memory.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <numbers>

namespace engine {

std::shared_ptr<AudioClip> AudioClip::FromFile(std::string name, std::string file, double lengthSeconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->file = std::move(file);
    clip->length = lengthSeconds;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Tone(std::string name, float hz, double seconds, float volume) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->length = seconds;
    const auto count = static_cast<size_t>(seconds * clip->sampleRate);
    clip->samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / clip->sampleRate;
        // Falls in a straight line from 1 to 1 / count, so a long tone ends close to zero instead
        // of being cut off; 4 samples would get 1, 0.75, 0.5, 0.25.
        const double fade = 1.0 - static_cast<double>(i) / static_cast<double>(count);
        clip->samples[i] =
            static_cast<std::int16_t>(32767.0 * volume * fade * std::sin(2.0 * std::numbers::pi * hz * t));
    }
    return clip;
}

}  // namespace engine
