#include "engine/store/SettingsStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Marks the file as ours, so another program's database is never taken for a store.
constexpr int kApplicationId = 0x48554e54;  // "HUNT"
constexpr int kSchemaVersion = 1;

std::string ErrorText(sqlite3* db, int rc) {
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// Runs a statement that returns at most one row and hands back its first column as text.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(raw);
    if (rc == SQLITE_ROW) {
        auto* text = sqlite3_column_text(raw, 0);
        out = text ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        out.clear();
        rc = SQLITE_OK;
    }
    sqlite3_finalize(raw);
    return rc;
}

// SQLite takes a file too short to hold its header for an empty database and would write
// over it, so anything that does not start with a whole header is rejected before it opens.
bool HasDatabaseHeader(const fs::path& file) {
    constexpr std::size_t kHeaderSize = 100;
    static constexpr char kMagic[] = "SQLite format 3";  // with its terminating zero: 16 bytes
    std::ifstream in(file, std::ios::binary);
    if (!in) return true;  // unreadable: SQLite reports why
    std::array<char, kHeaderSize> header{};
    in.read(header.data(), header.size());
    if (in.gcount() == 0) return true;  // an empty file is a new store
    return in.gcount() == static_cast<std::streamsize>(kHeaderSize) &&
           std::equal(std::begin(kMagic), std::end(kMagic), header.begin());
}

bool IsFileMissing(const fs::path& file) {
    std::error_code ec;
    return !fs::exists(fs::symlink_status(file, ec));
}

// A new store file is private to the player: created 0600 before SQLite sees it, and SQLite
// gives its -wal file the same mode.
void CreatePrivateFile(const fs::path& file) {
    int fd = ::open(file.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
}

fs::path UniqueAsideName(const fs::path& file) {
    for (int n = 1;; ++n) {
        fs::path candidate = file;
        candidate += ".broken-" + std::to_string(n);
        if (IsFileMissing(candidate)) return candidate;
    }
}

// Moves a file that is not a store, with its journal, out of the way: a journal left beside
// the new store would be taken for its own. The shared-memory index is only a cache of the
// journal, so it goes.
bool MoveAside(const fs::path& file, const fs::path& aside, std::string& why) {
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    for (const char* suffix : {"-wal", "-journal"}) {
        fs::path companion = file;
        companion += suffix;
        if (IsFileMissing(companion)) continue;
        // An empty journal holds nothing; opening the file to look at it may have made it.
        if (fs::file_size(companion, ec) == 0) {
            fs::remove(companion, ec);
            continue;
        }
        fs::path companionAside = aside;
        companionAside += suffix;
        fs::rename(companion, companionAside, ec);
    }
    fs::path shm = file;
    shm += "-shm";
    fs::remove(shm, ec);
    return true;
}

}  // namespace

void SettingsStore::DbClose::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}
void SettingsStore::StmtFinalize::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

SettingsStore::Opened SettingsStore::OpenDb(const fs::path& file, Values& values) {
    Opened result;
    auto fail = [&result](std::string why, bool notAStore) {
        result.db.reset();
        result.why = std::move(why);
        result.notAStore = notAStore;
        return std::move(result);
    };
    // A store we cannot use because someone else holds it, or memory ran out, is not broken.
    auto failRc = [&](int rc) {
        int primary = rc & 0xff;
        bool transient = primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM;
        return fail(ErrorText(result.db.get(), rc), !transient);
    };

    if (fs::is_regular_file(file) && !HasDatabaseHeader(file)) return fail("it is not a database file", true);
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    result.db.reset(raw);
    if (rc != SQLITE_OK) return failRc(rc);
    sqlite3* db = result.db.get();
    sqlite3_extended_result_codes(db, 1);
    // Closing must not fold a foreign file's journal into it: the file is kept aside as it was.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, 1000);
    if (sqlite3_db_readonly(db, "main") == 1) return fail("it is read-only", true);
    // One game owns its store: held from the first read to the close, the lock keeps a second
    // instance from interleaving its frames with ours, and it keeps the WAL index in our memory
    // instead of a shared-memory file, which takes file locks and a mapped page off every commit.
    if ((rc = sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return failRc(rc);

    // Everything up to the first write only reads, so a foreign or broken file stays as it was.
    std::string text;
    if ((rc = QueryText(db, "SELECT count(*) FROM sqlite_schema", text)) != SQLITE_OK) return failRc(rc);
    if (text == "0") {
        // Small pages: a frame's few keys are written as a few short WAL frames, which costs
        // measurably less per commit than whole 4 KiB pages (the store is small either way).
        const std::string schema =
            "PRAGMA page_size=1024; PRAGMA journal_mode=WAL; BEGIN;"
            " PRAGMA application_id=" +
            std::to_string(kApplicationId) +
            ";"
            " PRAGMA user_version=" +
            std::to_string(kSchemaVersion) +
            ";"
            " CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL,"
            " value INTEGER NOT NULL CHECK(value BETWEEN -2147483648 AND 2147483647))"
            " WITHOUT ROWID;"
            " COMMIT;";
        if ((rc = sqlite3_exec(db, schema.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK)
            return failRc(rc);
    } else {
        if ((rc = QueryText(db, "PRAGMA application_id", text)) != SQLITE_OK) return failRc(rc);
        if (text != std::to_string(kApplicationId)) return fail("it is not a settings store", true);
        if ((rc = QueryText(db, "PRAGMA user_version", text)) != SQLITE_OK) return failRc(rc);
        if (text != std::to_string(kSchemaVersion)) return fail("its format " + text + " is unknown", true);
        if ((rc = QueryText(db, "PRAGMA quick_check(1)", text)) != SQLITE_OK) return failRc(rc);
        if (text != "ok") return fail(text, true);

        sqlite3_stmt* rawSelect = nullptr;
        if ((rc = sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &rawSelect, nullptr)) !=
            SQLITE_OK)
            return fail("it has no settings table", true);
        Stmt select(rawSelect);
        while ((rc = sqlite3_step(rawSelect)) == SQLITE_ROW) {
            if (sqlite3_column_type(rawSelect, 0) != SQLITE_TEXT ||
                sqlite3_column_type(rawSelect, 1) != SQLITE_INTEGER)
                return fail("it holds a value that is not an integer", true);
            sqlite3_int64 value = sqlite3_column_int64(rawSelect, 1);
            if (value < INT_MIN || value > INT_MAX) return fail("it holds a value out of range", true);
            auto* key = reinterpret_cast<const char*>(sqlite3_column_text(rawSelect, 0));
            values.insert_or_assign(std::string(key, sqlite3_column_bytes(rawSelect, 0)),
                                    static_cast<int>(value));
        }
        if (rc != SQLITE_DONE) return failRc(rc);
        select.reset();
        std::string mode;
        if ((rc = QueryText(db, "PRAGMA journal_mode=WAL", mode)) != SQLITE_OK) return failRc(rc);
    }
    // In WAL mode, NORMAL only syncs at checkpoints: a killed process keeps every commit, but a
    // power cut can take back the last few frames. FULL syncs the journal on every commit, so a
    // committed frame survives both; commits come from player actions, not every frame, so the
    // one sync per commit is affordable.
    if ((rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return failRc(rc);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return result;
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const fs::path& file, Logbook& log) {
    auto store = std::make_unique<SettingsStore>(Token{});
    store->file_ = file;
    store->log_ = &log;
    const std::string name = file.string();

    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (IsFileMissing(file)) CreatePrivateFile(file);

    Opened opened = OpenDb(file, store->values_);
    if (!opened.db && opened.notAStore) {
        store->values_.clear();
        fs::path aside = UniqueAsideName(file);
        std::string moveError;
        if (MoveAside(file, aside, moveError)) {
            log.Write("Settings store " + name + " is not readable (" + opened.why + "); kept it as " +
                      aside.string() + " and started a new store");
            CreatePrivateFile(file);
            opened = OpenDb(file, store->values_);
        } else {
            opened.why += "; it could not be moved aside: " + moveError;
        }
    }
    if (!opened.db) {
        store->values_.clear();
        log.Write("Settings store " + name + " cannot be opened (" + opened.why +
                  "); settings will not be saved in this run");
        return store;
    }
    store->db_ = std::move(opened.db);
    if (!store->PrepareStatements()) {
        log.Write("Settings store " + name + " cannot be opened (" +
                  ErrorText(store->db_.get(), SQLITE_ERROR) + "); settings will not be saved in this run");
        store->db_.reset();
    }
    return store;
}

std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
    return std::make_unique<SettingsStore>(Token{});
}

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
                   " ON CONFLICT(key) DO UPDATE SET value = excluded.value");
}

SettingsStore::~SettingsStore() {
    Commit();
}

int SettingsStore::GetInt(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

bool SettingsStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void SettingsStore::SetInt(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Rewriting the value a key already holds on disk changes nothing.
        if (it->second == value && !clearPending_) return;
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    pendingSets_.insert_or_assign(std::string(key), value);
}

void SettingsStore::DeleteAll() {
    if (values_.empty() && pendingSets_.empty()) return;
    values_.clear();
    // Sets made before the erase in this frame are erased with everything else.
    pendingSets_.clear();
    clearPending_ = true;
}

bool SettingsStore::WritePending() {
    auto run = [](sqlite3_stmt* stmt) {
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        return rc == SQLITE_DONE;
    };
    bool ok = run(begin_.get());
    if (ok && clearPending_) ok = run(clear_.get());
    for (auto it = pendingSets_.begin(); ok && it != pendingSets_.end(); ++it) {
        sqlite3_bind_text(upsert_.get(), 1, it->first.data(), static_cast<int>(it->first.size()),
                          SQLITE_STATIC);
        sqlite3_bind_int(upsert_.get(), 2, it->second);
        ok = run(upsert_.get());
        sqlite3_clear_bindings(upsert_.get());
    }
    if (ok) ok = run(commit_.get());
    if (!ok && !sqlite3_get_autocommit(db_.get())) run(rollback_.get());
    return ok;
}

void SettingsStore::Commit() {
    if (!clearPending_ && pendingSets_.empty()) return;
    if (db_) {
        if (!WritePending()) {
            // Kept pending: the next frame tries again with everything written since.
            if (!commitFailing_)
                log_->Write("Settings store " + file_.string() + " could not save (" +
                            sqlite3_errmsg(db_.get()) + "); retrying every frame");
            commitFailing_ = true;
            return;
        }
        if (commitFailing_) log_->Write("Settings store " + file_.string() + " saved again");
        commitFailing_ = false;
    }
    clearPending_ = false;
    pendingSets_.clear();
}

std::vector<std::pair<std::string, int>> SettingsStore::Entries() const {
    std::vector<std::pair<std::string, int>> entries(values_.begin(), values_.end());
    std::sort(entries.begin(), entries.end());
    return entries;
}

int SaturatingAdd(int a, int b) {
    std::int64_t sum = std::int64_t{a} + b;
    return static_cast<int>(std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX));
}

fs::path DefaultDataDir() {
    // Relative values are to be ignored, as for every XDG directory variable.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "huntdown";
    fs::path home;
    if (const char* env = std::getenv("HOME"); env && *env) {
        home = env;
    } else if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) {
        home = user->pw_dir;
    }
    return home / ".local" / "share" / "huntdown";
}

SettingsStore& Prefs() {
    return Engine::Current().Get<SettingsStore>();
}

}  // namespace engine
