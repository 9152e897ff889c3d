// The game started on a store file that is not its store, in every form we can make: it starts,
// keeps the old file aside untouched, logs one line, and saves to a new store from then on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "engine/store/SettingsStore.h"
#include "tests/quality/GameHarness.h"
#include "tests/store/StoreTestDir.h"

namespace {

namespace fs = std::filesystem;
using engine::testing::RandomBytes;
using engine::testing::WriteBytes;
using ::testing::HasSubstr;

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The store a player has after the first menu, a few purchases and a mission, closed cleanly.
std::string PlayedStoreBytes() {
    quality::ScratchDir dir;
    {
        quality::GameHarness game(dir.path());
        game.Run("load Menu");
        game.Run("press Play");
        game.Run("wait 1.2");
        game.Run("press PurchaseWeapons1");
        game.Run("press PurchaseHealths0");
        game.Frames(1);
        for (int map = 0; map < 6; ++map)
            for (int level = 0; level < 40; ++level)
                game.Run("store set Only_de_map" + std::to_string(map) + "_level_" + std::to_string(level) +
                         " 1");
        game.Frames(1);
    }
    return Bytes(dir.path() / engine::kStoreFileName);
}

void ForeignDatabase(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

int LinesAbout(const engine::Logbook& log, std::string_view what) {
    int count = 0;
    for (const auto& line : log.Lines()) count += line.find(what) != std::string::npos;
    return count;
}

// Starts the game on the bad file and checks everything the player and the next run will see.
void ExpectTheGameStartsAfresh(const fs::path& dir, bool keptAside) {
    const fs::path file = dir / engine::kStoreFileName;
    const std::string before = fs::is_regular_file(file) ? Bytes(file) : std::string();
    {
        quality::GameHarness game(dir);
        const auto& log = game.engine().log;
        EXPECT_EQ(LinesAbout(log, "Settings store"), keptAside ? 1 : 0);
        if (keptAside) {
            ASSERT_EQ(LinesAbout(log, "kept it as"), 1) << log.Lines().front();
            const fs::path aside = dir / (std::string(engine::kStoreFileName) + ".broken-1");
            EXPECT_THAT(log.Lines().front(), HasSubstr(aside.string()));
            if (fs::is_regular_file(aside)) {
                EXPECT_EQ(Bytes(aside), before);
            }
        }
        ASSERT_TRUE(game.Run("load Menu").ok);
        ASSERT_TRUE(game.Run("expect store TotalCoins 500").ok) << "a new player's coins";
    }
    quality::GameHarness again(dir);
    EXPECT_EQ(LinesAbout(again.engine().log, "Settings store"), 0);
    EXPECT_EQ(engine::Prefs().GetInt("FirstTimeCoins"), 1);
    EXPECT_EQ(engine::Prefs().GetInt("TotalCoins"), 500);
}

TEST(BadStoreFile, TheGameStartsKeepsTheFileAsideAndLogsOneLine) {
    const std::string played = PlayedStoreBytes();
    ASSERT_GT(played.size(), 8u * 1024);
    struct Case {
        std::string name;
        std::function<void(const fs::path&)> make;
    };
    auto truncated = [&played](std::size_t size) {
        return [&played, size](const fs::path& file) { WriteBytes(file, played.substr(0, size)); };
    };
    const std::vector<Case> cases = {
        {"random bytes", [](const fs::path& f) { WriteBytes(f, RandomBytes(50000, 7)); }},
        {"a few random bytes", [](const fs::path& f) { WriteBytes(f, RandomBytes(3, 8)); }},
        {"a text file", [](const fs::path& f) { WriteBytes(f, "TotalCoins=99999\n"); }},
        {"the header and then garbage",
         [&played](const fs::path& f) { WriteBytes(f, played.substr(0, 100) + RandomBytes(8000, 9)); }},
        {"truncated to 17 bytes", truncated(17)},
        {"truncated to 99 bytes", truncated(99)},
        {"truncated to one page", truncated(1024)},
        {"truncated to half", truncated(played.size() / 2)},
        {"truncated by its last page", truncated(played.size() - 1024)},
        {"a page overwritten with zeros",
         [&played](const fs::path& f) {
             std::string bytes = played;
             std::fill(bytes.begin() + 2048, bytes.begin() + 4096, '\0');
             WriteBytes(f, bytes);
         }},
        {"a directory", [](const fs::path& f) { fs::create_directory(f); }},
        {"a database without our table",
         [](const fs::path& f) { ForeignDatabase(f, "CREATE TABLE t(x); INSERT INTO t VALUES(1);"); }},
        {"a database with a table of our name",
         [](const fs::path& f) {
             ForeignDatabase(f,
                             "CREATE TABLE settings(key TEXT PRIMARY KEY, value); "
                             "INSERT INTO settings VALUES('TotalCoins', 'lots');");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        quality::ScratchDir dir;
        c.make(dir.path() / engine::kStoreFileName);
        ExpectTheGameStartsAfresh(dir.path(), true);
    }
}

TEST(BadStoreFile, AnEmptyFileIsANewPlayersStore) {
    quality::ScratchDir dir;
    WriteBytes(dir.path() / engine::kStoreFileName, "");
    ExpectTheGameStartsAfresh(dir.path(), false);
}

// Root reads every file, so the unreadable file is tried as an unprivileged user in a child.
TEST(BadStoreFile, AnUnreadableFileIsKeptAside) {
    quality::ScratchDir dir;
    const fs::path file = dir.path() / engine::kStoreFileName;
    WriteBytes(file, PlayedStoreBytes());
    fs::permissions(file, fs::perms::none);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 &&
            (chown(dir.path().c_str(), 65534, 65534) != 0 || chown(file.c_str(), 65534, 65534) != 0 ||
             setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        ExpectTheGameStartsAfresh(dir.path(), true);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2) GTEST_SKIP() << "cannot give up root here";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "see the child's failures above";
}

}  // namespace
