#include "scenes/Sounds.h"

#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <string>

#include "engine/core/Scene.h"

namespace scenes::sounds {

engine::AudioClipRef Click() {
    static const engine::AudioClipRef clip = engine::AudioClip::Tone("click", 1200.0f, 0.04);
    return clip;
}

engine::AudioClipRef TypeLetter() {
    static const engine::AudioClipRef clip = engine::AudioClip::Tone("type", 2000.0f, 0.02, 0.2f);
    return clip;
}

namespace {

// Notes one after another, each with a soft attack and a decay of `decay` per second.
engine::AudioClipRef Tune(std::string name, std::span<const float> notes, double noteSeconds, double decay) {
    auto music = std::make_shared<engine::AudioClip>();
    music->name = std::move(name);
    const auto perNote = static_cast<size_t>(noteSeconds * music->sampleRate);
    music->samples.reserve(perNote * notes.size());
    for (float hz : notes)
        for (size_t i = 0; i < perNote; ++i) {
            const double t = static_cast<double>(i) / music->sampleRate;
            const double envelope = std::min(1.0, t * 40.0) * std::exp(-t * decay);
            music->samples.push_back(static_cast<std::int16_t>(32767.0 * 0.25 * envelope *
                                                               std::sin(2.0 * std::numbers::pi * hz * t)));
        }
    music->length = static_cast<double>(music->samples.size()) / music->sampleRate;
    return engine::AudioClipRef(music);
}

}  // namespace

engine::AudioClipRef MenuMusic() {
    // An arpeggio over A minor, F, C and G, a quarter second a note.
    static constexpr std::array<float, 16> notes = {220.0f, 261.6f, 329.6f, 261.6f, 174.6f, 220.0f,
                                                    261.6f, 220.0f, 261.6f, 329.6f, 392.0f, 329.6f,
                                                    196.0f, 246.9f, 293.7f, 246.9f};
    static const engine::AudioClipRef clip = Tune("menu_music", notes, 0.25, 6.0);
    return clip;
}

engine::AudioClipRef MissionMusic() {
    // A low, driving pulse in D minor, an eighth note at 140 beats a minute, short and dry.
    static constexpr std::array<float, 16> notes = {73.4f, 73.4f, 87.3f, 73.4f, 73.4f, 98.0f, 87.3f, 73.4f,
                                                    65.4f, 65.4f, 77.8f, 65.4f, 65.4f, 87.3f, 77.8f, 69.3f};
    static const engine::AudioClipRef clip = Tune("mission_music", notes, 60.0 / 140.0 / 2.0, 9.0);
    return clip;
}

engine::AudioSource& ClickSound(engine::GameObject& parent) {
    auto& object = parent.scene().CreateObject("btnSound", &parent);
    return object.AddComponent<engine::AudioSource>(Click());
}

}  // namespace scenes::sounds
