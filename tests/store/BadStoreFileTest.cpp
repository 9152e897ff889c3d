#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "engine/store/SettingsStore.h"
#include "tests/store/StoreTestDir.h"

using namespace engine;
using engine::testing::RandomBytes;
using engine::testing::Snapshot;
using engine::testing::StoreLog;
using engine::testing::StoreTestDir;
using engine::testing::WriteBytes;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

// A real store spanning many pages, closed cleanly, as its bytes.
std::string ValidStoreBytes() {
    StoreTestDir dir;
    StoreLog log;
    {
        auto store = SettingsStore::Open(dir.file(), log);
        for (int i = 0; i < 1000; ++i)
            store->SetInt("Only_de_desert_level_" + std::to_string(i) + "_padding", i);
    }
    return Snapshot(dir.file()).at("");
}

void MakeForeignDatabase(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);  // a WAL database keeps its journal
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The bad file and the journal beside it, if it has one.
std::map<std::string, std::string> SnapshotWithJournal(const fs::path& file) {
    auto snapshot = Snapshot(file);
    fs::path wal = file;
    wal += "-wal";
    if (fs::exists(wal)) snapshot["-wal"] = Snapshot(wal).at("");
    return snapshot;
}

// The one entry next to the store that is not the store or one of its journals.
fs::path FindKeptAside(const fs::path& file) {
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        std::string name = entry.path().filename().string();
        if (entry.path() == file || name.ends_with("-wal") || name.ends_with("-shm")) continue;
        kept.push_back(entry.path());
    }
    EXPECT_EQ(kept.size(), 1u);
    return kept.empty() ? fs::path() : kept.front();
}

// Opening the bad file starts a new working store and keeps the old one, unchanged, beside it.
void ExpectKeptAsideAndStartedAfresh(const fs::path& file, const std::map<std::string, std::string>& before) {
    StoreLog log;
    auto store = SettingsStore::Open(file, log);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->Entries().empty());
    fs::path aside = FindKeptAside(file);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0], HasSubstr(file.string()));
    EXPECT_THAT(log.Lines()[0], HasSubstr(aside.string()));
    fs::permissions(aside, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::add);
    EXPECT_EQ(SnapshotWithJournal(aside), before);

    store->SetInt("TotalCoins", 500);
    store.reset();
    StoreLog again;
    EXPECT_EQ(SettingsStore::Open(file, again)->GetInt("TotalCoins"), 500);
    EXPECT_TRUE(again.Lines().empty());
}

TEST(BadStoreFile, IsKeptAsideAndANewStoreStarts) {
    const std::string valid = ValidStoreBytes();
    ASSERT_GT(valid.size(), 8u * 4096);
    struct Case {
        std::string name;
        std::function<void(const fs::path&)> make;
    };
    auto truncated = [&valid](std::size_t size) {
        return [&valid, size](const fs::path& file) { WriteBytes(file, valid.substr(0, size)); };
    };
    const std::vector<Case> cases = {
        {"random bytes", [](const fs::path& file) { WriteBytes(file, RandomBytes(20000, 1)); }},
        {"one random byte", [](const fs::path& file) { WriteBytes(file, RandomBytes(1, 2)); }},
        {"database header then garbage",
         [](const fs::path& file) {
             WriteBytes(file, std::string("SQLite format 3", 16) + RandomBytes(8192, 3));
         }},
        {"truncated inside the header", truncated(50)},
        {"truncated after the header", truncated(100)},
        {"truncated to its first page", truncated(4096)},
        {"truncated to half", truncated(valid.size() / 2 / 4096 * 4096)},
        {"truncated by one page", truncated(valid.size() - 4096)},
        {"truncated inside the last page", truncated(valid.size() - 1000)},
        {"a directory",
         [](const fs::path& file) {
             fs::create_directory(file);
             WriteBytes(file / "inside.txt", "kept");
         }},
        {"a database without the settings table",
         [](const fs::path& file) {
             MakeForeignDatabase(
                 file, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);");
         }},
        {"a database whose journal was left behind",
         [](const fs::path& file) {
             MakeForeignDatabase(
                 file,
                 "PRAGMA journal_mode=WAL; CREATE TABLE settings(key TEXT PRIMARY KEY, value);"
                 "INSERT INTO settings VALUES('TotalCoins', 999999);");
         }},
        {"another program's settings table",
         [](const fs::path& file) {
             MakeForeignDatabase(file,
                                 "CREATE TABLE settings(key TEXT PRIMARY KEY, value); "
                                 "INSERT INTO settings VALUES('volume', 'loud');");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreTestDir dir;
        c.make(dir.file());
        ExpectKeptAsideAndStartedAfresh(dir.file(), SnapshotWithJournal(dir.file()));
    }
}

TEST(BadStoreFile, UnreadableFileIsKeptAside) {
    StoreTestDir dir;
    WriteBytes(dir.file(), ValidStoreBytes());
    const auto before = Snapshot(dir.file());
    fs::permissions(dir.file(), fs::perms::none);
    if (geteuid() != 0) {
        ExpectKeptAsideAndStartedAfresh(dir.file(), before);
        return;
    }
    // Root reads every file, so the open runs in a child that gives up root first.
    constexpr uid_t kNobody = 65534;
    ASSERT_EQ(chown(dir.path().c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chown(dir.file().c_str(), kNobody, kNobody), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
        ExpectKeptAsideAndStartedAfresh(dir.file(), before);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "cannot give up root here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's failures are printed above";
}

TEST(BadStoreFile, EachBadFileKeepsItsOwnName) {
    StoreTestDir dir;
    WriteBytes(dir.file(), "first bad file");
    StoreLog log;
    SettingsStore::Open(dir.file(), log).reset();
    fs::remove(dir.file());
    WriteBytes(dir.file(), "second bad file");
    SettingsStore::Open(dir.file(), log).reset();

    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        if (entry.path() != dir.file()) kept.push_back(Snapshot(entry.path()).at(""));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first bad file", "second bad file"}));
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST(BadStoreFile, EmptyFileIsANewStore) {
    StoreTestDir dir;
    WriteBytes(dir.file(), "");
    StoreLog log;
    auto store = SettingsStore::Open(dir.file(), log);
    store->SetInt("Instr", 1);
    store.reset();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(SettingsStore::Open(dir.file(), log)->GetInt("Instr"), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(BadStoreFile, UnwritablePlaceStillGivesAWorkingStoreForTheRun) {
    StoreTestDir dir;
    WriteBytes(dir.path() / "not a directory", "x");
    StoreLog log;
    auto store = SettingsStore::Open(dir.path() / "not a directory" / kStoreFileName, log);
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0], HasSubstr("will not be saved"));
    store->SetInt("TotalCoins", 10);
    EXPECT_EQ(store->GetInt("TotalCoins"), 10);
    store->Commit();
    EXPECT_EQ(Snapshot(dir.path() / "not a directory").at(""), "x");
}

}  // namespace
