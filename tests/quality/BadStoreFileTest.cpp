// The game started on a store file that is not its store, in every form we can make: it starts,
// keeps the old file aside untouched, logs one line, and saves to a new store from then on (or to
// the last good copy of the player's store); a whole store it cannot use is left alone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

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

// Reads the whole file unchanged, in binary. A file that cannot be opened gives an empty string,
// the same as an empty file, so callers that compare contents must first make sure the file is
// there and readable.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The store a player has after the first menu, a few purchases and a mission, closed cleanly (which
// keeps its last good copy beside it).
void Play(const fs::path& dir) {
    {
        quality::GameHarness game(dir);
        game.Run("load Menu");
        game.Run("press Play");
        game.Run("wait 1.2");
        game.Run("press PurchaseWeapons1");
        game.Run("press PurchaseHealths0");
        game.Frames(1);
        // Six maps of 40 levels add 240 entries, which bring the store past the 8 KiB that the
        // first test asserts. The last one written, Only_de_map5_level_39, is the key the restore
        // test looks for, so change these bounds together with that test.
        for (int map = 0; map < 6; ++map)
            for (int level = 0; level < 40; ++level)
                game.Run("store set Only_de_map" + std::to_string(map) + "_level_" + std::to_string(level) +
                         " 1");
        game.Frames(1);
    }
}

// The bytes are read after Play has destroyed its game and before the scratch directory goes, so
// the result is a finished store with no file behind it.
std::string PlayedStoreBytes() {
    quality::ScratchDir dir;
    Play(dir.path());
    return Bytes(dir.path() / engine::kStoreFileName);
}

// sqlite3_open creates the file if it is missing. The handle is closed before returning, so the
// game does not meet a database that is still open here.
void ForeignDatabase(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Counts lines, not occurrences: the comparison adds 0 or 1, so a line holding the text twice
// counts once.
int LinesAbout(const engine::Logbook& log, std::string_view what) {
    int count = 0;
    for (const auto& line : log.Lines()) count += line.find(what) != std::string::npos;
    return count;
}

// Starts the game on the bad file and checks everything the player and the next run will see.
void ExpectTheGameStartsAfresh(const fs::path& dir, bool keptAside) {
    const fs::path file = dir / engine::kStoreFileName;
    // One case puts a directory where the store should be. It has no bytes to read, so `before`
    // stays empty, and the matching check on the kept file skips the comparison.
    const std::string before = fs::is_regular_file(file) ? Bytes(file) : std::string();
    {
        quality::GameHarness game(dir);
        const auto& log = game.engine().log;
        EXPECT_EQ(LinesAbout(log, "Settings store"), keptAside ? 1 : 0);
        EXPECT_EQ(engine::Prefs().status().state,
                  keptAside ? engine::StoreStatus::State::Reset : engine::StoreStatus::State::Saving);
        if (keptAside) {
            ASSERT_EQ(LinesAbout(log, "kept it as"), 1) << log.Lines().front();
            // The directory is new for each case, so the first file kept aside must get the number
            // 1. The path is looked for in the log's first line, so nothing else may be logged
            // before the store's message.
            const fs::path aside = dir / (std::string(engine::kStoreFileName) + ".broken-1");
            EXPECT_THAT(log.Lines().front(), HasSubstr(aside.string()));
            if (fs::is_regular_file(aside)) {
                EXPECT_EQ(Bytes(aside), before);
            }
        }
        ASSERT_TRUE(game.Run("load Menu").ok);
        ASSERT_TRUE(game.Run("expect store TotalCoins 500").ok) << "a new player's coins";
    }
    // The first game has been destroyed by now, so this one opens what it left on disk. No line
    // about the store means that the replacement was accepted as a normal one.
    quality::GameHarness again(dir);
    EXPECT_EQ(LinesAbout(again.engine().log, "Settings store"), 0);
    EXPECT_EQ(engine::Prefs().GetInt("FirstTimeCoins"), 1);
    EXPECT_EQ(engine::Prefs().GetInt("TotalCoins"), 500);
}

TEST(BadStoreFile, TheGameStartsKeepsTheFileAsideAndLogsOneLine) {
    const std::string played = PlayedStoreBytes();
    // The cases below cut and overwrite at fixed offsets. More than 8 KiB guarantees that bytes
    // 2048 to 4095 exist, that half the file is over 4096 bytes, and that taking 1024 off the end
    // leaves a real remainder.
    ASSERT_GT(played.size(), 8u * 1024);
    struct Case {
        std::string name;
        std::function<void(const fs::path&)> make;
    };
    // The size is copied into the returned function because the parameter is gone when a case
    // runs; `played` can be held by reference, as it outlives the table of cases.
    auto truncated = [&played](std::size_t size) {
        return [&played, size](const fs::path& file) { WriteBytes(file, played.substr(0, size)); };
    };
    // The short cuts follow SQLite's format, whose file header is 100 bytes and starts with a
    // 16-byte signature: 17 bytes keep the signature and one byte more, 99 stop one short of the
    // full header, and the case with garbage keeps all 100.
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
             // Works on a copy, since later cases need the played store whole. The header before
             // offset 2048 stays intact, so the file still looks like a database from its start.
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
    // Each case has its own directory, so no earlier kept file shifts the number and no last good
    // copy is there to restore from. A failed ASSERT in the helper leaves just the helper, so the
    // remaining cases still run.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        quality::ScratchDir dir;
        c.make(dir.path() / engine::kStoreFileName);
        ExpectTheGameStartsAfresh(dir.path(), true);
    }
}

// SQLite takes a zero-length file for a new, empty database, and there is nothing in it worth
// keeping. So no line is expected in the log, and the state must be Saving rather than Reset.
TEST(BadStoreFile, AnEmptyFileIsANewPlayersStore) {
    quality::ScratchDir dir;
    WriteBytes(dir.path() / engine::kStoreFileName, "");
    ExpectTheGameStartsAfresh(dir.path(), false);
}

// Root reads every file, so the unreadable file is tried as an unprivileged user in a child.
TEST(BadStoreFile, AnUnreadableStoreIsLeftAloneAndTheGameRunsUnsaved) {
    quality::ScratchDir dir;
    Play(dir.path());
    const fs::path file = dir.path() / engine::kStoreFileName;
    // Read while the permissions still allow it, for the comparison at the end.
    const std::string played = Bytes(file);
    fs::permissions(file, fs::perms::none);
    const auto outcome = engine::testing::RunAsUser(engine::testing::kNobody, {dir.path()}, [&dir] {
        quality::GameHarness game(dir.path());
        EXPECT_EQ(LinesAbout(game.engine().log, "settings will not be saved in this run"), 1);
        EXPECT_EQ(engine::Prefs().status().state, engine::StoreStatus::State::Unsaved);
        ASSERT_TRUE(game.Run("load Menu").ok);
        ASSERT_TRUE(game.Run("expect store TotalCoins 500").ok) << "a new player's coins, for this run";
    });
    // Skipping here leaves the file without permissions; the destructor of ScratchDir gives them
    // back before it deletes the directory.
    if (outcome == engine::testing::ChildOutcome::CannotChangeUser)
        GTEST_SKIP() << "cannot run as another user";
    EXPECT_EQ(outcome, engine::testing::ChildOutcome::Passed) << "see the child's failures above";
    // Without this, Bytes would return an empty string for any user but root, and the comparison
    // would fail although the file was untouched.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Bytes(file), played);
    EXPECT_FALSE(fs::exists(dir.path() / (std::string(engine::kStoreFileName) + ".broken-1")));
}

TEST(BadStoreFile, ADamagedStoreIsRestoredFromItsLastGoodCopy) {
    quality::ScratchDir dir;
    Play(dir.path());
    const fs::path file = dir.path() / engine::kStoreFileName;
    // The game lives only inside the lambda, so it is closed before the file is read and damaged
    // below.
    const int coins = [&dir] {
        quality::GameHarness game(dir.path());
        return engine::Prefs().GetInt("TotalCoins");
    }();
    std::string bytes = Bytes(file);
    // The same damage as the zeroed case in the first test. Here the copy left by a clean close
    // lies beside the store, so the result is Restored with the player's coins instead of Reset
    // with 500.
    std::fill(bytes.begin() + 2048, bytes.begin() + 4096, '\0');
    WriteBytes(file, bytes);

    quality::GameHarness game(dir.path());
    EXPECT_EQ(LinesAbout(game.engine().log, "restored the last good copy"), 1);
    EXPECT_EQ(engine::Prefs().status().state, engine::StoreStatus::State::Restored);
    EXPECT_EQ(engine::Prefs().GetInt("TotalCoins"), coins);
    EXPECT_EQ(engine::Prefs().GetInt("Only_de_map5_level_39"), 1);
}

}  // namespace
