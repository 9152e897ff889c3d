#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace engine {
class Logbook;
}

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

// A file's bytes, or every file's bytes below a directory keyed by relative path.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);
// `size` bytes of seeded noise.
std::string RandomBytes(std::size_t size, unsigned seed);

// Reads one key through a separate SQLite connection: what a restarted game would find.
std::optional<int> ReadCommitted(const std::filesystem::path& file, const std::string& key);

}  // namespace engine::testing
