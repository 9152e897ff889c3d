#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Logbook.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// What the player should know about their saved progress.
struct StoreStatus {
    enum class State {
        Saving,    // progress is saved as it is made
        ReadOnly,  // the saved progress was loaded, but nothing is saved in this run
        Unsaved,   // nothing could be loaded and nothing is saved in this run
        Restored,  // the save was damaged; the last good copy was loaded and is saved from now on
        Reset,     // the save was damaged and no good copy was kept; a new one is saved from now on
    };
    State state = State::Saving;
    std::string reason;  // a short sentence for the player; empty while simply saving
    bool operator==(const StoreStatus&) const = default;
};

// The game's persistent map from case-sensitive string keys to 32-bit integers.
// Reads and writes go to an in-memory map; the writes of one frame reach the file in one
// transaction at the end of the frame, so a crash loses at most the frame in progress.
class SettingsStore : public Subsystem {
    struct Token {
        explicit Token() = default;
    };

public:
    // Opens (or creates) the store file. A file proven damaged is moved aside under a new name and
    // the last good copy taken up (or a new store started); a file that cannot be used for another
    // reason is left alone and the run goes on read-only or unsaved. Each outcome is one log line.
    static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& file, Logbook& log);
    // A store that keeps nothing beyond its own lifetime.
    static std::unique_ptr<SettingsStore> InMemory();
    // A store for a run that has nowhere to save; `why` is logged once and shown to the player.
    static std::unique_ptr<SettingsStore> Unsaved(std::string why, Logbook& log);

    explicit SettingsStore(Token) {}  // through Open, InMemory or Unsaved only
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    // Commits what is pending and, after a session that saved without trouble, keeps a copy of the
    // file as the last good one.
    ~SettingsStore() override;

    int GetInt(std::string_view key) const;
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    void DeleteAll();
    // Writes every change made since the last commit in one transaction; does nothing when
    // nothing changed. False while changes are waiting for a commit that failed.
    bool Commit();
    void EndFrame(Engine&) override { Commit(); }
    // Called whenever the store has changed its files: after each commit that wrote, and after the
    // last good copy is kept at the end. The browser stores the files on from there.
    void OnFilesWritten(std::function<void()> handler) { filesWritten_ = std::move(handler); }

    std::vector<std::pair<std::string, int>> Entries() const;
    const std::filesystem::path& file() const { return file_; }
    const StoreStatus& status() const { return status_; }

private:
    struct DbClose {
        void operator()(sqlite3* db) const;
    };
    struct StmtFinalize {
        void operator()(sqlite3_stmt* stmt) const;
    };
    using Db = std::unique_ptr<sqlite3, DbClose>;
    using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    template <typename T>
    using KeyMap = std::unordered_map<std::string, T, KeyHash, std::equal_to<>>;
    // A key set since the last commit: its new value and the one the file holds, if any.
    struct Pending {
        int value = 0;
        std::optional<int> committed;
    };

    bool PrepareStatements();
    bool WritePending(std::uint64_t checksum);
    std::uint64_t PendingChecksum() const;
    void KeepLastGoodCopy();

    std::filesystem::path file_;
    Logbook* log_ = nullptr;
    Db db_;
    Stmt begin_, commit_, rollback_, upsert_, clear_, setChecksum_;
    KeyMap<int> values_;
    // Pending for the next commit: whether every key was erased first, then the keys set since.
    bool clearPending_ = false;
    KeyMap<Pending> pending_;
    // The checksum over the keys and values the file holds.
    std::uint64_t checksum_ = 0;
    bool commitFailing_ = false;
    bool savedThisSession_ = false;
    StoreStatus openStatus_, status_;
    std::function<void()> filesWritten_;
};

// a + b clamped to INT_MIN..INT_MAX instead of wrapping.
int SaturatingAdd(int a, int b);

// Where the game named `appFolder` keeps its data: $XDG_DATA_HOME/appFolder when that is an absolute
// path, else ~/.local/share/appFolder with the home folder taken from $HOME when it is absolute, or
// else from the user database. Nothing when there is no absolute home folder: a save is never put
// relative to the working folder.
std::optional<std::filesystem::path> DefaultDataDir(std::string_view appFolder);
inline constexpr const char* kStoreFileName = "settings.db";

// The running engine's store.
SettingsStore& Prefs();

}  // namespace engine
