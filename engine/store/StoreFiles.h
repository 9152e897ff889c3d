#pragma once
// The settings store's dealings with the file system, every one of them non-throwing: a call
// that fails says why in `error` and the store decides what that means for the run.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::store {

namespace fs = std::filesystem;

// What a path leads to, symbolic links followed.
struct PathState {
    enum class Kind {
        Missing,      // nothing there (not even a link)
        File,         // a regular file of `size` bytes
        NotAFile,     // a directory, device, pipe or socket
        Unreachable,  // it cannot be looked at: a folder that cannot be searched, a link loop, ...
    };
    Kind kind = Kind::Missing;
    std::uintmax_t size = 0;
    std::string error;  // why, when Unreachable
};
PathState Look(const fs::path& path);

// The first bytes of a file against SQLite's header. SQLite takes a file too short to hold its
// header for an empty database and would write over it, so such a file is not a database.
enum class Header { Empty, Database, NotADatabase, Unreadable };
Header ReadHeader(const fs::path& file, std::string& error);

fs::path WithSuffix(const fs::path& file, std::string_view suffix);

// A journal or index file beside the store that SQLite would have to use but cannot, or that is
// larger than any of ours grows: why, or nothing when every companion is usable or absent.
std::optional<std::string> UnusableCompanion(const fs::path& file, std::uintmax_t maxBytes);
// Whether a write-ahead journal with frames in it lies beside the store.
bool HasJournalFrames(const fs::path& file);

// Creates an empty file only the player can read and write; SQLite gives its journal the same mode.
bool CreatePrivateFile(const fs::path& file, std::string& error);
// Moves the file and its journals to an unused `<file>.broken-N`: a journal left beside a new store
// would be taken for its own. The shared-memory index is only a cache of the journal, so it goes.
bool MoveAside(const fs::path& file, fs::path& aside, std::string& error);
// Renames and then syncs the folder, so the new name survives a power cut.
bool RenameDurably(const fs::path& from, const fs::path& to, std::string& error);
// Writes a copy of `from` to `to` (replacing it) and syncs it.
bool CopySynced(const fs::path& from, const fs::path& to, std::string& error);
void RemoveQuietly(const fs::path& path);
void RemoveIfEmpty(const fs::path& file);

std::string ErrnoText(int error);

}  // namespace engine::store
