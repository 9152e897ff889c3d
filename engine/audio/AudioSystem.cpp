/*
 * Keeps a table of voices by id, each with its settings, the gains last sent and the time it ends,
 * and passes the resulting commands to the backend. Play works out gains, makes room under the cap
 * and starts the voice; AfterUpdate then drops voices whose time is up and sends new gains as the
 * listener or the sources move. Endings are judged by the unscaled clock and the clip's length,
 * without asking the backend. Calls through backend() first open a device that is still waiting.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/audio/AudioListener.h"

namespace engine {

AudioSystem* FindAudio() {
    return Engine::HasCurrent() ? Engine::Current().Find<AudioSystem>() : nullptr;
}

namespace {

double Now() {
    return Engine::HasCurrent() ? Engine::Current().time.unscaledTime : 0.0;
}

// Judged by the louder ear, so a sound panned hard to one side does not count as quiet.
float Loudness(const VoiceGains& g) {
    return g.volume * std::max(g.left, g.right);
}

}  // namespace

int AudioSystem::PlayCount(const std::string& clip) const {
    return static_cast<int>(std::count(played_.begin(), played_.end(), clip));
}

void AudioSystem::SetBackendLater(std::function<std::unique_ptr<AudioBackend>()> open) {
    open_ = std::move(open);
    framesBegun_ = 0;
}

AudioBackend& AudioSystem::backend() {
    OpenPending();
    return *backend_;
}

void AudioSystem::PauseAll() {
    // Asks open_ rather than calling backend(), which would open the waiting device just to pause
    // it.
    if (!open_) backend_->PauseAll();
}

void AudioSystem::ResumeAll() {
    if (!open_) backend_->ResumeAll();
}

void AudioSystem::BeginFrame(Engine&) {
    if (open_ && ++framesBegun_ >= 2) OpenPending();
}

void AudioSystem::OpenPending() {
    if (!open_) return;
    // Taken out and cleared before the call, so that a call to backend() from inside it finds
    // nothing pending, and an open that returns null is not tried again.
    auto open = std::move(open_);
    open_ = nullptr;
    if (auto opened = open()) backend_ = std::move(opened);
}

VoiceGains AudioSystem::Spatialize(const VoiceSettings& settings, const glm::vec3& ear,
                                   const glm::vec3& right) {
    VoiceGains g{std::clamp(settings.volume, 0.0f, 1.0f), 1.0f, 1.0f};
    if (!settings.positional) return g;
    const glm::vec3 to = settings.position - ear;
    const float distance = glm::length(to);
    // These floors keep the divisions below away from zero and `far` beyond `near`, whatever the
    // settings hold.
    const float near = std::max(settings.minDistance, 0.01f);
    const float far = std::max(settings.maxDistance, near + 0.01f);
    // With a range of 2 to 80, a distance of 8 gives 2 / 8 = 0.25 and the fade below is still 1;
    // at 72 it gives 0.028, halved by the fade.
    float attenuation = distance <= near ? 1.0f : near / distance;
    // The last fifth of the range fades to silence, so that far sounds end instead of lingering.
    attenuation *= std::clamp((far - distance) / (far * 0.2f), 0.0f, 1.0f);
    g.volume *= attenuation;
    // Equal-power pan from the side the sound comes from; close by it is heard in both ears.
    const float side =
        distance > 1e-3f ? glm::dot(to / distance, right) * std::min(distance / near, 1.0f) : 0.0f;
    // Maps side -1..1 to an angle of 0..pi/2. Straight ahead both ears get sqrt2 * cos(pi/4) = 1;
    // at side 0.5 the left gets about 0.54 and the right 1.31, capped to 1.
    const float angle = (std::clamp(side, -1.0f, 1.0f) + 1.0f) * std::numbers::pi_v<float> * 0.25f;
    g.left = std::min(std::numbers::sqrt2_v<float> * std::cos(angle), 1.0f);
    g.right = std::min(std::numbers::sqrt2_v<float> * std::sin(angle), 1.0f);
    return g;
}

VoiceGains AudioSystem::GainsFor(const VoiceSettings& settings) const {
    VoiceGains gains = Spatialize(settings, ear_, earRight_);
    gains.volume *= volume(settings.channel);
    return gains;
}

void AudioSystem::SetVolume(AudioChannel channel, float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (volumes_[static_cast<size_t>(channel)] == volume) return;
    volumes_[static_cast<size_t>(channel)] = volume;
    for (auto& [id, voice] : voices_) {
        if (voice.settings.channel != channel) continue;
        voice.gains = GainsFor(voice.settings);
        backend().SetGains(id, voice.gains);
    }
}

void AudioSystem::DropEnded(double now) {
    std::erase_if(voices_, [this, now](const auto& v) {
        // A paused voice is passed over because its endsAt then holds the seconds left, not a
        // point in time.
        const bool ended = !v.second.paused && now >= v.second.endsAt;
        if (ended) backend().Ended(v.first);
        return ended;
    });
}

int AudioSystem::Play(const AudioClip& clip, const VoiceSettings& settings) {
    const double now = Now();
    // Finished voices leave first, so that they neither fill the cap nor get picked as the
    // quietest.
    DropEnded(now);
    // The ear is otherwise read only in AfterUpdate; without this the new voice would start with
    // gains for where the listener was then.
    if (settings.positional && Engine::HasCurrent()) RefreshEar(Engine::Current());
    const VoiceGains gains = GainsFor(settings);
    // The floor of 1 ensures there is at least one voice here for min_element to find. On equal
    // loudness the newcomer wins.
    if (static_cast<int>(voices_.size()) >= std::max(maxVoices, 1)) {
        auto quietest = std::min_element(voices_.begin(), voices_.end(), [](const auto& a, const auto& b) {
            return Loudness(a.second.gains) < Loudness(b.second.gains);
        });
        if (Loudness(quietest->second.gains) > Loudness(gains)) return 0;
        backend().Stop(quietest->first);
        voices_.erase(quietest);
    }
    const int voice = nextVoice_++;
    const double ends = settings.loop ? std::numeric_limits<double>::infinity() : now + clip.length;
    voices_[voice] = Voice{settings, gains, ends};
    backend().StartAt(voice, clip, settings.loop, gains);
    RecordPlay(clip.name);
    return voice;
}

void AudioSystem::Stop(int voice) {
    backend().Stop(voice);
    voices_.erase(voice);
}

void AudioSystem::Pause(int voice) {
    backend().Pause(voice);
    if (auto it = voices_.find(voice); it != voices_.end() && !it->second.paused) {
        it->second.paused = true;
        // Paused at 10 with an end at 12, it stores 2; resumed at 15, it ends at 17. The check on
        // `paused` keeps a second Pause from subtracting the clock twice.
        it->second.endsAt -= Now();  // what is left to play
    }
}

void AudioSystem::Resume(int voice) {
    backend().Resume(voice);
    if (auto it = voices_.find(voice); it != voices_.end() && it->second.paused) {
        it->second.paused = false;
        it->second.endsAt += Now();
    }
}

void AudioSystem::MoveVoice(int voice, const glm::vec3& position) {
    if (auto it = voices_.find(voice); it != voices_.end() && it->second.settings.position != position) {
        // Only the place is stored; the gains follow in the next AfterUpdate.
        it->second.settings.position = position;
        moved_ = true;
    }
}

bool AudioSystem::playing(int voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && (it->second.paused || Now() < it->second.endsAt);
}

bool AudioSystem::RefreshEar(Engine& engine) {
    // The scene is searched only when the remembered listener is gone or inactive, not on every
    // call.
    if (!listener_ || !listener_->isActiveAndEnabled()) {
        listener_.reset();
        if (auto* listener = engine.FindObjectOfType<AudioListener>())
            listener_ = listener->HandleAs<Component>();
    }
    if (!listener_) return false;
    const auto& ear = listener_->transform();
    ear_ = ear.position();
    earRight_ = ear.right();
    return true;
}

void AudioSystem::AfterUpdate(Engine& engine) {
    DropEnded(engine.time.unscaledTime);
    if (std::none_of(voices_.begin(), voices_.end(),
                     [](const auto& v) { return v.second.settings.positional; }) ||
        !RefreshEar(engine))
        return;
    for (auto& [id, voice] : voices_) {
        if (!voice.settings.positional) continue;
        const VoiceGains gains = GainsFor(voice.settings);
        // Only changes worth hearing go to the device.
        if (std::abs(gains.volume - voice.gains.volume) < 0.01f &&
            std::abs(gains.left - voice.gains.left) < 0.02f &&
            std::abs(gains.right - voice.gains.right) < 0.02f)
            continue;
        // Stored only when sent, so slow drift is measured against what the device last got and
        // goes out once it adds up to a step.
        voice.gains = gains;
        backend_->SetGains(id, gains);
    }
}

}  // namespace engine
