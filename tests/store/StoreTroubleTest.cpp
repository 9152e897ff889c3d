// A whole store the game cannot use as it stands (permissions, links, foreign companions, a locked
// or failing disk, a newer format): it is left exactly as it is, the game reads what it can and
// runs read-only or unsaved, the player is told why, and once the trouble is gone nothing is lost.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "engine/store/SettingsStore.h"
#include "tests/store/FaultVfs.h"
#include "tests/store/StoreTestDir.h"

using namespace engine;
using engine::testing::ChangedNames;
using engine::testing::ChildOutcome;
using engine::testing::Entries;
using engine::testing::FaultPlan;
using engine::testing::FaultVfs;
using engine::testing::kNobody;
using engine::testing::Named;
using engine::testing::PlayedEntries;
using engine::testing::RandomBytes;
using engine::testing::RunAsUser;
using engine::testing::RunSql;
using engine::testing::Snapshot;
using engine::testing::StateName;
using engine::testing::StoreLog;
using engine::testing::StoreTestDir;
using engine::testing::WriteBytes;
using engine::testing::WriteStore;
using ::testing::HasSubstr;
namespace fs = std::filesystem;
using State = StoreStatus::State;

namespace {

// The journal of another database with the store's page size, frames and all.
std::string ForeignJournal() {
    StoreTestDir dir;
    const fs::path other = dir.path() / "other.db";
    sqlite3* db = nullptr;
    sqlite3_open(other.c_str(), &db);
    // Closing the last connection normally copies the journal into the database and deletes it.
    // This setting leaves the -wal file in place, so its frames can still be read after the close.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // The page size has to come first, because it cannot be changed once the database is in WAL
    // mode. A 3000-byte blob does not fit in a 1024-byte page, so the insert spills into further
    // pages and the journal gets several frames.
    sqlite3_exec(db,
                 "PRAGMA page_size=1024; PRAGMA journal_mode=WAL; CREATE TABLE t(x);"
                 "INSERT INTO t VALUES(randomblob(3000));",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // A snapshot of a single file has its bytes under the empty key. They are copied into the
    // returned string before the directory is removed.
    return Snapshot(Named(other, "-wal")).at("");
}

void Chmod(const fs::path& path, fs::perms perms) {
    // The default option replaces the whole mode, so owner_read alone also takes away the owner's
    // write access and everything group and others had.
    fs::permissions(path, perms);
}

// One way to spoil a whole store. `make` runs after the store is written and closed, and `undo`
// must bring back a file that opens normally with every entry, since the test checks exactly that
// at the end.
struct Trouble {
    std::string name;
    std::function<void(const fs::path&file)> make, undo;
    State state;         // what the run does: ReadOnly (the save loaded) or Unsaved (nothing loaded)
    std::string reason;  // in what the player is told
    // Set for faults of permission, which root would not notice. Such a row is skipped when the
    // test cannot switch users.
    bool asNobody = false;
    // In force only while ExpectLeftAlone has the store open, so these rows need no undo. That
    // function looks at failingReads and readOnlyFileSystem to decide whether to install the
    // faults; a row using another field alone would run without them.
    FaultPlan faults;
};

std::vector<Trouble> TroubleForms() {
    using P = fs::perms;
    const auto nothing = [](const fs::path&) {};
    // `make` and `undo` are separate std::function objects and get copied with their row, so they
    // share the open store through a shared pointer. `make` fills it and `undo` empties it, which
    // closes the store before the test opens the file again.
    auto holder = std::make_shared<std::unique_ptr<SettingsStore>>();
    auto holderLog = std::make_shared<StoreLog>();
    FaultPlan oneBadRead, everyReadBad, readOnlyDisk;
    // With a single failure later reads succeed, so the row expects the entries to load and the
    // state to be ReadOnly. The count of 1 << 30, or 1073741824, is there to outlast all the reads
    // of a run, and that row expects Unsaved with nothing loaded.
    oneBadRead.failingReads = 1;
    everyReadBad.failingReads = 1 << 30;
    readOnlyDisk.readOnlyFileSystem = true;
    return {
        {"a read-only file",
         [](const fs::path& f) { Chmod(f, P::owner_read); },
         [](const fs::path& f) { Chmod(f, P::owner_read | P::owner_write); },
         State::ReadOnly,
         "the save file is read-only",
         true,
         {}},
        {"a read-only folder",
         [](const fs::path& f) { Chmod(f.parent_path(), P::owner_read | P::owner_exec); },
         [](const fs::path& f) { Chmod(f.parent_path(), P::owner_all); },
         State::ReadOnly,
         "the save folder is read-only",
         true,
         {}},
        {"an unreadable file",
         [](const fs::path& f) { Chmod(f, P::none); },
         [](const fs::path& f) { Chmod(f, P::owner_read | P::owner_write); },
         State::Unsaved,
         "cannot be read (Permission denied)",
         true,
         {}},
        {"a folder that cannot be searched",
         [](const fs::path& f) { Chmod(f.parent_path(), P::owner_read | P::owner_write); },
         [](const fs::path& f) { Chmod(f.parent_path(), P::owner_all); },
         State::Unsaved,
         "cannot be reached (Permission denied)",
         true,
         {}},
        {"a link in a loop",
         [](const fs::path& f) {
             fs::rename(f, Named(f, ".real"));
             // A relative target is resolved from the link's own directory, so a link holding its
             // own file name points back at itself and can never be resolved.
             fs::create_symlink(f.filename(), f);
         },
         [](const fs::path& f) {
             fs::remove(f);
             fs::rename(Named(f, ".real"), f);
         },
         State::Unsaved,
         "cannot be reached",
         false,
         {}},
        {"a link that leads nowhere",
         [](const fs::path& f) {
             fs::rename(f, Named(f, ".real"));
             // Nothing creates the folder "gone", so the link itself exists while its target does
             // not. The real store waits under ".real" for the undo.
             fs::create_symlink("gone/settings.db", f);
         },
         [](const fs::path& f) {
             fs::remove(f);
             fs::rename(Named(f, ".real"), f);
         },
         State::Unsaved,
         "leads nowhere",
         false,
         {}},
        {"a journal that is a folder",
         [](const fs::path& f) { fs::create_directory(Named(f, "-wal")); },
         [](const fs::path& f) { fs::remove(Named(f, "-wal")); },
         State::ReadOnly,
         "does not belong to it",
         false,
         {}},
        {"another database's journal",
         [](const fs::path& f) { WriteBytes(Named(f, "-wal"), ForeignJournal()); },
         [](const fs::path& f) { fs::remove(Named(f, "-wal")); },
         State::ReadOnly,
         "does not belong to it",
         false,
         {}},
        {"a rollback journal it never made",
         [](const fs::path& f) { WriteBytes(Named(f, "-journal"), RandomBytes(4096, 5)); },
         [](const fs::path& f) { fs::remove(Named(f, "-journal")); },
         State::ReadOnly,
         "does not belong to it",
         false,
         {}},
        {"a journal far larger than a store's grows",
         [](const fs::path& f) {
             // resize_file needs an existing file, hence the empty write first. Growing it to 64u
             // << 20, or 67108864 bytes, fills it with zeros, and both snapshots of this row read
             // all of them into memory.
             WriteBytes(Named(f, "-wal"), "");
             fs::resize_file(Named(f, "-wal"), 64u << 20);
         },
         [](const fs::path& f) { fs::remove(Named(f, "-wal")); },
         State::ReadOnly,
         "does not belong to it",
         false,
         {}},
        {"a game running on it",
         [holder, holderLog](const fs::path& f) { *holder = SettingsStore::Open(f, *holderLog); },
         [holder](const fs::path&) { holder->reset(); },
         State::Unsaved,
         "another copy of the game is using the save",
         false,
         {}},
        {"a disk error on the first read", nothing, nothing, State::ReadOnly,
         "the disk failed to read the save", false, oneBadRead},
        {"a disk that fails every read", nothing, nothing, State::Unsaved, "the disk failed to read the save",
         false, everyReadBad},
        {"a read-only file system", nothing, nothing, State::ReadOnly, "read-only", false, readOnlyDisk},
        {"a newer version's store",
         [](const fs::path& f) { RunSql(f, "PRAGMA user_version=3"); },
         [](const fs::path& f) { RunSql(f, "PRAGMA user_version=2"); },
         State::ReadOnly,
         "the save comes from a newer version of the game",
         false,
         {}},
        {"a newer version's store whose settings are a view without end",
         [](const fs::path& f) {
             // The table is dropped below, so putting the version number back would not be enough
             // to undo this; the untouched copy is renamed over the file instead. The view yields
             // rows without end, so a load that waited for the last one would never return, and
             // the row expects no entries at all.
             fs::copy_file(f, Named(f, ".real"));
             RunSql(f,
                    "PRAGMA user_version=3; DROP TABLE settings; CREATE VIEW settings(key, value) AS"
                    " WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT 'k' || x, x "
                    "FROM n");
         },
         [](const fs::path& f) { fs::rename(Named(f, ".real"), f); },
         State::Unsaved,
         "the save comes from a newer version of the game",
         false,
         {}},
    };
}

// The store opened in trouble: what it loaded, what it says, and that it writes nothing.
void ExpectLeftAlone(const fs::path& file, const Trouble& trouble) {
    // Declared before the store so that it is destroyed after it: the faults still apply while the
    // store closes. Rows without disk faults leave it empty and use the ordinary file system.
    std::optional<FaultVfs> faults;
    if (trouble.faults.failingReads || trouble.faults.readOnlyFileSystem) faults.emplace(trouble.faults);
    StoreLog log;
    auto store = SettingsStore::Open(file, log);
    EXPECT_EQ(StateName(store->status().state), StateName(trouble.state));
    EXPECT_THAT(store->status().reason, HasSubstr(trouble.reason));
    // There is no partial load: a ReadOnly run has all the played entries, and an Unsaved one has
    // none.
    EXPECT_EQ(store->Entries(), trouble.state == State::ReadOnly ? PlayedEntries() : Entries{});
    // Has to be an ASSERT, because the next lines index the first log line. An ASSERT returns from
    // the function, which is why this one returns void.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0], HasSubstr("Settings store " + file.string()));
    EXPECT_THAT(log.Lines()[0], HasSubstr("settings will not be saved in this run"));
    store->SetInt("TotalCoins", 1);
    // Commit returns true although this run saves nothing, so true alone does not mean the data
    // reached the disk; a caller who needs that must also check for the Saving state. The snapshot
    // comparison in the test shows whether anything was written.
    EXPECT_TRUE(store->Commit());
    EXPECT_EQ(store->GetInt("TotalCoins"), 1) << "the run goes on with what the player does";
}

TEST(StoreTrouble, AWholeStoreIsLeftAloneAndTheRunGoesOnReadOnlyOrUnsaved) {
    for (const Trouble& trouble : TroubleForms()) {
        SCOPED_TRACE(trouble.name);
        StoreTestDir dir;
        WriteStore(dir.file(), PlayedEntries());
        trouble.make(dir.file());
        // Taken after `make`, so the links, journals and other changes it made belong to the
        // baseline and only what the store does afterwards counts as a change.
        const auto before = Snapshot(dir.path());
        if (trouble.asNobody) {
            const auto outcome =
                RunAsUser(kNobody, {dir.path()}, [&] { ExpectLeftAlone(dir.file(), trouble); });
            // This leaves the loop body before the undo. The directory's destructor gives
            // permissions back, so it can still be removed.
            if (outcome == ChildOutcome::CannotChangeUser) continue;
            EXPECT_EQ(outcome, ChildOutcome::Passed) << "see the child's failures above";
        } else {
            ExpectLeftAlone(dir.file(), trouble);
        }
        EXPECT_EQ(ChangedNames(before, Snapshot(dir.path())), "") << "nothing is moved, written or copied";

        // From here the test opens the file as its own user. The store must save again, hold every
        // entry and log nothing, so a trouble that is over may leave no trace.
        trouble.undo(dir.file());
        StoreLog log;
        auto store = SettingsStore::Open(dir.file(), log);
        EXPECT_EQ(StateName(store->status().state), "saving");
        EXPECT_EQ(store->Entries(), PlayedEntries());
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    }
}

// Where no store can be made at all, the run keeps its settings in memory and says so once.
TEST(StoreTrouble, APlaceWithoutRoomForAStoreRunsUnsaved) {
    struct Place {
        std::string name;
        // Prepares the directory and returns the path to open, which may lie below something that
        // cannot hold a file.
        std::function<fs::path(const fs::path& dir)> make;
        std::string reason;
        bool asNobody = false;
    };
    const std::vector<Place> places = {
        {"under a file",
         [](const fs::path& dir) {
             // "x" makes this a regular file, so a path leading through it cannot be resolved and
             // no folder can be created there.
             WriteBytes(dir / "not a folder", "x");
             return dir / "not a folder" / kStoreFileName;
         },
         "cannot be"},
        {"a name too long for the file system",
         [](const fs::path& dir) { return dir / std::string(300, 'n') / kStoreFileName; },
         "cannot be reached"},
        {"a read-only folder",
         [](const fs::path& dir) {
             // Read and search permission remain, so the folder can be listed and looked into, but
             // no file can be created in it.
             fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
             return dir / kStoreFileName;
         },
         "the save folder cannot be written", true},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        StoreTestDir dir;
        const fs::path file = place.make(dir.path());
        const auto before = Snapshot(dir.path());
        // Shared by both ways of running, directly or in a child under another user. It returns
        // nothing, as the ASSERT inside requires.
        auto check = [&] {
            StoreLog log;
            auto store = SettingsStore::Open(file, log);
            EXPECT_EQ(StateName(store->status().state), "unsaved");
            EXPECT_THAT(store->status().reason, HasSubstr(place.reason));
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_THAT(log.Lines()[0], HasSubstr("settings will not be saved in this run"));
            // The value has to be readable straight from memory, since there is no file behind
            // this store.
            store->SetInt("TotalCoins", 10);
            EXPECT_EQ(store->GetInt("TotalCoins"), 10);
        };
        if (!place.asNobody) {
            check();
        } else if (const auto outcome = RunAsUser(kNobody, {dir.path()}, check);
                   outcome != ChildOutcome::CannotChangeUser) {
            EXPECT_EQ(outcome, ChildOutcome::Passed) << "see the child's failures above";
        }
        // Runs even when the user could not be changed and the check was skipped; the two
        // snapshots then match trivially.
        EXPECT_EQ(ChangedNames(before, Snapshot(dir.path())), "");
    }
}

// The store as the first release of the game wrote it: the settings table alone, format 1.
void WriteFormatOneStore(const fs::path& file, const Entries& entries) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // Page size and journal mode stand before BEGIN because SQLite cannot switch to WAL inside a
    // transaction, and the page size must be settled before that switch. The format number, the
    // table and the rows then land in one commit. The CHECK limits values to the range of a 32-bit
    // int.
    const std::string schema =
        "PRAGMA page_size=1024; PRAGMA journal_mode=WAL; BEGIN; PRAGMA application_id=" +
        std::to_string(0x48554e54) +
        "; PRAGMA user_version=1; CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL,"
        " value INTEGER NOT NULL CHECK(value BETWEEN -2147483648 AND 2147483647)) WITHOUT ROWID;";
    sqlite3_exec(db, schema.c_str(), nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO settings VALUES(?1, ?2)", -1, &insert, nullptr);
    for (const auto& [key, value] : entries) {
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, value);
        sqlite3_step(insert);
        // A statement that has been stepped must be reset before new values can be bound to it;
        // without this only the first entry would be stored.
        sqlite3_reset(insert);
    }
    // Comes before the close, because sqlite3_close refuses to close a connection that still has
    // an unfinalized statement.
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

int UserVersion(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr);
    // -1 stands for a version that could not be read, so a failed open or prepare cannot pass for
    // format 2 in the test below.
    const int version = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return version;
}

TEST(StoreVersions, AnOlderStoreIsBroughtUpToDate) {
    StoreTestDir dir;
    WriteFormatOneStore(dir.file(), PlayedEntries());
    {
        // The block closes the upgraded store before the version is read through a separate
        // connection. The single log line announces the upgrade; the second start further down
        // must log nothing, which shows that the upgrade is not repeated.
        StoreLog log;
        auto store = SettingsStore::Open(dir.file(), log);
        EXPECT_EQ(StateName(store->status().state), "saving");
        EXPECT_EQ(store->Entries(), PlayedEntries());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_THAT(log.Lines()[0], HasSubstr("brought up from format 1 to 2"));
    }
    EXPECT_EQ(UserVersion(dir.file()), 2);
    StoreLog log;
    // The temporary store is destroyed at the end of this statement, so the log check that follows
    // covers its close as well as its opening.
    EXPECT_EQ(SettingsStore::Open(dir.file(), log)->Entries(), PlayedEntries());
    EXPECT_TRUE(log.Lines().empty());
}

// The power goes at every write of the first start on an older store: the next start finds it
// either as it was or brought up to date, never half of it.
TEST(StoreVersions, BringingAStoreUpToDateIsOneTransaction) {
    // Each round starts from a fresh format 1 store and cuts one write later than the round
    // before. The number of writes need not be known: the loop ends when a child gets through
    // without reaching its cut.
    for (int cut = 1;; ++cut) {
        SCOPED_TRACE("power cut at write " + std::to_string(cut));
        StoreTestDir dir;
        WriteFormatOneStore(dir.file(), PlayedEntries());
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FaultPlan plan;
            plan.powerCutAtWrite = cut;
            FaultVfs faults(plan);
            StoreLog log;
            // reset() closes the store explicitly because _exit runs no destructors, and the
            // writes made while closing must be open to the cut as well.
            SettingsStore::Open(dir.file(), log).reset();
            _exit(10);  // every write done without the power going
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        StoreLog log;
        auto store = SettingsStore::Open(dir.file(), log);
        EXPECT_EQ(StateName(store->status().state), "saving");
        EXPECT_EQ(store->Entries(), PlayedEntries());
        // The break comes after the checks, so the round without a cut is verified too. In all
        // other rounds the child must have ended with 0, which the test takes as the power cut; a
        // different code is a failure.
        if (WEXITSTATUS(status) == 10) break;
        ASSERT_EQ(WEXITSTATUS(status), 0);
    }
}

}  // namespace
