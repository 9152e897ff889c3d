#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <thread>

#include <sqlite3.h>

#include "engine/store/SettingsStore.h"
#include "tests/store/FaultVfs.h"
#include "tests/store/StoreTestDir.h"

using namespace engine;
using engine::testing::FaultPlan;
using engine::testing::FaultVfs;
using engine::testing::StateName;
using engine::testing::StoreLog;
using engine::testing::StoreTestDir;
namespace fs = std::filesystem;
using State = StoreStatus::State;

namespace {

// Commits whole frames forever and reports each committed frame through the pipe.
[[noreturn]] void WriteFramesUntilKilled(const std::filesystem::path& file, int reportFd) {
    StoreLog log;
    auto store = SettingsStore::Open(file, log);
    for (int frame = store->GetInt("frame") + 1;; ++frame) {
        for (const char* key : {"a", "b", "c", "frame"}) store->SetInt(key, frame);
        store->Commit();
        if (write(reportFd, &frame, sizeof frame) != sizeof frame) _exit(1);
    }
}

TEST(StoreCrash, AKilledWriterLeavesEveryCommittedFrameWhole) {
    StoreTestDir dir;
    const unsigned seed = 20240611;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfterMicros(0, 30000);

    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(seed));
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            WriteFramesUntilKilled(dir.file(), pipeFds[1]);
        }
        close(pipeFds[1]);

        int lastReported = 0;
        ASSERT_EQ(read(pipeFds[0], &lastReported, sizeof lastReported), ssize_t{sizeof lastReported})
            << "the writer died before its first commit";
        std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicros(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        for (int frame = 0; read(pipeFds[0], &frame, sizeof frame) == sizeof frame;) lastReported = frame;
        close(pipeFds[0]);

        StoreLog log;
        auto store = SettingsStore::Open(dir.file(), log);
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
        const int frame = store->GetInt("frame");
        EXPECT_EQ(store->GetInt("a"), frame);
        EXPECT_EQ(store->GetInt("b"), frame);
        EXPECT_EQ(store->GetInt("c"), frame);
        // The frame in flight when the kill came may or may not have landed; none before it is lost.
        EXPECT_TRUE(frame == lastReported || frame == lastReported + 1)
            << "stored frame " << frame << ", last reported " << lastReported;
    }
}

// What a restarted game finds after a crash: every committed frame whole (all four keys the same
// frame), none of them lost, or else the last good copy restored and the player told. Returns the
// frame found.
int ExpectWholeAfterRestart(const fs::path& file, int lastCommitted, std::map<std::string, int>& outcomes) {
    StoreLog log;
    auto store = SettingsStore::Open(file, log);
    const State state = store->status().state;
    ++outcomes[StateName(state)];
    const int frame = store->GetInt("frame");
    EXPECT_EQ(store->GetInt("a"), frame);
    EXPECT_EQ(store->GetInt("b"), frame);
    EXPECT_EQ(store->GetInt("c"), frame);
    if (state == State::Saving) {
        // The frame in flight at the crash may or may not have landed; none before it is lost.
        EXPECT_TRUE(frame == lastCommitted || frame == lastCommitted + 1)
            << "stored frame " << frame << ", last committed " << lastCommitted;
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    } else {
        EXPECT_EQ(StateName(state), "restored") << (log.Lines().empty() ? "" : log.Lines().front());
    }
    return frame;
}

// A few sessions of a few frames each; a frame is reported once its commit says it is on the disk.
[[noreturn]] void PlaySessions(const fs::path& file, int reportFd, unsigned seed) {
    std::mt19937 random(seed);
    for (int session = 0; session < 6; ++session) {
        StoreLog log;
        auto store = SettingsStore::Open(file, log);
        for (int frames = std::uniform_int_distribution<int>(1, 10)(random); frames > 0; --frames) {
            const int frame = store->GetInt("frame") + 1;
            for (const char* key : {"a", "b", "c", "frame"}) store->SetInt(key, frame);
            if (store->Commit() && write(reportFd, &frame, sizeof frame) != sizeof frame) _exit(1);
        }
    }
    _exit(10);
}

// Power cuts at random writes, in the forms a disk can fail, each round going on from the last.
TEST(StoreCrash, APowerCutLeavesEveryCommittedFrameWholeOrTheLastGoodCopy) {
    struct Mode {
        const char* name;
        bool tornWrites;
        int failingSyncs;
    };
    for (const Mode mode :
         {Mode{"what was not synced is lost", false, 0}, Mode{"writes torn at a sector", true, 0},
          Mode{"syncs fail and drop what they covered", false, 3},
          Mode{"syncs fail, and torn writes", true, 3}}) {
        StoreTestDir dir;
        const unsigned seed = 20240612;
        std::mt19937 random(seed);
        std::map<std::string, int> outcomes;
        int stored = 0;
        for (int round = 0; round < 25; ++round) {
            SCOPED_TRACE(std::string(mode.name) + ", round " + std::to_string(round) + ", seed " +
                         std::to_string(seed));
            FaultPlan plan;
            plan.powerCutAtWrite = std::uniform_int_distribution<int>(1, 400)(random);
            plan.tornWrites = mode.tornWrites;
            for (int i = 0; i < mode.failingSyncs; ++i)
                plan.failingSyncs.insert(std::uniform_int_distribution<int>(1, 60)(random));
            plan.seed = static_cast<unsigned>(random());
            int pipeFds[2];
            ASSERT_EQ(pipe(pipeFds), 0);
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                close(pipeFds[0]);
                FaultVfs faults(plan);
                PlaySessions(dir.file(), pipeFds[1], plan.seed);
            }
            close(pipeFds[1]);
            int lastCommitted = stored;
            for (int frame = 0; read(pipeFds[0], &frame, sizeof frame) == sizeof frame;)
                lastCommitted = frame;
            close(pipeFds[0]);
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 10))
                << "status " << status;
            stored = ExpectWholeAfterRestart(dir.file(), lastCommitted, outcomes);
        }
        std::printf("%s:", mode.name);
        for (const auto& [state, count] : outcomes) std::printf(" %s %d", state.c_str(), count);
        std::printf("\n");
    }
}

// SQLite's allocator made to fail at one allocation, or at every one from there on.
class FailingAllocator {
public:
    FailingAllocator() {
        sqlite3_shutdown();
        sqlite3_config(SQLITE_CONFIG_GETMALLOC, &real_);
        sqlite3_mem_methods methods = real_;
        methods.xMalloc = [](int size) { return Fails() ? nullptr : real_.xMalloc(size); };
        methods.xRealloc = [](void* p, int size) { return Fails() ? nullptr : real_.xRealloc(p, size); };
        sqlite3_config(SQLITE_CONFIG_MALLOC, &methods);
        sqlite3_initialize();
    }
    ~FailingAllocator() {
        sqlite3_shutdown();
        sqlite3_config(SQLITE_CONFIG_MALLOC, &real_);
        sqlite3_initialize();
    }
    // Counts allocations from now on and fails the `n`th (and, `persistent`, every one after it).
    static void Arm(long n, bool persistent) {
        countdown_ = n;
        persistent_ = persistent;
        reached_ = false;
    }
    // Stops failing; whether the failing allocation was reached.
    static bool Disarm() {
        countdown_ = 0;
        return reached_;
    }

private:
    static bool Fails() {
        if (countdown_ <= 0) return false;
        if (--countdown_ > 0) return false;
        reached_ = true;
        if (persistent_) countdown_ = 1;
        return true;
    }
    static inline sqlite3_mem_methods real_{};
    static inline long countdown_ = 0;
    static inline bool persistent_ = false;
    static inline bool reached_ = false;
};

// Out of memory at each allocation of a start, a frame's commit and the close: the game goes on
// (unsaved if it must), and the next start finds every committed frame whole. Memory running out
// never makes a good file look damaged.
TEST(StoreCrash, OutOfMemoryAtAnyAllocationLosesNoCommittedFrame) {
    StoreTestDir dir;
    {
        StoreLog log;
        auto store = SettingsStore::Open(dir.file(), log);
        for (const char* key : {"a", "b", "c", "frame"}) store->SetInt(key, 1);
    }
    FailingAllocator allocator;
    FaultVfs noSyncs{FaultPlan{}};
    std::map<std::string, int> outcomes;
    int stored = 1;
    for (const bool persistent : {false, true}) {
        for (long n = 1;; ++n) {
            SCOPED_TRACE(std::string(persistent ? "every allocation from " : "allocation ") +
                         std::to_string(n));
            FailingAllocator::Arm(n, persistent);
            bool committed = false;
            StoreLog log;
            {
                auto store = SettingsStore::Open(dir.file(), log);
                for (const char* key : {"a", "b", "c", "frame"}) store->SetInt(key, stored + 1);
                committed = store->Commit() && store->status().state == State::Saving;
            }
            const bool reached = FailingAllocator::Disarm();
            stored = ExpectWholeAfterRestart(dir.file(), committed ? stored + 1 : stored, outcomes);
            EXPECT_FALSE(fs::exists(engine::testing::Named(dir.file(), ".broken-1")))
                << "set aside: " << (log.Lines().empty() ? "" : log.Lines().front());
            if (::testing::Test::HasFailure() || !reached) break;
        }
    }
    for (const auto& [state, count] : outcomes) std::printf(" %s %d", state.c_str(), count);
    std::printf("\n");
}

}  // namespace
