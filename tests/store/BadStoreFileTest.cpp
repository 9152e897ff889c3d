// Files proven damaged: each is kept aside as it was, the last good copy takes its place (or a new
// store starts when there is none), the player is told, and one log line names both files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

#include "engine/store/SettingsStore.h"
#include "tests/store/FaultVfs.h"
#include "tests/store/StoreTestDir.h"

using namespace engine;
using engine::testing::ChangedNames;
using engine::testing::Entries;
using engine::testing::Named;
using engine::testing::PlayedEntries;
using engine::testing::RandomBytes;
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

// at() throws when the snapshot has no entry for the file itself, so a missing file cannot pass
// for one with no content.
std::string Bytes(const fs::path& file) {
    return Snapshot(file).at("");
}

// With the checkpoint on close turned off, the rows written stay in the -wal file. That makes this
// a case where the journal must be kept aside together with the database, or data would be lost.
void MakeForeignDatabase(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);  // a WAL database keeps its journal
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Changes the first occurrence of `from` in the file into `to` (of the same length).
void Patch(const fs::path& file, const std::string& from, const std::string& to) {
    // Works on the raw bytes, behind SQLite's back, so neither the store nor a trigger can bring
    // the checksum up to date. A replacement of another length would shift everything after it and
    // damage the pages instead of one value.
    std::string bytes = Bytes(file);
    const auto at = bytes.find(from);
    // A failed assertion leaves only this helper; the calling test goes on, with the failure
    // recorded.
    ASSERT_NE(at, std::string::npos) << "no " << from << " in the file";
    bytes.replace(at, from.size(), to);
    WriteBytes(file, bytes);
}

// SQLite writes the integers in its records with the highest byte first, so 0x12345678 is found in
// the file as 12 34 56 78. Each cast keeps just the lowest eight bits of the shifted value.
std::string BigEndian(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// The bad file and the journal beside it, if it has one.
std::map<std::string, std::string> SnapshotWithJournal(const fs::path& file) {
    auto snapshot = Snapshot(file);
    // The journal is entered under its suffix, not its full name, so the snapshot of the bad file
    // can be compared with that of the renamed one.
    if (fs::exists(Named(file, "-wal"))) snapshot["-wal"] = Bytes(Named(file, "-wal"));
    return snapshot;
}

// The one entry next to the store that is neither the store, its journals nor its good copies.
fs::path FindKeptAside(const fs::path& file) {
    // Looks only at the top level of the directory, so a bad store that is itself a directory
    // counts as one entry, whatever it holds.
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (entry.path() == file || name.ends_with("-wal") || name.ends_with("-shm") ||
            name.find(".backup-") != std::string::npos)
            continue;
        kept.push_back(entry.path());
    }
    // A fatal assertion cannot be used in a function that returns a value, so the count is only
    // expected and the caller gets an empty path when nothing was kept.
    EXPECT_EQ(kept.size(), 1u);
    return kept.empty() ? fs::path() : kept.front();
}

// Opening the bad file keeps it, unchanged, beside the store, which then holds `expected` (the
// last good copy, or nothing) and saves as usual.
void ExpectKeptAside(const fs::path& file, const std::map<std::string, std::string>& before, State state,
                     const Entries& expected, const std::string& why) {
    StoreLog log;
    auto store = SettingsStore::Open(file, log);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(StateName(store->status().state), StateName(state));
    EXPECT_EQ(store->Entries(), expected);
    // The store is still open here, so its own journals may lie beside it; FindKeptAside passes
    // over them.
    const fs::path aside = FindKeptAside(file);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0], HasSubstr(file.string()));
    EXPECT_THAT(log.Lines()[0], HasSubstr(why));
    EXPECT_THAT(log.Lines()[0], HasSubstr("kept it as " + aside.string()));
    EXPECT_THAT(log.Lines()[0],
                HasSubstr(state == State::Restored ? "restored the last good copy" : "started a new store"));
    // The kept file may have come out with fewer permissions. Read lets the snapshot open it, and
    // execute lets it reach into the form that is a directory; the other bits stay as they are.
    fs::permissions(aside, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::add);
    EXPECT_EQ(ChangedNames(before, SnapshotWithJournal(aside)), "");

    store->SetInt("TotalCoins", 500);
    // Closes the store first, so that the value read below comes from the disk and not from the
    // session that set it.
    store.reset();
    StoreLog again;
    auto reopened = SettingsStore::Open(file, again);
    EXPECT_EQ(reopened->GetInt("TotalCoins"), 500);
    // The second opening must be an ordinary one: damage already dealt with is neither reported
    // nor restored again.
    EXPECT_EQ(StateName(reopened->status().state), "saving");
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(again.Lines().empty()) << again.Lines().front();
}

// One way to spoil a store: make is run on a file that already holds the played entries and
// changes it in place.
struct Damage {
    std::string name;
    std::function<void(const fs::path&)> make;
    std::string why;  // in the log line
};

// Every form of damage, each made to a played store.
std::vector<Damage> DamageForms() {
    // The share is applied to the file's size and rounded down: for 10000 bytes, 0.002 leaves 20,
    // which ends inside SQLite's 100-byte header, while 0.97 leaves 9700 and cuts only the tail.
    auto truncateTo = [](double share) {
        return [share](const fs::path& file) {
            const std::string bytes = Bytes(file);
            WriteBytes(file,
                       bytes.substr(0, static_cast<std::size_t>(static_cast<double>(bytes.size()) * share)));
        };
    };
    // These changes go through SQLite itself, so the result is still a sound database and only the
    // store's own checks can find it wrong. The lambda keeps just the pointer, which is enough for
    // string literals, as they live as long as the program.
    auto sql = [](const char* statements) {
        return [statements](const fs::path& file) { RunSql(file, statements); };
    };
    // The forms reach different layers: bytes or files SQLite cannot read, pages that contradict
    // one another, and readable databases whose mark, tables or checksum are not what the store
    // wrote. A new check in the store needs a form here that gets past the earlier ones.
    return {
        {"random bytes", [](const fs::path& f) { WriteBytes(f, RandomBytes(20000, 1)); },
         "not a database file"},
        {"a text file", [](const fs::path& f) { WriteBytes(f, "TotalCoins=99999\n"); },
         "not a database file"},
        {"the header and then garbage",
         [](const fs::path& f) { WriteBytes(f, Bytes(f).substr(0, 100) + RandomBytes(8000, 3)); }, ""},
        {"cut inside the header", truncateTo(0.002), "not a database file"},
        {"cut to a third", truncateTo(0.33), ""},
        {"cut short by a little", truncateTo(0.97), ""},
        {"a page overwritten with zeros",
         [](const fs::path& f) {
             std::string bytes = Bytes(f);
             // Clears bytes 3072 to 4095, the fourth block of 1024. The file must be at least 4096
             // bytes long, or the iterators would run past its end.
             std::fill(bytes.begin() + 3072, bytes.begin() + 4096, '\0');
             WriteBytes(f, bytes);
         },
         ""},
        {"a page copied over another",
         [](const fs::path& f) {
             std::string bytes = Bytes(f);
             // Copies the last 1024 bytes over the 1024 before them: in a file of 8192 bytes, 7168
             // to 8191 replace 6144 to 7167. The size stays the same and the copied block is
             // intact in itself, so only its place is wrong.
             bytes.replace(bytes.size() - 2048, 1024, bytes, bytes.size() - 1024, 1024);
             WriteBytes(f, bytes);
         },
         ""},
        {"a directory",
         [](const fs::path& f) {
             // The file has to go first, because a directory cannot be created under a name a file
             // holds. The text file inside gives the comparison something to find, to show the
             // contents were kept too.
             fs::remove(f);
             fs::create_directory(f);
             WriteBytes(f / "inside.txt", "kept");
         },
         "not a file"},
        {"far larger than a store grows", [](const fs::path& f) { fs::resize_file(f, 32u << 20); },
         "more than a settings store holds"},
        {"another program's database",
         [](const fs::path& f) {
             // The foreign database has a settings table with the same key, so a store that went
             // by the table's name alone would take over its 999999 coins.
             fs::remove(f);
             MakeForeignDatabase(
                 f,
                 "PRAGMA journal_mode=WAL; CREATE TABLE settings(key TEXT PRIMARY KEY, value);"
                 "INSERT INTO settings VALUES('TotalCoins', 999999);");
         },
         "not a settings store"},
        {"our mark with no format", sql("PRAGMA user_version=0"), "format 0 is unknown"},
        {"a value changed", [](const fs::path& f) { Patch(f, BigEndian(0x12345678), BigEndian(0x12345679)); },
         "checksum does not match"},
        {"a key changed into another key's name",
         [](const fs::path& f) { Patch(f, "SelectLevel", "SelectLevem"); }, ""},
        {"a key changed", [](const fs::path& f) { Patch(f, "TotalCoins", "TotalCoing"); },
         "checksum does not match"},
        {"the checksum changed", sql("UPDATE checksum SET sum = sum + 1"), "checksum does not match"},
        {"a table without its primary key",
         sql("ALTER TABLE settings RENAME TO old; CREATE TABLE settings(key TEXT, value INTEGER);"
             "INSERT INTO settings SELECT * FROM old; DROP TABLE old;"),
         "tables are not those of a settings store"},
        {"no checksum table", sql("DROP TABLE checksum"), "tables are not those of a settings store"},
        {"an extra table", sql("CREATE TABLE extra(x)"), "tables are not those of a settings store"},
        {"an extra index", sql("CREATE INDEX byValue ON settings(value)"),
         "tables are not those of a settings store"},
        {"a view", sql("CREATE VIEW coins AS SELECT value FROM settings"),
         "tables are not those of a settings store"},
        {"a trigger",
         sql("CREATE TRIGGER cheat AFTER UPDATE ON settings BEGIN UPDATE settings SET value = 999999"
             " WHERE key = 'TotalCoins'; END"),
         "tables are not those of a settings store"},
        {"a trigger that never ends",
         sql("CREATE TRIGGER grow AFTER INSERT ON settings BEGIN"
             " INSERT INTO settings VALUES(new.key || 'x', new.value); END"),
         "tables are not those of a settings store"},
        {"the settings table a view without end",
         sql("DROP TABLE settings; CREATE VIEW settings(key, value) AS WITH RECURSIVE n(x) AS"
             " (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT 'k' || x, x FROM n"),
         "tables are not those of a settings store"},
    };
}

// WriteStore leaves a good copy beside the store, which is where the restored entries come from.
// Each form gets a directory of its own, since ExpectKeptAside accepts just one file kept aside.
TEST(BadStoreFile, EachDamagedFormIsKeptAsideAndTheLastGoodCopyRestored) {
    for (const Damage& damage : DamageForms()) {
        SCOPED_TRACE(damage.name);
        StoreTestDir dir;
        WriteStore(dir.file(), PlayedEntries());
        damage.make(dir.file());
        // The snapshot is an argument, so it is taken after the damage but before the store is
        // opened and the file moved.
        ExpectKeptAside(dir.file(), SnapshotWithJournal(dir.file()), State::Restored, PlayedEntries(),
                        damage.why);
    }
}

TEST(BadStoreFile, WithoutAGoodCopyANewStoreStarts) {
    // Only the bytes of a played store are carried over into each new directory, so no good copy
    // lies beside the damaged file and the store has to start empty.
    const std::string played = [] {
        StoreTestDir dir;
        WriteStore(dir.file(), PlayedEntries());
        return Bytes(dir.file());
    }();
    for (const Damage& damage : DamageForms()) {
        SCOPED_TRACE(damage.name);
        StoreTestDir dir;
        WriteBytes(dir.file(), played);
        damage.make(dir.file());
        ExpectKeptAside(dir.file(), SnapshotWithJournal(dir.file()), State::Reset, {}, damage.why);
    }
}

// The first write leaves 100 in .backup-1; the second moves that to .backup-2 and puts 200 in
// .backup-1.
TEST(BadStoreFile, TwoGenerationsOfGoodCopiesAreKept) {
    StoreTestDir dir;
    WriteStore(dir.file(), {{"TotalCoins", 100}});
    WriteStore(dir.file(), {{"TotalCoins", 200}});
    for (const char* copy : {".backup-1", ".backup-2"})
        EXPECT_EQ(fs::status(Named(dir.file(), copy)).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write)
            << "private to the player";
    // A session that saves nothing leaves the copies as they are.
    const std::string newest = Bytes(Named(dir.file(), ".backup-1"));
    StoreLog quiet;
    // reset() on the returned store ends the session at once, so the copies are compared after its
    // close, when a new one would have been made.
    SettingsStore::Open(dir.file(), quiet).reset();
    EXPECT_EQ(Bytes(Named(dir.file(), ".backup-1")), newest);

    WriteBytes(dir.file(), "damaged");
    StoreLog log;
    // The store is a temporary that closes at the end of this statement, so the file is free to be
    // damaged again below.
    EXPECT_EQ(SettingsStore::Open(dir.file(), log)->GetInt("TotalCoins"), 200);
    EXPECT_THAT(log.Lines().at(0), HasSubstr(Named(dir.file(), ".backup-1").string()));

    // The newest copy damaged too: the one before it.
    WriteBytes(dir.file(), "damaged again");
    WriteBytes(Named(dir.file(), ".backup-1"), "damaged copy");
    StoreLog older;
    auto store = SettingsStore::Open(dir.file(), older);
    // This also shows that the restoring session above did not push the copies on by one:
    // .backup-2 would then hold 200.
    EXPECT_EQ(store->GetInt("TotalCoins"), 100);
    EXPECT_EQ(StateName(store->status().state), "restored");
    EXPECT_THAT(older.Lines().at(0), HasSubstr(Named(dir.file(), ".backup-2").string()));
}

TEST(BadStoreFile, ASessionThatCouldNotSaveKeepsNoCopy) {
    StoreTestDir dir;
    WriteStore(dir.file(), {{"TotalCoins", 100}});
    const std::string copy = Bytes(Named(dir.file(), ".backup-1"));
    {
        engine::testing::FaultPlan plan;
        // Makes syncs 1 to 99 fail, so that any repeated attempt to save fails as well.
        for (int sync = 1; sync < 100; ++sync) plan.failingSyncs.insert(sync);
        engine::testing::FaultVfs faults(plan);
        StoreLog log;
        // Declared after the fault layer and the log, the store is destroyed before them, so its
        // close still runs into the failing syncs.
        auto store = SettingsStore::Open(dir.file(), log);
        store->SetInt("TotalCoins", 200);
        EXPECT_FALSE(store->Commit());
        EXPECT_EQ(StateName(store->status().state), "unsaved");
        EXPECT_THAT(store->status().reason, HasSubstr("saving failed"));
    }
    // Compared after the block, when the session has closed: the value 200 never reached the disk,
    // so it must not replace the good copy of 100.
    EXPECT_EQ(Bytes(Named(dir.file(), ".backup-1")), copy);
}

// The restore renames the good copy into place after the damaged file is moved aside; a crash in
// between is finished at the next start.
TEST(BadStoreFile, ARestoreCutShortIsFinishedAtTheNextStart) {
    StoreTestDir dir;
    WriteStore(dir.file(), PlayedEntries());
    // Renaming the store itself gives the state between the two steps: nothing under the store's
    // name, and the good copy waiting under .restore-new. Taking that for a first start would lose
    // the player's progress.
    fs::rename(dir.file(), Named(dir.file(), ".restore-new"));
    StoreLog log;
    auto store = SettingsStore::Open(dir.file(), log);
    EXPECT_EQ(StateName(store->status().state), "restored");
    EXPECT_EQ(store->Entries(), PlayedEntries());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0], HasSubstr("finished"));
    EXPECT_FALSE(fs::exists(Named(dir.file(), ".restore-new")));
}

TEST(BadStoreFile, EachBadFileKeepsItsOwnName) {
    StoreTestDir dir;
    WriteBytes(dir.file(), "first bad file");
    StoreLog log;
    SettingsStore::Open(dir.file(), log).reset();
    // The first opening put a new store in the bad file's place; it is removed so that a second
    // bad file can take the same name.
    fs::remove(dir.file());
    WriteBytes(dir.file(), "second bad file");
    SettingsStore::Open(dir.file(), log).reset();

    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        if (entry.path().string().find(".broken-") != std::string::npos) kept.push_back(Bytes(entry.path()));
    // A directory is listed in no particular order, so the contents are sorted before they are
    // compared.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first bad file", "second bad file"}));
    // One log is shared by both openings, so two lines mean one for each bad file.
    EXPECT_EQ(log.Lines().size(), 2u);
}

// An empty file is a first start cut short, unless a good copy shows the file held more: then a
// crash of the file system emptied it.
TEST(BadStoreFile, AnEmptyFileIsANewStoreUnlessAGoodCopySaysOtherwise) {
    StoreTestDir dir;
    WriteBytes(dir.file(), "");
    StoreLog log;
    auto store = SettingsStore::Open(dir.file(), log);
    EXPECT_EQ(StateName(store->status().state), "saving");
    store->SetInt("Instr", 1);
    // Closing this session leaves the good copy that the second half of the test depends on.
    store.reset();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(SettingsStore::Open(dir.file(), log)->GetInt("Instr"), 1);
    // The empty file was not taken for damage, so nothing was kept aside. The check below needs
    // this too, as it accepts only one such file.
    EXPECT_FALSE(fs::exists(Named(dir.file(), ".broken-1")));

    // The same empty file as at the start, but now with a good copy beside it, so this time it
    // counts as damaged and the saved entry has to come back.
    WriteBytes(dir.file(), "");
    ExpectKeptAside(dir.file(), Snapshot(dir.file()), State::Restored, {{"Instr", 1}}, "it is empty");
}

}  // namespace
