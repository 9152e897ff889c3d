/*
 * Keeps integer settings in memory and mirrors them to a SQLite file that it repairs, restores or
 * only reads when it cannot be used normally. Opening runs once through Opener, which hands over a
 * connection, the loaded entries and a status; a store without a connection still works, but
 * nothing it is told reaches the disk. Sets and erases change the values at once and queue up
 * until Commit writes them in one transaction with a running checksum. Destruction commits what is
 * left and then rotates the backup copies, which a later start falls back on when the file is
 * damaged.
 */
#include "engine/store/SettingsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>

#include "engine/store/StoreDatabase.h"
#include "engine/store/StoreFiles.h"

namespace engine {

namespace fs = std::filesystem;
using State = StoreStatus::State;

namespace {

using store::Access;
using store::Connection;
using store::Contents;
using store::Finding;
using store::Verdict;

constexpr const char* kNotSaved = "settings will not be saved in this run";
// The last good copies, newest first, and the names they are written under before they take their place.
constexpr const char* kBackupSuffixes[] = {".backup-1", ".backup-2"};
constexpr const char* kBackupInProgressSuffix = ".backup-new";
// A file of this name beside a missing store means a restore was cut short, so it must hold a
// complete copy before the damaged store is moved away.
constexpr const char* kRestoreInProgressSuffix = ".restore-new";

constexpr const char* kRestoredReason = "the save was damaged, so the last good copy was restored";
constexpr const char* kResetReason =
    "the save was damaged and no good copy was kept, so a new one was started";

// What the player reads about a file the game could not save to.
std::string PlayerReason(const Verdict& verdict) {
    // The finding is tested before the SQLite code because it says more: a busy or newer store
    // gets its own wording whatever the code is.
    if (verdict.finding == Finding::Busy) return "another copy of the game is using the save";
    if (verdict.finding == Finding::Newer) return "the save comes from a newer version of the game";
    if (verdict.readOnlyFile) return "the save file is read-only";
    // The low byte of an extended SQLite code is its primary code: SQLITE_IOERR_READ is 266, and
    // 266 & 0xff is 10, SQLITE_IOERR.
    switch (verdict.rc & 0xff) {
        case SQLITE_READONLY:
            return "the save folder is read-only";
        case SQLITE_NOMEM:
            return "the game ran out of memory reading the save";
        case SQLITE_INTERRUPT:
            return "checking the save took too long";
        case SQLITE_FULL:
            return "the disk is full";
        case SQLITE_IOERR:
            return "the disk failed to read the save";
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_CANTOPEN:
            return "the save file cannot be opened";
        default:
            return "the save cannot be used";
    }
}

// What opening a store file came to: the connection the run writes through (none when it does
// not save), what was loaded, and what the player is told.
struct Opening {
    Connection db;
    Contents contents;
    StoreStatus status;
    bool wrote = false;  // the open itself changed the file (a migration)
};

// Looks at the file, tells damage from trouble, and sets damage aside with the last good copy
// taken up in its place. Each outcome writes one log line.
class Opener {
public:
    Opener(const fs::path& file, Logbook& log) : file_(file), name_(file.string()), log_(log) {}

    // Screens the path with cheap checks first (kind, size, header, companion files) and opens the
    // database only when they pass. Cases that break out of the switch go on to the open; the
    // others return an outcome of their own.
    Opening Run() {
        std::error_code ec;
        if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
        store::PathState state = store::Look(file_);
        // Tried only when the store is missing, so a leftover copy cannot replace a file that is
        // there. The second look is needed because the rename has just put a file in place.
        if (state.kind == store::PathState::Kind::Missing && FinishInterruptedRestore())
            state = store::Look(file_);
        std::string error;
        switch (state.kind) {
            case store::PathState::Kind::Unreachable:
                return Unsaved("it cannot be looked at: " + state.error,
                               "the save cannot be reached (" + state.error + ")");
            case store::PathState::Kind::Missing:
                if (!store::CreatePrivateFile(file_, error))
                    return Unsaved("it cannot be created: " + error,
                                   "the save folder cannot be written (" + error + ")");
                break;
            case store::PathState::Kind::NotAFile:
                return Damaged("it is not a file");
            case store::PathState::Kind::File:
                // Checked before anything is read; a file of exactly the limit still passes.
                if (state.size > store::kMaxFileBytes)
                    return Damaged("it is " + std::to_string(state.size) +
                                   " bytes, more than a settings store holds");
                // An empty file is a store whose first start was cut short, unless a good copy says there
                // was more: then it was emptied by a crash of the file system.
                if (state.size == 0) {
                    if (GoodBackup()) return Damaged("it is empty");
                    break;
                }
                switch (store::ReadHeader(file_, error)) {
                    case store::Header::Unreadable:
                        return Unsaved("it cannot be read: " + error,
                                       "the save file cannot be read (" + error + ")");
                    case store::Header::NotADatabase:
                        return Damaged("it is not a database file");
                    case store::Header::Empty:
                    case store::Header::Database:
                        break;
                }
                // With a companion file that cannot be used, the store is not opened for writing
                // at all; the main file is read alone and the run does not save.
                if (auto why = store::UnusableCompanion(file_, store::kMaxFileBytes))
                    return ReadWithoutJournal(*why, "a file beside the save does not belong to it");
                break;
        }
        Opening opening;
        const Verdict verdict = store::OpenChecked(file_, Access::Write, opening.db, opening.contents);
        switch (verdict.finding) {
            case Finding::Good:
            case Finding::Empty:
                if (verdict.migratedFrom != 0)
                    log_.Write("Settings store " + name_ + " brought up from format " +
                               std::to_string(verdict.migratedFrom) + " to " +
                               std::to_string(store::kFormat));
                // A migration counts as a save, so the destructor makes a backup in the new format
                // even when no setting changes in this run.
                opening.wrote = verdict.migratedFrom != 0;
                // The crash happened in an earlier run, but the copy was taken up in this one, so
                // this is where the player is told.
                if (restored_) opening.status = {State::Restored, kRestoredReason};
                // Once the store opens well, a leftover restore copy is stale. If it stayed, a
                // later start that found the store missing would bring its old contents back.
                store::RemoveQuietly(store::WithSuffix(file_, kRestoreInProgressSuffix));
                return opening;
            case Finding::Newer:
                // Only the contents go on: the result is built from a fresh Opening, so the
                // connection made here closes with the local one and the newer file is not
                // written.
                return Newer(verdict, std::move(opening.contents));
            case Finding::Busy:
                return Unsaved(verdict.why, PlayerReason(verdict));
            case Finding::Damaged:
                return Damaged(verdict.why);
            case Finding::Trouble:
                break;
        }
        return ReadInstead(verdict);
    }

private:
    // Takes two texts: `why` goes to the log with its technical detail, `reason` to the player
    // through the status. The result has neither a connection nor contents, so the run starts with
    // no settings.
    Opening Unsaved(const std::string& why, std::string reason) {
        log_.Write("Settings store " + name_ + " cannot be opened (" + why + "); " + kNotSaved);
        Opening opening;
        opening.status = {State::Unsaved, std::move(reason)};
        return opening;
    }

    // Passes on the contents without a connection: the game sees its old settings, and changes to
    // them last until the run ends.
    Opening ReadOnly(Contents contents, const std::string& why, std::string reason) {
        log_.Write("Settings store " + name_ + " can only be read (" + why + "); loaded it, " + kNotSaved);
        Opening opening;
        opening.contents = std::move(contents);
        opening.status = {State::ReadOnly, std::move(reason)};
        return opening;
    }

    Opening Newer(const Verdict& verdict, Contents contents) {
        // A newer format may not be readable here; without loaded contents there is nothing to
        // show, so it counts as unsaved rather than read-only.
        if (!contents.loaded) return Unsaved(verdict.why, PlayerReason(verdict));
        return ReadOnly(std::move(contents), verdict.why, PlayerReason(verdict));
    }

    // Trouble writing: the file is read as it is, through its journal when it has one (without, the
    // database file alone is the whole store, and reading it so makes nothing beside it).
    Opening ReadInstead(const Verdict& writing) {
        const bool journal =
            store::Look(store::WithSuffix(file_, "-wal")).kind != store::PathState::Kind::Missing;
        Connection none;
        Contents contents;
        const Verdict reading =
            store::OpenChecked(file_, journal ? Access::Read : Access::MainFileOnly, none, contents);
        switch (reading.finding) {
            case Finding::Good:
                // The texts come from the failed attempt to write, not from this successful read,
                // since that attempt is why the run does not save.
                return ReadOnly(std::move(contents), writing.why, PlayerReason(writing));
            case Finding::Newer:
                return Newer(reading, std::move(contents));
            case Finding::Damaged:
                return Damaged(reading.why);
            default:
                // With a journal there is one more thing to try, the main file alone. Without one,
                // that is what was just read, so a second try would gain nothing.
                return journal ? ReadWithoutJournal(writing.why, PlayerReason(writing))
                               : Unsaved(writing.why, PlayerReason(writing));
        }
    }

    // The database file alone, when its journal cannot be used: what the last checkpoint left.
    // Nothing read this way proves the file damaged, since the journal may hold what mends it.
    Opening ReadWithoutJournal(const std::string& why, std::string reason) {
        Connection none;
        Contents contents;
        const Verdict main = store::OpenChecked(file_, Access::MainFileOnly, none, contents);
        // Newer contents are accepted only when they were really loaded; otherwise the store would
        // be reported as readable with nothing in it.
        if (main.finding == Finding::Good || (main.finding == Finding::Newer && contents.loaded))
            return ReadOnly(std::move(contents), why + "; read without its journal", std::move(reason));
        return Unsaved(why, std::move(reason));
    }

    // Works in a fixed order: rule out a foreign journal, prepare the good copy, move the damaged
    // file aside, put the copy in its place, and start an empty store if that fails. The damaged
    // file is kept under another name, not deleted.
    Opening Damaged(const std::string& why) {
        // A journal of another database makes a good file look broken: without it, is the file whole?
        if (store::HasJournalFrames(file_)) {
            Connection none;
            Contents contents;
            if (store::OpenChecked(file_, Access::MainFileOnly, none, contents).finding == Finding::Good)
                return ReadOnly(std::move(contents), "its journal does not belong to it: " + why,
                                "a file beside the save does not belong to it");
        }
        // The good copy is made ready before the damaged file moves, so that a crash in between
        // leaves something to finish at the next start (see FinishInterruptedRestore).
        const fs::path restore = store::WithSuffix(file_, kRestoreInProgressSuffix);
        const std::optional<fs::path> backup = GoodBackup();
        std::string error;
        // False both when there is no good backup and when copying it fails; either way the steps
        // below go on towards a new store.
        const bool copied = backup && store::CopySynced(*backup, restore, error);
        fs::path aside;
        if (!store::MoveAside(file_, aside, error)) {
            // The damaged file was not moved, so no new store may be written in its place. The
            // prepared copy goes too, or a later start could take it for an interrupted restore.
            store::RemoveQuietly(restore);
            return Unsaved(why + "; it could not be moved aside: " + error,
                           "the save is damaged and cannot be moved aside");
        }
        const std::string kept =
            "Settings store " + name_ + " is not readable (" + why + "); kept it as " + aside.string();
        // The copy is renamed into place only after the damaged file has left that name, and is
        // then opened again for writing, since the earlier check only read it.
        if (copied && store::RenameDurably(restore, file_, error)) {
            Opening opening;
            if (store::OpenChecked(file_, Access::Write, opening.db, opening.contents).finding ==
                Finding::Good) {
                log_.Write(kept + " and restored the last good copy " + backup->string());
                opening.status = {State::Restored, kRestoredReason};
                return opening;
            }
            // A copy that does not open for writing is removed to free the name for the new store
            // created below.
            store::RemoveQuietly(file_);
        }
        store::RemoveQuietly(restore);
        Opening opening;
        if (!store::CreatePrivateFile(file_, error) ||
            store::OpenChecked(file_, Access::Write, opening.db, opening.contents).finding != Finding::Good) {
            log_.Write(kept + "; a new store cannot be started there either, " + kNotSaved);
            // A failed open may still have left a connection behind. The rest of the class takes a
            // connection to mean that the run saves, so it must be empty here.
            opening.db.reset();
            opening.status = {State::Unsaved, "the save was damaged and a new one cannot be started"};
            return opening;
        }
        log_.Write(kept + " and started a new store");
        opening.status = {State::Reset, kResetReason};
        return opening;
    }

    // Opens each copy in turn, newest first, and returns the first one that checks out as good; a
    // copy in a newer format is passed over. The contents read for the check are thrown away, as
    // the caller needs only the path.
    std::optional<fs::path> GoodBackup() const {
        for (const char* suffix : kBackupSuffixes) {
            const fs::path backup = store::WithSuffix(file_, suffix);
            if (store::Look(backup).kind != store::PathState::Kind::File) continue;
            Connection none;
            Contents contents;
            if (store::OpenChecked(backup, Access::MainFileOnly, none, contents).finding == Finding::Good)
                return backup;
        }
        return std::nullopt;
    }

    // A restore is finished by renaming the copy into place; a crash before that leaves the store
    // missing and the whole, synced copy beside it.
    bool FinishInterruptedRestore() {
        const fs::path restore = store::WithSuffix(file_, kRestoreInProgressSuffix);
        if (store::Look(restore).kind != store::PathState::Kind::File) return false;
        Connection none;
        Contents contents;
        std::string error;
        // The copy is checked before the rename, so a broken one does not become the store. On
        // failure it is deleted, and Run goes on as for a missing file.
        if (store::OpenChecked(restore, Access::MainFileOnly, none, contents).finding != Finding::Good ||
            !store::RenameDurably(restore, file_, error)) {
            store::RemoveQuietly(restore);
            return false;
        }
        log_.Write("Settings store " + name_ + " was being restored from its last good copy; finished that");
        restored_ = true;
        return true;
    }

    fs::path file_;
    std::string name_;
    Logbook& log_;
    // Set when this start finished a restore that an earlier one began; Run turns it into the
    // Restored status.
    bool restored_ = false;
};

}  // namespace

void SettingsStore::DbClose::operator()(sqlite3* db) const {
    // The v2 call tolerates statements that are not finalized yet: SQLite then puts off the close
    // until the last one is gone, so the order in which the members are destroyed does not matter.
    sqlite3_close_v2(db);
}
void SettingsStore::StmtFinalize::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

// Returns a store whatever happens to the file; callers learn of trouble through the status, not
// through a null pointer.
std::unique_ptr<SettingsStore> SettingsStore::Open(const fs::path& file, Logbook& log) {
    auto store = std::make_unique<SettingsStore>(Token{});
    store->file_ = file;
    store->log_ = &log;
    Opening opening = Opener(file, log).Run();
    for (auto& [key, value] : opening.contents.entries)
        store->values_.insert_or_assign(std::move(key), value);
    store->checksum_ = opening.contents.checksum;
    // Ownership moves from the opener's handle to the store's, so the connection is closed once,
    // by DbClose.
    store->db_.reset(opening.db.release());
    store->savedThisSession_ = opening.wrote;
    if (store->db_ && !store->PrepareStatements()) {
        // The message belongs to the connection, so it is copied before the reset. The values are
        // cleared as well, so that the store matches the Unsaved status it reports.
        const std::string why = sqlite3_errmsg(store->db_.get());
        log.Write("Settings store " + file.string() + " cannot be opened (" + why + "); " + kNotSaved);
        store->db_.reset();
        store->values_.clear();
        opening.status = {State::Unsaved, "the save cannot be used"};
    }
    // The opening status is kept apart so that Commit can return to it, for instance to Restored,
    // once a spell of failed saves is over.
    store->openStatus_ = store->status_ = std::move(opening.status);
    return store;
}

// Sets no log: the member functions that write to it do so only after finding a connection, which
// this store does not have.
std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
    auto store = std::make_unique<SettingsStore>(Token{});
    store->openStatus_ = store->status_ = {State::Unsaved, "progress is kept in memory only"};
    return store;
}

std::unique_ptr<SettingsStore> SettingsStore::Unsaved(std::string why, Logbook& log) {
    auto store = std::make_unique<SettingsStore>(Token{});
    store->log_ = &log;
    log.Write("Settings store cannot be placed (" + why + "); " + kNotSaved);
    store->openStatus_ = store->status_ = {State::Unsaved, std::move(why)};
    return store;
}

// Stops at the first statement that fails, so the connection's error message is about that one.
// BEGIN IMMEDIATE takes the write lock at the start, so another writer is met before any row has
// changed.
bool SettingsStore::PrepareStatements() {
    auto prepare = [this](Stmt& stmt, const char* sql) {
        sqlite3_stmt* raw = nullptr;
        bool ok =
            sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) == SQLITE_OK;
        stmt.reset(raw);
        return ok;
    };
    return prepare(begin_, "BEGIN IMMEDIATE") && prepare(commit_, "COMMIT") &&
           prepare(rollback_, "ROLLBACK") && prepare(clear_, "DELETE FROM settings") &&
           prepare(upsert_,
                   "INSERT INTO settings(key, value) VALUES(?1, ?2)"
                   " ON CONFLICT(key) DO UPDATE SET value = excluded.value") &&
           prepare(setChecksum_, "UPDATE checksum SET sum = ?1 WHERE id = 1");
}

// The commit comes first so that the backup holds the last changes, and so that a failure in it
// stops the backup.
SettingsStore::~SettingsStore() {
    Commit();
    KeepLastGoodCopy();
}

// A missing key reads as 0, the same as a stored 0; HasKey tells the two apart.
int SettingsStore::GetInt(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

bool SettingsStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

// Changes the value in memory at once and queues the write. `before` carries the old value to the
// queue, where the checksum needs it.
void SettingsStore::SetInt(std::string_view key, int value) {
    std::optional<int> before;
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Rewriting the value a key already holds on disk changes nothing.
        if (it->second == value && !clearPending_) return;
        before = it->second;
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    if (auto pending = pending_.find(key); pending != pending_.end()) {
        // Only the new value is replaced. With 5 on disk, setting 7 and then 9 leaves one pending
        // write of 9 whose committed value is still 5, which is what the checksum must give up.
        pending->second.value = value;
        return;
    }
    // Not yet pending: the value it had is the one on disk (unless everything is being erased).
    pending_.emplace(std::string(key), Pending{value, clearPending_ ? std::nullopt : before});
}

void SettingsStore::DeleteAll() {
    if (values_.empty() && pending_.empty()) return;
    values_.clear();
    // Sets made before the erase in this frame are erased with everything else.
    pending_.clear();
    // Commit empties the table before it writes the pending entries, so values set after the erase
    // survive it.
    clearPending_ = true;
}

// The checksum is the sum of all entry hashes, so it can be updated without reading the table.
// From 100, replacing an entry of hash 30 by one of 45 gives 115, and adding a new entry of 20
// gives 135; after an erase the same two entries give 65. Unsigned wrap-around does no harm, as
// additions and subtractions cancel modulo 2^64.
std::uint64_t SettingsStore::PendingChecksum() const {
    std::uint64_t sum = clearPending_ ? 0 : checksum_;
    for (const auto& [key, pending] : pending_) {
        if (pending.committed) sum -= store::EntryHash(key, *pending.committed);
        sum += store::EntryHash(key, pending.value);
    }
    return sum;
}

// Writes the erase, the entries and the checksum in one transaction, so a crash leaves either the
// old state or the new one and the sum always fits the rows. The erase must run before the
// upserts, or it would delete them.
bool SettingsStore::WritePending(std::uint64_t checksum) {
    auto run = [](sqlite3_stmt* stmt) {
        int rc = sqlite3_step(stmt);
        // A statement must be reset before it can run again, and the step's own result is kept
        // because it decides success. None of these statements returns rows, so only SQLITE_DONE
        // counts.
        sqlite3_reset(stmt);
        return rc == SQLITE_DONE;
    };
    bool ok = run(begin_.get());
    if (ok && clearPending_) ok = run(clear_.get());
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
        // SQLITE_STATIC makes SQLite use the key's bytes without copying them. They stay valid
        // because pending_ does not change during the loop, and the binding is cleared after each
        // run, which a reset alone would not do.
        sqlite3_bind_text(upsert_.get(), 1, it->first.data(), static_cast<int>(it->first.size()),
                          SQLITE_STATIC);
        sqlite3_bind_int(upsert_.get(), 2, it->second.value);
        ok = run(upsert_.get());
        sqlite3_clear_bindings(upsert_.get());
    }
    if (ok) {
        // SQLite integers are signed, so the cast keeps the 64 bits rather than the number: a sum
        // of 2^64 - 1 is stored as -1.
        sqlite3_bind_int64(setChecksum_.get(), 1, static_cast<sqlite3_int64>(checksum));
        ok = run(setChecksum_.get());
    }
    if (ok) ok = run(commit_.get());
    // Autocommit is off only inside a transaction. If BEGIN failed, or SQLite already rolled back
    // by itself after an error, there is nothing left to undo.
    if (!ok && !sqlite3_get_autocommit(db_.get())) run(rollback_.get());
    return ok;
}

// Also returns true when nothing is pending or when there is no connection; in the latter case the
// queue is simply dropped and the values live on in memory.
bool SettingsStore::Commit() {
    if (!clearPending_ && pending_.empty()) return true;
    if (db_) {
        const std::uint64_t checksum = PendingChecksum();
        if (!WritePending(checksum)) {
            // Kept pending: the next frame tries again with everything written since.
            if (!commitFailing_) {
                // Only the first failure in a row is logged and shown, or a lasting one would fill
                // the log with a line for each try.
                const std::string error = sqlite3_errmsg(db_.get());
                log_->Write("Settings store " + file_.string() + " could not save (" + error +
                            "); retrying every frame");
                status_ = {State::Unsaved, "saving failed (" + error + "); the game keeps trying"};
            }
            commitFailing_ = true;
            return false;
        }
        // Moves on only after the transaction succeeded, because the next pending checksum starts
        // from what is on disk.
        checksum_ = checksum;
        savedThisSession_ = true;
        if (commitFailing_) {
            log_->Write("Settings store " + file_.string() + " saved again");
            status_ = openStatus_;
        }
        commitFailing_ = false;
    }
    clearPending_ = false;
    pending_.clear();
    if (db_ && filesWritten_) filesWritten_();
    return true;
}

// After a session that saved without trouble the file is known good: it is copied beside itself,
// the previous copy kept as the second generation.
void SettingsStore::KeepLastGoodCopy() {
    // A run that changed nothing keeps the existing copies, so merely starting and quitting does
    // not push out the older generation.
    if (!db_ || !savedThisSession_ || commitFailing_) return;
    const fs::path next = store::WithSuffix(file_, kBackupInProgressSuffix);
    const fs::path newest = store::WithSuffix(file_, kBackupSuffixes[0]);
    const fs::path older = store::WithSuffix(file_, kBackupSuffixes[1]);
    std::string error;
    // Written under a name of its own, so a copy that fails leaves both existing generations as
    // they were.
    if (!store::WriteCheckedCopy(db_.get(), next, error)) {
        store::RemoveQuietly(next);
        log_->Write("Settings store " + file_.string() + " could not keep a last good copy (" + error + ")");
        return;
    }
    std::error_code ec;
    // With A as newest and B as older, a new copy C leaves C as newest and A as older, and B is
    // gone. A crash between the two renames leaves only the older name filled, which GoodBackup
    // also tries.
    if (store::Look(newest).kind == store::PathState::Kind::File) fs::rename(newest, older, ec);
    if (!store::RenameDurably(next, newest, error))
        log_->Write("Settings store " + file_.string() + " could not keep a last good copy (" + error + ")");
    if (filesWritten_) filesWritten_();
}

std::vector<std::pair<std::string, int>> SettingsStore::Entries() const {
    std::vector<std::pair<std::string, int>> entries(values_.begin(), values_.end());
    // Sorting by key gives callers a fixed order that does not depend on how the container stores
    // its entries.
    std::sort(entries.begin(), entries.end());
    return entries;
}

int SaturatingAdd(int a, int b) {
    // One operand is widened first, so the addition is done in 64 bits and cannot overflow:
    // 2147483647 + 1 gives 2147483648, which is clamped back to 2147483647.
    std::int64_t sum = std::int64_t{a} + b;
    return static_cast<int>(std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX));
}

// Asks the current engine on each call and keeps nothing, so it follows a change of engine.
SettingsStore& Prefs() {
    return Engine::Current().Get<SettingsStore>();
}

}  // namespace engine
