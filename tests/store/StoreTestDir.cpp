#include "tests/store/StoreTestDir.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "engine/store/SettingsStore.h"

namespace engine::testing {

namespace fs = std::filesystem;

StoreTestDir::StoreTestDir() {
    std::string pattern = (fs::temp_directory_path() / "huntdown-store-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
    dir_ = pattern;
}

StoreTestDir::~StoreTestDir() {
    std::error_code ec;
    // Tests take permissions away; give them back so everything can be removed.
    for (auto it = fs::recursive_directory_iterator(dir_, ec); it != fs::recursive_directory_iterator();
         it.increment(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
}

fs::path StoreTestDir::file() const {
    return dir_ / kStoreFileName;
}

std::map<std::string, std::string> Snapshot(const fs::path& path) {
    auto bytes = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    };
    std::map<std::string, std::string> snapshot;
    if (!fs::is_directory(path)) {
        snapshot[""] = bytes(path);
        return snapshot;
    }
    for (const auto& entry : fs::recursive_directory_iterator(path))
        snapshot[fs::relative(entry.path(), path).string()] =
            entry.is_regular_file() ? bytes(entry.path()) : "/";
    return snapshot;
}

std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::optional<int> ReadCommitted(const fs::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<int> value;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &stmt, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int(stmt, 0);
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return value;
}

}  // namespace engine::testing
