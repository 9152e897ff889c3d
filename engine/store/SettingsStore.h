#pragma once
#include <filesystem>
#include <memory>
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

// The game's persistent map from case-sensitive string keys to 32-bit integers.
// Reads and writes go to an in-memory map; the writes of one frame reach the file in one
// transaction at the end of the frame, so a crash loses at most the frame in progress.
class SettingsStore : public Subsystem {
    struct Token {
        explicit Token() = default;
    };

public:
    // Opens (or creates) the store file. A file that is not a readable store is moved aside
    // under a new name, logged in one line, and a new store is started in its place.
    static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& file, Logbook& log);
    // A store that keeps nothing beyond its own lifetime.
    static std::unique_ptr<SettingsStore> InMemory();

    explicit SettingsStore(Token) {}  // through Open or InMemory only
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    ~SettingsStore() override;

    int GetInt(std::string_view key) const;
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    void DeleteAll();
    // Writes every change made since the last commit in one transaction; does nothing when
    // nothing changed.
    void Commit();
    void EndFrame(Engine&) override { Commit(); }

    std::vector<std::pair<std::string, int>> Entries() const;
    const std::filesystem::path& file() const { return file_; }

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
    using Values = std::unordered_map<std::string, int, KeyHash, std::equal_to<>>;

    struct Opened {
        Db db;
        std::string why;         // what is wrong when db is empty
        bool notAStore = false;  // the file is there but is not a store we can use
    };
    // Opens an existing or empty file as a store and loads its values.
    static Opened OpenDb(const std::filesystem::path& file, Values& values);
    bool PrepareStatements();
    bool WritePending();

    std::filesystem::path file_;
    Logbook* log_ = nullptr;
    Db db_;
    Stmt begin_, commit_, rollback_, upsert_, clear_;
    Values values_;
    // Pending for the next commit: whether every key was erased first, then the keys set since.
    bool clearPending_ = false;
    Values pendingSets_;
    bool commitFailing_ = false;
};

// a + b clamped to INT_MIN..INT_MAX instead of wrapping.
int SaturatingAdd(int a, int b);

// $XDG_DATA_HOME/huntdown, else $HOME/.local/share/huntdown.
std::filesystem::path DefaultDataDir();
inline constexpr const char* kStoreFileName = "settings.db";

// The running engine's store.
SettingsStore& Prefs();

}  // namespace engine
