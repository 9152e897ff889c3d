#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

namespace engine {

// Appends to a record kept for tests and the console, keeping only its most recent entries: a
// game left running would otherwise grow it for as long as it plays.
template <typename T>
void AppendToRecord(std::vector<T>& record, T entry) {
    constexpr std::size_t kKept = 4096;
    if (record.size() >= 2 * kKept) record.erase(record.begin(), record.end() - kKept);
    record.push_back(std::move(entry));
}

// Where sound goes. Voice ids are handed out by the AudioSystem; a backend plays, pauses and stops them.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void Start(int voice, const AudioClip& clip, bool loop, float volume) = 0;
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    virtual void Stop(int voice) = 0;
    virtual void PauseAll() = 0;
    virtual void ResumeAll() = 0;
    // Changes how loud a playing voice is.
    virtual void SetVolume(int /*voice*/, float /*volume*/) {}
};

// Plays nothing and remembers what it was last asked to play, for headless runs and tests.
class SilentAudioBackend final : public AudioBackend {
public:
    struct Event {
        enum class Action { Start, Pause, Resume, Stop } action;
        int voice;
        std::string clip;
    };
    void Start(int voice, const AudioClip& clip, bool, float volume) override {
        AppendToRecord(events, Event{Event::Action::Start, voice, clip.name});
        volumes[voice] = volume;
    }
    void SetVolume(int voice, float volume) override { volumes[voice] = volume; }
    void Pause(int voice) override { AppendToRecord(events, Event{Event::Action::Pause, voice, {}}); }
    void Resume(int voice) override { AppendToRecord(events, Event{Event::Action::Resume, voice, {}}); }
    void Stop(int voice) override {
        AppendToRecord(events, Event{Event::Action::Stop, voice, {}});
        volumes.erase(voice);
    }
    void PauseAll() override {}
    void ResumeAll() override {}
    std::vector<Event> events;
    std::map<int, float> volumes;  // of the voices not stopped, as last set
};

// What a sound is, for the player's volumes: music or an effect (everything else).
enum class AudioChannel : std::uint8_t { Effects, Music };

// The engine's audio: the backend in use and a record of the clips started, by name, in order.
class AudioSystem final : public Subsystem {
public:
    AudioSystem() : backend_(std::make_unique<SilentAudioBackend>()) {}
    void SetBackend(std::unique_ptr<AudioBackend> backend) { backend_ = std::move(backend); }
    // A backend to open when first needed: at the first sound, or else at the start of the second
    // frame, so the first picture does not wait for the sound device. Until then, and when `open`
    // returns null, the backend in place stays.
    void SetBackendLater(std::function<std::unique_ptr<AudioBackend>()> open);
    AudioBackend& backend();
    // Pause and resume what plays; a device not opened yet has nothing playing.
    void PauseAll();
    void ResumeAll();
    int NewVoice() { return nextVoice_++; }
    // Starts a clip on a new voice at `volume` times its channel's volume; a looping voice follows the
    // channel's volume until it is stopped with StopVoice.
    int StartVoice(const AudioClip& clip, bool loop, float volume, AudioChannel channel);
    void StopVoice(int voice);
    // The player's volumes, 0..1; a change reaches what plays at once.
    void SetVolume(AudioChannel channel, float volume);
    float volume(AudioChannel channel) const { return volumes_[static_cast<size_t>(channel)]; }
    void BeginFrame(Engine& engine) override;

    // The clips started since the last Clear (the most recent thousands), for tests and the console.
    const std::vector<std::string>& played() const { return played_; }
    int PlayCount(const std::string& clip) const;
    void RecordPlay(const std::string& clip) { AppendToRecord(played_, clip); }
    void ClearPlayed() { played_.clear(); }

private:
    void OpenPending();

    std::unique_ptr<AudioBackend> backend_;
    std::function<std::unique_ptr<AudioBackend>()> open_;
    int framesBegun_ = 0;
    int nextVoice_ = 1;
    std::array<float, 2> volumes_{1.0f, 1.0f};
    struct Looping {
        AudioChannel channel;
        float volume;
    };
    std::map<int, Looping> looping_;
    std::vector<std::string> played_;
};

AudioSystem* FindAudio();

}  // namespace engine
