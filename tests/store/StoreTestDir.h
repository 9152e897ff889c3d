#pragma once
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/store/SettingsStore.h"

namespace engine::testing {

// The short form engine::Log(line) hides the class's name, so tests name it through this.
using StoreLog = engine::Logbook;

// A fresh directory per test, removed with everything in it afterwards.
class StoreTestDir {
public:
    StoreTestDir();
    ~StoreTestDir();
    StoreTestDir(const StoreTestDir&) = delete;
    StoreTestDir& operator=(const StoreTestDir&) = delete;

    const std::filesystem::path& path() const { return dir_; }
    std::filesystem::path file() const;

private:
    std::filesystem::path dir_;
};

// A file's bytes, or every file's bytes below a directory keyed by relative path (a directory
// reads "/", a link "-> target"). The shared-memory index SQLite may make beside a store is a
// cache and is left out.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);
// The names whose bytes differ between two snapshots (empty when they are the same), so a failure
// does not print whole files.
std::string ChangedNames(const std::map<std::string, std::string>& before,
                         const std::map<std::string, std::string>& after);
// `size` bytes of seeded noise.
std::string RandomBytes(std::size_t size, unsigned seed);

// `file` with `suffix` after its name: its journal, its last good copy, ...
std::filesystem::path Named(const std::filesystem::path& file, const char* suffix);
// Runs SQL on the file through a connection of its own, as another program could.
void RunSql(const std::filesystem::path& file, const std::string& sql);

using Entries = std::vector<std::pair<std::string, int>>;
// What a player's store holds after a while: coins, purchases and a few hundred level keys, among
// them two that differ in one byte ("SelectLevel", "SelectLevem"), sorted by key.
Entries PlayedEntries();
// Writes `entries` as the game would and closes the store, which keeps its last good copy.
void WriteStore(const std::filesystem::path& file, const Entries& entries);
std::string StateName(StoreStatus::State state);

// Reads one key through a separate SQLite connection: what a restarted game would find.
std::optional<int> ReadCommitted(const std::filesystem::path& file, const std::string& key);

// Root reads and writes every file, so faults of permission only show for another user: runs
// `body` in a child process as `uid` (made the owner of `give`, recursively) and reports how it went.
// Without root the child keeps the test's own user, unless another uid is asked for.
enum class ChildOutcome { Passed, Failed, CannotChangeUser };
ChildOutcome RunAsUser(uid_t uid, const std::vector<std::filesystem::path>& give,
                       const std::function<void()>& body);
inline constexpr uid_t kNobody = 65534;

}  // namespace engine::testing
