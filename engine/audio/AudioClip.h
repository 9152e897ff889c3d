#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound: a name, its length, and either samples in memory or a file the backend can open.
struct AudioClip {
    std::string name;
    double length = 0.0;  // seconds
    std::string file;     // WAV or OGG on disk, optional
    int sampleRate = 22050;
    std::vector<std::int16_t> samples;  // mono, optional

    static std::shared_ptr<AudioClip> FromFile(std::string name, std::string file, double lengthSeconds);
    // A short tone made in code, for clicks and beeps.
    static std::shared_ptr<AudioClip> Tone(std::string name, float hz, double seconds, float volume = 0.4f);
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace engine
