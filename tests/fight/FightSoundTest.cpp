// The fight heard for real: the game's sound through SDL_mixer into SDL's disk audio driver, which
// writes what the device would play (44.1 kHz, 16-bit stereo) to a file in real time.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/mixer/MixerAudioBackend.h"
#include "scenes/SceneRegistry.h"
#include "tests/quality/GameHarness.h"
#include "tests/shooter/KitFixture.h"

namespace {

namespace fs = std::filesystem;
constexpr int kRate = 44100;
constexpr size_t kFrameBytes = 4;  // two 16-bit channels

// While alive, audio devices opened in this process write to `file` instead of a sound card.
class DiskAudio {
public:
    explicit DiskAudio(const fs::path& file) : file_(file) {
        Save("SDL_AUDIODRIVER", driver_);
        Save("SDL_DISKAUDIOFILE", file_name_);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
    ~DiskAudio() {
        Restore("SDL_AUDIODRIVER", driver_);
        Restore("SDL_DISKAUDIOFILE", file_name_);
    }
    // How many frames of sound the device has written so far.
    size_t framesWritten() const { return fs::exists(file_) ? fs::file_size(file_) / kFrameBytes : 0; }
    // The left and right samples written, -1..1.
    void Read(std::vector<float>& left, std::vector<float>& right) const {
        std::ifstream in(file_, std::ios::binary);
        std::int16_t frame[2];
        while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) {
            left.push_back(frame[0] / 32768.0f);
            right.push_back(frame[1] / 32768.0f);
        }
    }

private:
    static void Save(const char* name, std::optional<std::string>& into) {
        if (const char* v = std::getenv(name)) into = v;
    }
    static void Restore(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    fs::path file_;
    std::optional<std::string> driver_, file_name_;
};

double Rms(const std::vector<float>& samples, size_t from, size_t to) {
    double sum = 0.0;
    to = std::min(to, samples.size());
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

void Sleep(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

TEST(FightSound, AMissionWithMusicOffIsSilentUntilTheFirstShotAndCarriesItAtOnce) {
    quality::ScratchDir dir;
    DiskAudio disk(dir.path() / "mission.raw");
    scenes::ResetGameClassWideState();
    quality::GameHarness game(dir.path());
    auto device = engine::MixerAudioBackend::Create(game.engine().log);
    ASSERT_NE(device, nullptr) << game.engine().log.Lines().back();
    auto& audio = game.engine().Get<engine::AudioSystem>();
    audio.SetBackend(std::move(device));
    for (const char* line :
         {"adnet fill 0", "store set Instr 1", "store set music 0", "store set SelectLevel 0",
          "load Only_de_dust", "press Objective-Panel/Start", "wait 1.5"})
        ASSERT_TRUE(game.Run(line).ok) << line;
    // What the start played ("go") dies away; nothing moves while the device plays on.
    Sleep(1.5);
    const size_t quietFrom = disk.framesWritten() - kRate * 8 / 10;
    ASSERT_TRUE(game.Run("press GamePlayPanel/Fire").ok);
    const size_t shot = disk.framesWritten();
    game.Frames(1);
    Sleep(0.5);
    audio.SetBackend(nullptr);  // closes the device and its file

    std::vector<float> left, right;
    disk.Read(left, right);
    ASSERT_GT(left.size(), shot + kRate / 10);
    EXPECT_LT(Rms(left, quietFrom, shot), 0.001) << "silence before the shot";
    EXPECT_LT(Rms(right, quietFrom, shot), 0.001);
    EXPECT_GT(Rms(left, shot, shot + kRate / 10), 0.05) << "the shot within a tenth of a second";
    EXPECT_GT(Rms(right, shot, shot + kRate / 10), 0.05);
}

struct EnemyHeard : kittest::KitFixture {};

TEST_F(EnemyHeard, AShotFromAnEnemyOnThePlayersLeftIsLouderInTheLeftEar) {
    quality::ScratchDir dir;
    DiskAudio disk(dir.path() / "enemy.raw");
    auto device = engine::MixerAudioBackend::Create(engine.log);
    ASSERT_NE(device, nullptr) << engine.log.Lines().back();
    audio.SetBackend(std::move(device));
    Load({0, 0, 0}, 0.0f);              // facing +z: its left is -x
    player.kitPlayer->audio = nullptr;  // only the enemy is heard
    auto& npc = Enemy({-8, 0, 0}, 90.0f);
    Seconds(1.0f);
    ASSERT_GT(npc.lastShotAt(), 0.0) << "it has fired";
    Sleep(1.2);
    audio.SetBackend(nullptr);

    std::vector<float> left, right;
    disk.Read(left, right);
    const double l = Rms(left, 0, left.size()), r = Rms(right, 0, right.size());
    EXPECT_GT(l, 0.01) << "the shot is heard";
    EXPECT_GT(l, r * 3.0) << "from the left: " << l << " against " << r;
}

}  // namespace
