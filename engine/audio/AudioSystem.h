#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"

namespace engine {

class AudioListener;

// Appends to a record kept for tests and the console, keeping only its most recent entries: a
// game left running would otherwise grow it for as long as it plays.
template <typename T>
void AppendToRecord(std::vector<T>& record, T entry) {
    constexpr std::size_t kKept = 4096;
    if (record.size() >= 2 * kKept) record.erase(record.begin(), record.end() - kKept);
    record.push_back(std::move(entry));
}

// How loud a voice is in each ear, 0..1: `volume` overall, `left` and `right` the pan.
struct VoiceGains {
    float volume = 1.0f;
    float left = 1.0f;
    float right = 1.0f;
    bool operator==(const VoiceGains&) const = default;
};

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
    // Starts a voice already set to these gains; the plain Start and a SetGains by default.
    virtual void StartAt(int voice, const AudioClip& clip, bool loop, const VoiceGains& gains) {
        Start(voice, clip, loop, gains.volume);
        SetGains(voice, gains);
    }
    // Changes a playing voice's loudness and pan (a positional voice as the listener moves).
    virtual void SetGains(int /*voice*/, const VoiceGains& /*gains*/) {}
    // A voice has played out by itself; the backend may forget it.
    virtual void Ended(int /*voice*/) {}
};

// Plays nothing and remembers what it was last asked to play, for headless runs and tests.
class SilentAudioBackend final : public AudioBackend {
public:
    struct Event {
        enum class Action { Start, Pause, Resume, Stop } action;
        int voice;
        std::string clip;
    };
    void Start(int voice, const AudioClip& clip, bool, float) override {
        AppendToRecord(events, Event{Event::Action::Start, voice, clip.name});
    }
    void Pause(int voice) override { AppendToRecord(events, Event{Event::Action::Pause, voice, {}}); }
    void Resume(int voice) override { AppendToRecord(events, Event{Event::Action::Resume, voice, {}}); }
    void Stop(int voice) override {
        AppendToRecord(events, Event{Event::Action::Stop, voice, {}});
        gains.erase(voice);
    }
    void SetGains(int voice, const VoiceGains& g) override { gains[voice] = g; }
    void Ended(int voice) override { gains.erase(voice); }
    void PauseAll() override {}
    void ResumeAll() override {}
    std::vector<Event> events;
    std::map<int, VoiceGains> gains;  // the last gains of every voice still playing
};

// What a sound is, for the player's volumes: music or an effect (everything else).
enum class AudioChannel : std::uint8_t { Effects, Music };

// What a voice plays like: looping, its own volume, whose volume setting it follows, and, when positional,
// where it sounds from and how it fades with distance (full up to `minDistance`, falling off as minDistance /
// distance and silent at `maxDistance`).
struct VoiceSettings {
    bool loop = false;
    float volume = 1.0f;
    AudioChannel channel = AudioChannel::Effects;
    bool positional = false;
    glm::vec3 position{0.0f};
    float minDistance = 2.0f;
    float maxDistance = 80.0f;
};

// The engine's audio: the backend in use, the voices playing and a record of the clips started, by
// name, in order. Positional voices are heard from the scene's AudioListener: quieter with distance
// and panned to the side they come from, followed as the listener moves. At most `maxVoices` play at
// once; a new voice past the cap takes the place of the quietest one, or is dropped when it would be
// the quietest itself.
class AudioSystem final : public Subsystem {
public:
    static constexpr int kDefaultMaxVoices = 24;
    int maxVoices = kDefaultMaxVoices;

    AudioSystem() : backend_(std::make_unique<SilentAudioBackend>()) {}
    // The backend to use from now on; none is the silent one (a closed device plays nothing).
    void SetBackend(std::unique_ptr<AudioBackend> backend) {
        backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    }
    // A backend to open when first needed: at the first sound, or else at the start of the second
    // frame, so the first picture does not wait for the sound device. Until then, and when `open`
    // returns null, the backend in place stays.
    void SetBackendLater(std::function<std::unique_ptr<AudioBackend>()> open);
    AudioBackend& backend();
    // Pause and resume what plays; a device not opened yet has nothing playing.
    void PauseAll();
    void ResumeAll();

    // Starts a clip; its voice id, or 0 when the voice cap kept it out.
    int Play(const AudioClip& clip, const VoiceSettings& settings);
    void Stop(int voice);
    void Pause(int voice);
    void Resume(int voice);
    // Moves a positional voice (a looping sound on a moving object).
    void MoveVoice(int voice, const glm::vec3& position);
    bool playing(int voice) const;
    int voicesPlaying() const { return static_cast<int>(voices_.size()); }

    // The gains of a voice at `position` for a listener at `ear` whose right-hand side is `right`.
    static VoiceGains Spatialize(const VoiceSettings& settings, const glm::vec3& ear, const glm::vec3& right);

    // The player's volumes, 0..1, each voice at its own volume times its channel's; a change reaches
    // what plays at once.
    void SetVolume(AudioChannel channel, float volume);
    float volume(AudioChannel channel) const { return volumes_[static_cast<size_t>(channel)]; }

    void BeginFrame(Engine& engine) override;
    void AfterUpdate(Engine& engine) override;

    // The clips started since the last Clear (the most recent thousands), for tests and the console.
    const std::vector<std::string>& played() const { return played_; }
    int PlayCount(const std::string& clip) const;
    void RecordPlay(const std::string& clip) { AppendToRecord(played_, clip); }
    void ClearPlayed() { played_.clear(); }

private:
    struct Voice {
        VoiceSettings settings;
        VoiceGains gains;
        double endsAt;  // unscaled time; loops never end by themselves
        bool paused = false;
    };
    void OpenPending();
    void DropEnded(double now);
    VoiceGains GainsFor(const VoiceSettings& settings) const;
    // Reads where the listener is; false when the scene has none (the last place heard from stays).
    bool RefreshEar(Engine& engine);

    std::unique_ptr<AudioBackend> backend_;
    std::function<std::unique_ptr<AudioBackend>()> open_;
    int framesBegun_ = 0;
    int nextVoice_ = 1;
    std::map<int, Voice> voices_;
    std::array<float, 2> volumes_{1.0f, 1.0f};
    glm::vec3 ear_{0.0f};
    glm::vec3 earRight_{1.0f, 0.0f, 0.0f};
    glm::vec3 heardFrom_{0.0f}, heardRight_{0.0f};  // where the voices were last followed from
    bool moved_ = false;
    Handle<Component> listener_;
    std::vector<std::string> played_;
};

AudioSystem* FindAudio();

}  // namespace engine
