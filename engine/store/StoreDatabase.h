#pragma once
// The settings store's SQLite file: opened with defensive settings, checked as a whole before
// anything in it is believed, created, migrated and copied.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;

namespace engine::store {

// The file format this build writes: 1 held the settings table only, 2 adds the checksum.
inline constexpr int kFormat = 2;
// No store grows anywhere near this; a file above it is not checked (nor loaded) at all.
inline constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

// An order-free sum of these over every entry is kept with each commit, so that a changed byte
// in any key or value is found when the file is opened.
std::uint64_t EntryHash(std::string_view key, int value);

struct DbClose {
    void operator()(sqlite3* db) const;
};
using Connection = std::unique_ptr<sqlite3, DbClose>;

enum class Finding {
    Good,     // a whole store of this format or an older one
    Empty,    // a database with nothing in it (a new store)
    Damaged,  // proven not to be a whole store: not SQLite, not ours, failed a check
    Trouble,  // could not be looked at for a reason outside the file (I/O, permissions, memory)
    Busy,     // another connection holds the file
    Newer,    // a store of a later format
};

struct Verdict {
    Finding finding = Finding::Good;
    std::string why;            // for the log
    int rc = 0;                 // SQLite's extended result code behind a Trouble or Busy
    bool readOnlyFile = false;  // SQLite could open the file for reading only
    int migratedFrom = 0;       // the older format a Good file was brought up from
};

struct Contents {
    std::vector<std::pair<std::string, int>> entries;
    std::uint64_t checksum = 0;  // the sum of EntryHash over the entries
    bool loaded = false;         // entries hold the file's keys (a Newer file's too, when readable)
};

enum class Access {
    Write,         // for the game's run: read-write, locked against other programs until closed
    Read,          // read-only, through the file's journal
    MainFileOnly,  // read-only, the database file alone, ignoring any journal and locks
};

// Opens and checks `file`. With Access::Write a Good or Empty file comes back open in `db`, created
// or migrated to the current format as needed; every other outcome leaves `db` empty and the file
// as it was. `contents` is filled for a Good file (and a readable Newer one).
Verdict OpenChecked(const std::filesystem::path& file, Access access, Connection& db, Contents& contents);

// Writes a synced copy of the open store to `to` (replacing it) and checks the copy.
bool WriteCheckedCopy(sqlite3* db, const std::filesystem::path& to, std::string& error);

}  // namespace engine::store
