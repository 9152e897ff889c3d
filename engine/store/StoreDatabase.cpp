#include "engine/store/StoreDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>

#include "engine/store/StoreFiles.h"

namespace engine::store {

namespace fs = std::filesystem;

namespace {

// Marks the file as ours, so another program's database is never taken for a store.
constexpr int kApplicationId = 0x48554e54;  // "HUNT"
// Checking a store takes milliseconds; a file that keeps SQLite busy longer is stopped.
constexpr auto kCheckTime = std::chrono::seconds(5);

// The exact statements the tables were made with, as SQLite keeps them in its schema.
constexpr const char* kSettingsTable =
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL,"
    " value INTEGER NOT NULL CHECK(value BETWEEN -2147483648 AND 2147483647)) WITHOUT ROWID";
constexpr const char* kChecksumTable =
    "CREATE TABLE checksum(id INTEGER PRIMARY KEY CHECK(id = 1), sum INTEGER NOT NULL)";

struct StmtFinalize {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

int Prepare(sqlite3* db, const char* sql, Stmt& stmt) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    stmt.reset(raw);
    return rc;
}

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// A column as text. SQLite hands back no text when it runs out of memory making it, which must not
// pass for an empty text (a key "", a schema without its statement).
int ColumnText(sqlite3_stmt* stmt, int column, std::string& out) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    if (!text && sqlite3_errcode(sqlite3_db_handle(stmt)) == SQLITE_NOMEM) return SQLITE_NOMEM;
    out = text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : "";
    return SQLITE_OK;
}

// Runs a statement that returns at most one row and hands back its first column as text.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    Stmt stmt;
    int rc = Prepare(db, sql, stmt);
    if (rc != SQLITE_OK) return rc;
    out.clear();
    rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW) return ColumnText(stmt.get(), 0, out);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

Verdict FromRc(sqlite3* db, int rc) {
    Verdict verdict;
    verdict.rc = rc;
    verdict.why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            verdict.finding = Finding::Damaged;
            break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            verdict.finding = Finding::Busy;
            break;
        default:
            // A read that ends early is a file cut short; every other error is about the machine.
            verdict.finding = rc == SQLITE_IOERR_SHORT_READ ? Finding::Damaged : Finding::Trouble;
    }
    return verdict;
}

Verdict Found(Finding finding, std::string why) {
    Verdict verdict;
    verdict.finding = finding;
    verdict.why = std::move(why);
    return verdict;
}

// A file: URI for SQLite's read-only modes, every byte outside the plain ones escaped.
std::string Uri(const std::filesystem::path& file, const char* query) {
    std::string uri = file.is_absolute() ? "file://" : "file:";
    for (const unsigned char c : file.string()) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
            c == '.' || c == '_' || c == '~' || c == '-') {
            uri += static_cast<char>(c);
        } else {
            std::array<char, 4> escaped{};
            std::snprintf(escaped.data(), escaped.size(), "%%%02X", c);
            uri += escaped.data();
        }
    }
    return uri + "?" + query;
}

// Nothing in a file runs code: no triggers, no views, no functions the schema names, no
// extensions, no attached files, no writes to the schema itself.
void Harden(sqlite3* db) {
    sqlite3_extended_result_codes(db, 1);
    for (const int option :
         {SQLITE_DBCONFIG_ENABLE_TRIGGER, SQLITE_DBCONFIG_ENABLE_VIEW, SQLITE_DBCONFIG_TRUSTED_SCHEMA,
          SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, SQLITE_DBCONFIG_DQS_DDL, SQLITE_DBCONFIG_DQS_DML})
        sqlite3_db_config(db, option, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // Closing must not fold a foreign or damaged file's journal into it: such a file is kept as it was.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_busy_timeout(db, 1000);
}

struct Deadline {
    std::chrono::steady_clock::time_point until;
};
int PastDeadline(void* deadline) {
    return std::chrono::steady_clock::now() > static_cast<Deadline*>(deadline)->until ? 1 : 0;
}

// Reads every key, checking what the table's own constraints would have kept out.
Verdict LoadEntries(sqlite3* db, Contents& contents) {
    Stmt select;
    int rc = Prepare(db, "SELECT key, value FROM settings", select);
    if (rc != SQLITE_OK) return FromRc(db, rc);
    contents.entries.clear();
    contents.checksum = 0;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        if (sqlite3_column_type(select.get(), 0) != SQLITE_TEXT ||
            sqlite3_column_type(select.get(), 1) != SQLITE_INTEGER)
            return Found(Finding::Damaged, "it holds a key or value of the wrong type");
        const sqlite3_int64 value = sqlite3_column_int64(select.get(), 1);
        if (value < INT_MIN || value > INT_MAX)
            return Found(Finding::Damaged, "it holds a value out of range");
        std::string key;
        if ((rc = ColumnText(select.get(), 0, key)) != SQLITE_OK) return FromRc(db, rc);
        contents.entries.emplace_back(std::move(key), static_cast<int>(value));
        contents.checksum += EntryHash(contents.entries.back().first, contents.entries.back().second);
    }
    if (rc != SQLITE_DONE) return FromRc(db, rc);
    std::sort(contents.entries.begin(), contents.entries.end());
    const auto same = [](const auto& a, const auto& b) { return a.first == b.first; };
    if (std::adjacent_find(contents.entries.begin(), contents.entries.end(), same) != contents.entries.end())
        return Found(Finding::Damaged, "it holds a key twice");
    contents.loaded = true;
    return {};
}

// Exactly the tables of the format and nothing else: no index, view or trigger.
Verdict CheckSchema(sqlite3* db, int format) {
    std::vector<std::array<std::string, 4>> expected = {{"table", "settings", "settings", kSettingsTable}};
    if (format >= 2) expected.insert(expected.begin(), {"table", "checksum", "checksum", kChecksumTable});
    Stmt select;
    int rc = Prepare(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY name", select);
    if (rc != SQLITE_OK) return FromRc(db, rc);
    std::vector<std::array<std::string, 4>> found;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW && found.size() <= expected.size()) {
        std::array<std::string, 4>& row = found.emplace_back();
        for (std::size_t column = 0; column < row.size() && rc == SQLITE_ROW; ++column)
            if (ColumnText(select.get(), static_cast<int>(column), row[column]) != SQLITE_OK)
                rc = SQLITE_NOMEM;
    }
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) return FromRc(db, rc);
    if (found != expected) return Found(Finding::Damaged, "its tables are not those of a settings store");
    return {};
}

Verdict CheckChecksum(sqlite3* db, const Contents& contents) {
    Stmt select;
    int rc = Prepare(db, "SELECT sum FROM checksum WHERE id = 1", select);
    if (rc != SQLITE_OK) return FromRc(db, rc);
    rc = sqlite3_step(select.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return FromRc(db, rc);
    if (rc == SQLITE_DONE || sqlite3_column_type(select.get(), 0) != SQLITE_INTEGER)
        return Found(Finding::Damaged, "its checksum is missing");
    if (static_cast<std::uint64_t>(sqlite3_column_int64(select.get(), 0)) != contents.checksum)
        return Found(Finding::Damaged, "its checksum does not match its keys and values");
    return {};
}

// Everything here only reads, so a foreign or damaged file stays as it was.
Verdict Inspect(sqlite3* db, Contents& contents, int& format) {
    std::string text;
    int rc = QueryText(db, "SELECT count(*) FROM sqlite_schema", text);
    if (rc != SQLITE_OK) return FromRc(db, rc);
    if (text == "0") return Found(Finding::Empty, "");
    if ((rc = QueryText(db, "PRAGMA application_id", text)) != SQLITE_OK) return FromRc(db, rc);
    if (text != std::to_string(kApplicationId)) return Found(Finding::Damaged, "it is not a settings store");
    if ((rc = QueryText(db, "PRAGMA user_version", text)) != SQLITE_OK) return FromRc(db, rc);
    format = std::atoi(text.c_str());
    if (format > kFormat) {
        // Read as far as this build understands it; never judged, never written.
        Contents newer;
        if (LoadEntries(db, newer).finding == Finding::Good) contents = std::move(newer);
        return Found(Finding::Newer, "it was saved in format " + text + " by a newer version of the game");
    }
    if (format < 1) return Found(Finding::Damaged, "its format " + text + " is unknown");
    if ((rc = QueryText(db, "PRAGMA integrity_check(1)", text)) != SQLITE_OK) return FromRc(db, rc);
    if (text != "ok") return Found(Finding::Damaged, text);
    if (Verdict v = CheckSchema(db, format); v.finding != Finding::Good) return v;
    if (Verdict v = LoadEntries(db, contents); v.finding != Finding::Good) return v;
    if (format >= 2)
        if (Verdict v = CheckChecksum(db, contents); v.finding != Finding::Good) return v;
    return {};
}

int RollBackOnError(sqlite3* db, int rc) {
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
    return rc;
}

int CreateTables(sqlite3* db) {
    // Small pages: a frame's few keys are written as a few short journal frames, which costs
    // measurably less per commit than whole 4 KiB pages (the store is small either way).
    const std::string sql = "PRAGMA page_size=1024; PRAGMA journal_mode=WAL; BEGIN; PRAGMA application_id=" +
                            std::to_string(kApplicationId) +
                            "; PRAGMA user_version=" + std::to_string(kFormat) + "; " + kSettingsTable +
                            "; " + kChecksumTable + "; INSERT INTO checksum(id, sum) VALUES(1, 0); COMMIT;";
    return RollBackOnError(db, Exec(db, sql.c_str()));
}

// Format 1 to 2 in one transaction: the checksum table with the sum of what the file holds.
int Migrate(sqlite3* db, std::uint64_t checksum) {
    int rc = Exec(db, (std::string("BEGIN IMMEDIATE; ") + kChecksumTable).c_str());
    Stmt insert;
    if (rc == SQLITE_OK) rc = Prepare(db, "INSERT INTO checksum(id, sum) VALUES(1, ?1)", insert);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(insert.get(), 1, static_cast<sqlite3_int64>(checksum));
    if (rc == SQLITE_OK) rc = sqlite3_step(insert.get()) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
    insert.reset();
    if (rc == SQLITE_OK)
        rc = Exec(db, ("PRAGMA user_version=" + std::to_string(kFormat) + "; COMMIT;").c_str());
    return RollBackOnError(db, rc);
}

// Brings a Good or Empty file opened for writing up to the current format and journal.
Verdict MakeCurrent(sqlite3* db, Verdict verdict, int format, Contents& contents) {
    if (verdict.finding == Finding::Empty) {
        if (const int rc = CreateTables(db); rc != SQLITE_OK) return FromRc(db, rc);
        contents = Contents{};
        contents.loaded = true;
        verdict.finding = Finding::Good;
    } else if (format < kFormat) {
        if (const int rc = Migrate(db, contents.checksum); rc != SQLITE_OK) {
            Verdict failed = FromRc(db, rc);
            failed.finding = failed.finding == Finding::Busy ? Finding::Busy : Finding::Trouble;
            failed.why =
                "it could not be brought up to format " + std::to_string(kFormat) + ": " + failed.why;
            return failed;
        }
        verdict.migratedFrom = format;
    }
    std::string mode;
    if (const int rc = QueryText(db, "PRAGMA journal_mode=WAL", mode); rc != SQLITE_OK) return FromRc(db, rc);
    if (mode != "wal") return Found(Finding::Trouble, "its journal cannot be kept beside it");
    // In WAL mode, NORMAL only syncs at checkpoints: a killed process keeps every commit, but a
    // power cut can take back the last few frames. FULL syncs the journal on every commit, so a
    // committed frame survives both; commits come from player actions, not every frame, so the
    // one sync per commit is affordable.
    if (const int rc = Exec(db, "PRAGMA synchronous=FULL"); rc != SQLITE_OK) return FromRc(db, rc);
    return verdict;
}

Verdict Open(const std::filesystem::path& file, Access access, Connection& db, Contents& contents) {
    sqlite3* raw = nullptr;
    const int rc =
        access == Access::Write
            ? sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr)
            : sqlite3_open_v2(Uri(file, access == Access::Read ? "mode=ro" : "immutable=1").c_str(), &raw,
                              SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    Connection opened(raw);
    if (rc != SQLITE_OK) return FromRc(opened.get(), rc);
    Harden(opened.get());
    if (access == Access::Write) {
        if (sqlite3_db_readonly(opened.get(), "main") == 1) {
            Verdict readOnly = Found(Finding::Trouble, "it can only be opened for reading");
            readOnly.readOnlyFile = true;
            return readOnly;
        }
        // One game owns its store: held from the first read to the close, the lock keeps a second
        // instance from interleaving its frames with ours, and it keeps the WAL index in our memory
        // instead of a shared-memory file, which takes file locks and a mapped page off every commit.
        if (const int lock = Exec(opened.get(), "PRAGMA locking_mode=EXCLUSIVE"); lock != SQLITE_OK)
            return FromRc(opened.get(), lock);
    }
    Deadline deadline{std::chrono::steady_clock::now() + kCheckTime};
    sqlite3_progress_handler(opened.get(), 1000, PastDeadline, &deadline);
    int format = 0;
    Verdict verdict = Inspect(opened.get(), contents, format);
    if (access == Access::Write && (verdict.finding == Finding::Good || verdict.finding == Finding::Empty))
        verdict = MakeCurrent(opened.get(), verdict, format, contents);
    sqlite3_progress_handler(opened.get(), 0, nullptr, nullptr);
    if (verdict.finding != Finding::Good && verdict.finding != Finding::Newer) contents = Contents{};
    if (access == Access::Write && verdict.finding == Finding::Good) {
        sqlite3_db_config(opened.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        db = std::move(opened);
    }
    return verdict;
}

}  // namespace

void DbClose::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

std::uint64_t EntryHash(std::string_view key, int value) {
    // FNV-1a over the key, then the value folded in. Each step is one-to-one, so a change to any
    // byte of the key or to the value always changes the hash, and the final mix spreads the change
    // over every bit (so it does not cancel out in the sum over the entries but by a 2^-64 chance).
    std::uint64_t h = 0xcbf29ce484222325u ^ key.size();
    for (const char c : key) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    h ^= static_cast<std::uint32_t>(value) * 0x9e3779b97f4a7c15u;
    h = (h ^ (h >> 30)) * 0xbf58476d1ce4e5b9u;
    h = (h ^ (h >> 27)) * 0x94d049bb133111ebu;
    return h ^ (h >> 31);
}

Verdict OpenChecked(const std::filesystem::path& file, Access access, Connection& db, Contents& contents) {
    db.reset();
    contents = Contents{};
    // Opening for writing makes an empty journal beside the file; one that is not kept open goes again.
    const fs::path journal = WithSuffix(file, "-wal");
    const bool hadJournal = Look(journal).kind != PathState::Kind::Missing;
    Verdict verdict = Open(file, access, db, contents);
    if (access == Access::Write && !db && !hadJournal) RemoveIfEmpty(journal);
    return verdict;
}

bool WriteCheckedCopy(sqlite3* db, const std::filesystem::path& to, std::string& error) {
    // The copy holds the player's progress: private to them, as the store is.
    RemoveQuietly(to);
    if (!CreatePrivateFile(to, error)) {
        error = "cannot create " + to.string() + ": " + error;
        return false;
    }
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(to.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    Connection copy(raw);
    // The copy is written once and synced at the end of the backup; it needs no journal of its own.
    if (rc == SQLITE_OK) rc = Exec(copy.get(), "PRAGMA journal_mode=OFF; PRAGMA synchronous=FULL;");
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", db, "main");
        if (!backup) {
            rc = sqlite3_errcode(copy.get());
        } else {
            rc = sqlite3_backup_step(backup, -1);
            const int finished = sqlite3_backup_finish(backup);
            rc = rc == SQLITE_DONE ? finished : rc;
        }
    }
    if (rc != SQLITE_OK) {
        error = copy ? sqlite3_errmsg(copy.get()) : sqlite3_errstr(rc);
        return false;
    }
    if (const int closed = sqlite3_close(copy.release()); closed != SQLITE_OK) {
        error = sqlite3_errstr(closed);
        return false;
    }
    Connection check;
    Contents contents;
    const Verdict verdict = OpenChecked(to, Access::MainFileOnly, check, contents);
    if (verdict.finding != Finding::Good) {
        error = "the copy does not pass its checks: " + verdict.why;
        return false;
    }
    return true;
}

}  // namespace engine::store
