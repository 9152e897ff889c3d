#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

namespace engine {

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
};

// Plays nothing and remembers what it was asked to play, for headless runs and tests.
class SilentAudioBackend final : public AudioBackend {
public:
    struct Event {
        enum class Action { Start, Pause, Resume, Stop } action;
        int voice;
        std::string clip;
    };
    void Start(int voice, const AudioClip& clip, bool, float) override {
        events.push_back({Event::Action::Start, voice, clip.name});
    }
    void Pause(int voice) override { events.push_back({Event::Action::Pause, voice, {}}); }
    void Resume(int voice) override { events.push_back({Event::Action::Resume, voice, {}}); }
    void Stop(int voice) override { events.push_back({Event::Action::Stop, voice, {}}); }
    void PauseAll() override {}
    void ResumeAll() override {}
    std::vector<Event> events;
};

// The engine's audio: the backend in use and a record of every clip started, by name, in order.
class AudioSystem final : public Subsystem {
public:
    AudioSystem() : backend_(std::make_unique<SilentAudioBackend>()) {}
    void SetBackend(std::unique_ptr<AudioBackend> backend) { backend_ = std::move(backend); }
    AudioBackend& backend() { return *backend_; }
    int NewVoice() { return nextVoice_++; }

    // Every clip started since the last Clear, for tests and the console.
    const std::vector<std::string>& played() const { return played_; }
    int PlayCount(const std::string& clip) const;
    void RecordPlay(const std::string& clip) { played_.push_back(clip); }
    void ClearPlayed() { played_.clear(); }

private:
    std::unique_ptr<AudioBackend> backend_;
    int nextVoice_ = 1;
    std::vector<std::string> played_;
};

AudioSystem* FindAudio();

}  // namespace engine
