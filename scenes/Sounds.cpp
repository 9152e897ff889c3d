#include "scenes/Sounds.h"

#include <array>
#include <cmath>
#include <numbers>

namespace scenes::sounds {

engine::AudioClipRef Click() {
    static const engine::AudioClipRef clip = engine::AudioClip::Tone("click", 1200.0f, 0.04);
    return clip;
}

engine::AudioClipRef TypeLetter() {
    static const engine::AudioClipRef clip = engine::AudioClip::Tone("type", 2000.0f, 0.02, 0.2f);
    return clip;
}

engine::AudioClipRef MenuMusic() {
    static const engine::AudioClipRef clip = [] {
        // An arpeggio over A minor, F, C and G, a quarter second a note, with soft attack and decay.
        constexpr std::array<float, 16> notes = {220.0f, 261.6f, 329.6f, 261.6f, 174.6f, 220.0f,
                                                 261.6f, 220.0f, 261.6f, 329.6f, 392.0f, 329.6f,
                                                 196.0f, 246.9f, 293.7f, 246.9f};
        constexpr double noteSeconds = 0.25;
        auto music = std::make_shared<engine::AudioClip>();
        music->name = "menu_music";
        const auto perNote = static_cast<size_t>(noteSeconds * music->sampleRate);
        music->samples.reserve(perNote * notes.size());
        for (float hz : notes)
            for (size_t i = 0; i < perNote; ++i) {
                const double t = static_cast<double>(i) / music->sampleRate;
                const double envelope = std::min(1.0, t * 40.0) * std::exp(-t * 6.0);
                music->samples.push_back(static_cast<std::int16_t>(
                    32767.0 * 0.25 * envelope * std::sin(2.0 * std::numbers::pi * hz * t)));
            }
        music->length = static_cast<double>(music->samples.size()) / music->sampleRate;
        return engine::AudioClipRef(music);
    }();
    return clip;
}

}  // namespace scenes::sounds
