// The game killed at random moments while it plays missions and buys from the store: on restart
// the store opens cleanly and holds exactly the last frame committed before the kill, or the one
// in flight when it came, never part of a frame (coins gone without the weapon).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <sstream>

#include "engine/console/CommandLine.h"
#include "engine/store/SettingsStore.h"
#include "tests/quality/GameHarness.h"

namespace {

namespace fs = std::filesystem;
using Snapshot = std::vector<std::pair<std::string, int>>;
constexpr unsigned kSeed = 20261222;
constexpr int kRounds = 200;
// The kill comes within this long of the game's first frame; a sanitized build runs several times
// slower and needs longer to reach the store's purchases.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kKillWindowMillis = 400;
#else
constexpr int kKillWindowMillis = 40;
#endif

std::string Encode(const Snapshot& entries) {
    std::string text;
    for (const auto& [key, value] : entries) text += key + '\x1f' + std::to_string(value) + '\x1e';
    return text;
}

std::string Describe(const std::string& encoded) {
    std::string text = encoded;
    for (char& c : text)
        if (c == '\x1f')
            c = '=';
        else if (c == '\x1e')
            c = ' ';
    return text;
}

// Runs first at the end of every frame, before the store commits it, and reports the frame's
// values whenever they changed: what the disk must hold once that commit is done.
class FrameReporter final : public engine::Subsystem {
public:
    explicit FrameReporter(int fd) : fd_(fd) {}
    void EndFrame(engine::Engine&) override {
        std::string encoded = Encode(engine::Prefs().Entries());
        if (encoded == last_) return;
        last_ = encoded;
        const auto size = static_cast<std::uint32_t>(encoded.size());
        encoded.insert(0, reinterpret_cast<const char*>(&size), sizeof size);
        for (std::size_t done = 0; done < encoded.size();) {
            const ssize_t n = ::write(fd_, encoded.data() + done, encoded.size() - done);
            if (n <= 0) _exit(3);
            done += static_cast<std::size_t>(n);
        }
    }

private:
    int fd_;
    std::string last_;
};

void Press(quality::GameHarness& game, std::mt19937& random, std::string_view prefix) {
    std::vector<std::string> matching;
    for (auto& path : game.PressableButtons())
        if (path.find(prefix) != std::string::npos) matching.push_back(path);
    if (matching.empty()) return;
    game.Run(
        "press " +
        engine::Quote(matching[std::uniform_int_distribution<std::size_t>(0, matching.size() - 1)(random)]));
    game.Frames(1);
}

// Visits the weapon store and buys and equips at random, or plays a short mission, forever.
[[noreturn]] void PlayUntilKilled(const fs::path& dir, unsigned seed, int reportFd) {
    quality::GameHarness game(
        dir, seed, [reportFd](engine::Engine& e) { e.Add(std::make_unique<FrameReporter>(reportFd)); });
    std::mt19937 random(seed);
    game.Frames(1);
    for (;;) {
        if (std::bernoulli_distribution(0.6)(random)) {
            game.Run("load Menu");
            game.Run("press Play");
            game.Run("wait 1.2");
            for (int i = 0; i < 12; ++i) {
                Press(game, random,
                      std::bernoulli_distribution(0.5)(random) ? "PurchaseWeapons" : "PurchaseHealths");
                if (std::bernoulli_distribution(0.2)(random)) Press(game, random, "WeaponStore");
            }
        } else {
            game.Run("load MissionTest");
            game.Run("press Objective-Panel/Start");
            game.Run("kill " + std::to_string(std::uniform_int_distribution<int>(0, 5)(random)));
            game.Run("set timeCount 0.5");
            game.Run("wait 1");
            game.Run("press TimeRewardedPanel/VideoNotWatch");
            game.Run("wait 4");
        }
    }
}

// Reads whatever the child has reported within `deadline`, keeping the last two reports.
bool ReadReports(int fd, std::chrono::steady_clock::time_point deadline, std::string& pending,
                 std::vector<std::string>& reports) {
    char buffer[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1,
                                 deadline == std::chrono::steady_clock::time_point::max()
                                     ? -1
                                     : std::max<int>(0, static_cast<int>(left.count())));
        if (ready <= 0) return true;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) return false;
        pending.append(buffer, static_cast<std::size_t>(n));
        while (pending.size() >= sizeof(std::uint32_t)) {
            std::uint32_t size = 0;
            std::memcpy(&size, pending.data(), sizeof size);
            if (pending.size() < sizeof size + size) break;
            reports.push_back(pending.substr(sizeof size, size));
            pending.erase(0, sizeof size + size);
            if (reports.size() > 2) reports.erase(reports.begin());
        }
        if (!reports.empty() && deadline == std::chrono::steady_clock::time_point::max()) return true;
    }
}

TEST(KillDuringPlay, EveryCommittedFrameSurvivesWholeAndNoPurchaseIsHalfApplied) {
    quality::ScratchDir dir;
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<int> killAfterMillis(0, kKillWindowMillis);
    std::string onDisk = Encode({});  // what the last round left in the store
    int roundsWithPurchases = 0;

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + " of seed " + std::to_string(kSeed));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const unsigned childSeed = static_cast<unsigned>(random());
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            PlayUntilKilled(dir.path(), childSeed, fds[1]);
        }
        ::close(fds[1]);

        std::string pending;
        std::vector<std::string> reports{onDisk};
        ASSERT_TRUE(ReadReports(fds[0], std::chrono::steady_clock::time_point::max(), pending, reports))
            << "the game ended before its first frame";
        ReadReports(fds[0],
                    std::chrono::steady_clock::now() + std::chrono::milliseconds(killAfterMillis(random)),
                    pending, reports);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the game exited with " << status;
        ReadReports(fds[0], std::chrono::steady_clock::now(), pending, reports);
        ::close(fds[0]);

        engine::Logbook log;
        auto store = engine::SettingsStore::Open(dir.path() / engine::kStoreFileName, log);
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
        onDisk = Encode(store->Entries());
        // The frame in flight may or may not have landed; the one before it must have.
        const bool whole = onDisk == reports.back() || (reports.size() == 2 && onDisk == reports.front());
        ASSERT_TRUE(whole) << "on disk: " << Describe(onDisk) << "\nlast frame: " << Describe(reports.back())
                           << "\nframe before: " << Describe(reports.front());
        if (store->GetInt("Gun") != 0 || store->GetInt("GrenadeEquip") != 0) ++roundsWithPurchases;
    }
    // The rounds must have reached the store's purchases, or this proves nothing about them.
    EXPECT_GT(roundsWithPurchases, kRounds / 2);
}

}  // namespace
