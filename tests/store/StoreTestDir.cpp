/*
 * Gives the store tests scratch directories, ready-made stores, ways to alter a file, and ways to
 * read the result without asking the class under test. A test typically writes a store, takes a
 * Snapshot, lets the code run, takes a second one and passes both to ChangedNames. RunSql and
 * ReadCommitted open SQLite connections of their own, so they see what the files hold and not what
 * a SettingsStore keeps in memory. RunAsUser does its work in a forked child, because a process
 * that gives up root cannot take it back.
 */
#include "tests/store/StoreTestDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "engine/store/SettingsStore.h"

namespace engine::testing {

namespace fs = std::filesystem;

StoreTestDir::StoreTestDir() {
    std::string pattern = (fs::temp_directory_path() / "huntdown-store-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs the string's own writable buffer, and the
    // pattern holds the real name afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
    dir_ = pattern;
}

StoreTestDir::~StoreTestDir() {
    // The error_code overloads keep a failed cleanup from throwing out of the destructor.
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
    auto describe = [&bytes](const fs::path& entry) {
        std::error_code ec;
        // symlink_status does not follow links, so a looping or dangling link is described by its
        // target instead of being opened.
        const fs::file_status status = fs::symlink_status(entry, ec);
        if (status.type() == fs::file_type::symlink) return "-> " + fs::read_symlink(entry, ec).string();
        if (status.type() == fs::file_type::directory) return std::string("/");
        return bytes(entry);
    };
    std::map<std::string, std::string> snapshot;
    std::error_code ec;
    // Anything but a directory gives one entry under the empty key. A missing path gives an empty
    // string there, the same as an empty file.
    if (fs::symlink_status(path, ec).type() != fs::file_type::directory) {
        snapshot[""] = describe(path);
        return snapshot;
    }
    for (auto it = fs::recursive_directory_iterator(path, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (!it->path().string().ends_with("-shm"))
            snapshot[fs::relative(it->path(), path, ec).string()] = describe(it->path());
    return snapshot;
}

std::string ChangedNames(const std::map<std::string, std::string>& before,
                         const std::map<std::string, std::string>& after) {
    std::string changed;
    auto add = [&changed](const std::string& name, const char* how) {
        changed += (changed.empty() ? "" : ", ") + name + " " + how;
    };
    // For example, {a:1, b:2} against {b:3, c:4} gives "a gone, b changed, c new": lost and
    // altered names come first, new ones last.
    for (const auto& [name, bytes] : before) {
        const auto it = after.find(name);
        if (it == after.end())
            add(name, "gone");
        else if (it->second != bytes)
            add(name, "changed");
    }
    for (const auto& [name, bytes] : after)
        if (!before.contains(name)) add(name, "new");
    return changed;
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

fs::path Named(const fs::path& file, const char* suffix) {
    fs::path named = file;
    // += appends to the name itself, where /= would start a new path component: "x.db" and "-wal"
    // give "x.db-wal".
    return named += suffix;
}

void RunSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
        ADD_FAILURE() << sql << ": " << error;
    sqlite3_free(error);
    sqlite3_close(db);
}

Entries PlayedEntries() {
    Entries entries = {{"TotalCoins", 0x12345678}, {"SelectLevel", 7},  {"SelectLevem", 8},
                       {"isWeapon3Purchased", 1},  {"GrenadeEquip", 4}, {"music", 1}};
    for (int i = 0; i < 300; ++i)
        entries.emplace_back("Only_de_map" + std::to_string(i % 6) + "_level_" + std::to_string(i), i % 3);
    // Tests compare this list with a store's entries by ==, so order matters. The sort is
    // bytewise, which puts "Only_de_map4_level_10" before "Only_de_map4_level_4".
    std::sort(entries.begin(), entries.end());
    return entries;
}

void WriteStore(const fs::path& file, const Entries& entries) {
    Logbook log;
    auto store = SettingsStore::Open(file, log);
    for (const auto& [key, value] : entries) store->SetInt(key, value);
}

std::string StateName(StoreStatus::State state) {
    switch (state) {
        case StoreStatus::State::Saving:
            return "saving";
        case StoreStatus::State::ReadOnly:
            return "read-only";
        case StoreStatus::State::Unsaved:
            return "unsaved";
        case StoreStatus::State::Restored:
            return "restored";
        case StoreStatus::State::Reset:
            return "reset";
    }
    // The switch has no default, so compilers can warn about a state without a name; only a value
    // outside the enum gets here.
    return "?";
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
        // Finalizing or closing a null pointer does nothing, so failed opens and prepares pass
        // through here too and return no value.
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return value;
}

ChildOutcome RunAsUser(uid_t uid, const std::vector<fs::path>& give, const std::function<void()>& body) {
    const bool root = geteuid() == 0;
    if (!root && uid != geteuid()) return ChildOutcome::CannotChangeUser;
    // The child judges only its own checks, not those the test made before it.
    const ::testing::TestResult& result = *::testing::UnitTest::GetInstance()->current_test_info()->result();
    const int partsBefore = result.total_part_count();
    const pid_t child = fork();
    if (child < 0) return ChildOutcome::Failed;
    if (child == 0) {
        if (root) {
            std::error_code ec;
            for (const fs::path& path : give) {
                // Ownership must change while the child is still root. lchown acts on a link
                // itself, not on its target.
                if (lchown(path.c_str(), uid, uid) != 0) _exit(3);
                for (auto it = fs::recursive_directory_iterator(path, ec);
                     !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
                    if (lchown(it->path().c_str(), uid, uid) != 0) _exit(3);
            }
            // The group goes first: once setuid has dropped root, setgid would be refused.
            if (setgid(uid) != 0 || setuid(uid) != 0) _exit(3);
        }
        body();
        // Failures recorded here stay in the child's copy of the test result, so the exit code has
        // to carry the verdict to the parent.
        bool failed = false;
        for (int i = partsBefore; i < result.total_part_count(); ++i)
            failed |= result.GetTestPartResult(i).failed();
        // _exit does not flush stdio, so buffered failure messages would be lost without this.
        std::fflush(stdout);
        _exit(failed ? 1 : 0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return ChildOutcome::Failed;
    if (WEXITSTATUS(status) == 3) return ChildOutcome::CannotChangeUser;
    return WEXITSTATUS(status) == 0 ? ChildOutcome::Passed : ChildOutcome::Failed;
}

}  // namespace engine::testing
