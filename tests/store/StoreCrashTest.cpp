#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/store/SettingsStore.h"
#include "tests/store/StoreTestDir.h"

using namespace engine;
using engine::testing::StoreLog;
using engine::testing::StoreTestDir;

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

}  // namespace
