/*
 * Checks the settings store through its public calls, and with it SaturatingAdd and
 * DefaultDataDir. The store tests write in a directory of their own, close the store by scope or
 * reset, and open the file again to see what was really saved. The closing matters, since a store
 * opened while another holds the file does not save. Where nothing should go wrong, an empty
 * StoreLog is part of the check. Growth of the write-ahead log shows when something was written.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <map>

#include "engine/store/SettingsStore.h"
#include "tests/store/StoreTestDir.h"

using namespace engine;
using engine::testing::ChildOutcome;
using engine::testing::ReadCommitted;
using engine::testing::RunAsUser;
using engine::testing::StoreLog;
using engine::testing::StoreTestDir;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

struct KeyCase {
    std::string key;
    int value;
};

// The keys must all differ, because the test compares the length of this list with the number of
// entries stored.
std::vector<KeyCase> OddKeys() {
    return {
        {"TotalCoins", INT_MAX},
        {"totalcoins", INT_MIN},  // keys are case-sensitive
        {"", -1},
        {"it's a \"quoted\" key'); DROP TABLE settings; --", 7},
        {std::string(10000, 'k'), 123456789},
        {"Ünïcødé 🎯 ключ", -42},
        {"\xff\xfe not utf-8 \x80", 3},
        {" spaced\tand\nnew lines ", 0},
        {"Only_de_city_level_14", 1},
    };
}

TEST(SettingsStore, OddKeysAndExtremeValuesSurviveReopening) {
    StoreTestDir dir;
    // The test creates neither folder, so Open has to.
    fs::path file = dir.path() / "nested" / "deeper" / kStoreFileName;
    StoreLog log;
    {
        auto store = SettingsStore::Open(file, log);
        for (const auto& [key, value] : OddKeys()) {
            store->SetInt(key, value);
            EXPECT_EQ(store->GetInt(key), value) << "visible at once: " << key;
        }
        store->Commit();
        store->SetInt("set after the last commit", 9);  // the destructor commits it
    }
    // Exactly read and write for the owner: a permission for the group or others fails this too.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    auto store = SettingsStore::Open(file, log);
    // The same log served both opens, so this covers the first run as well.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(store->file(), file);
    for (const auto& [key, value] : OddKeys()) {
        // GetInt alone could not tell a stored 0, as one of the keys has, from a key that is
        // missing.
        EXPECT_TRUE(store->HasKey(key)) << key;
        EXPECT_EQ(store->GetInt(key), value) << key;
    }
    EXPECT_EQ(store->GetInt("set after the last commit"), 9);
    // 9 odd keys and the late one make 10. A stray entry would show only here, not in the lookups
    // above.
    EXPECT_EQ(store->Entries().size(), OddKeys().size() + 1);
    EXPECT_FALSE(store->HasKey("never written"));
    EXPECT_EQ(store->GetInt("never written"), 0);
    // One letter short of a stored key, so a match by prefix would be caught.
    EXPECT_EQ(store->GetInt("TotalCoin"), 0);
}

// The order is by byte value, so "B" (0x42) comes before "a" (0x61). Setting "b" again replaces
// its 2 with 4 and adds no second entry.
TEST(SettingsStore, EntriesAreSortedByKey) {
    auto store = SettingsStore::InMemory();
    store->SetInt("b", 2);
    store->SetInt("a", 1);
    store->SetInt("B", 3);
    store->SetInt("b", 4);
    using Entries = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(store->Entries(), (Entries{{"B", 3}, {"a", 1}, {"b", 4}}));
}

TEST(SettingsStore, DeleteAllAndLaterSetsOfTheFrameLandInOrder) {
    StoreTestDir dir;
    StoreLog log;
    {
        auto store = SettingsStore::Open(dir.file(), log);
        store->SetInt("TotalCoins", 500);
        store->SetInt("Instr", 1);
        store->Commit();

        store->SetInt("music", 1);  // erased with the rest in the same frame
        store->DeleteAll();
        // The erase must show at once, before a commit, just as a set does.
        EXPECT_FALSE(store->HasKey("TotalCoins"));
        EXPECT_EQ(store->GetInt("Instr"), 0);
        store->SetInt("TotalCoins", 500);  // same value as before the erase: must still be written
        store->SetInt("FirstTimeCoins", 1);
        store->Commit();
    }
    auto store = SettingsStore::Open(dir.file(), log);
    using Entries = std::vector<std::pair<std::string, int>>;
    // "Instr" was committed earlier and "music" only set in the frame; both must be gone, while
    // the sets after the erase remain.
    EXPECT_EQ(store->Entries(), (Entries{{"FirstTimeCoins", 1}, {"TotalCoins", 500}}));

    store->DeleteAll();
    // No Commit came after this DeleteAll, so the destructor has to write it.
    store.reset();
    EXPECT_TRUE(SettingsStore::Open(dir.file(), log)->Entries().empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST(SettingsStore, WritesReachTheFileAtTheEndOfTheFrame) {
    StoreTestDir dir;
    fs::path wal = dir.file();
    // SQLite appends committed changes to the file with this suffix while the database is open, so
    // its size shows whether something was written.
    wal += "-wal";
    {
        Engine engine;
        engine.Add(SettingsStore::Open(dir.file(), engine.log));
        const auto walSize = fs::file_size(wal);
        Prefs().SetInt("SelectLevel", 3);
        EXPECT_EQ(Prefs().GetInt("SelectLevel"), 3);
        // The value can already be read, but the file has not grown: SetInt itself writes nothing.
        EXPECT_EQ(fs::file_size(wal), walSize);
        engine.RunFrame(kFixedFrameSeconds);
        // Must be checked while the engine lives. After the scope, the store's destructor could
        // have written the value instead of the frame.
        EXPECT_GT(fs::file_size(wal), walSize);
    }
    EXPECT_EQ(ReadCommitted(dir.file(), "SelectLevel"), 3);
}

TEST(SettingsStore, ASecondGameOnTheSameFileRunsWithoutSaving) {
    StoreTestDir dir;
    StoreLog log;
    auto first = SettingsStore::Open(dir.file(), log);
    first->SetInt("TotalCoins", 500);
    first->Commit();

    StoreLog secondLog;
    auto second = SettingsStore::Open(dir.file(), secondLog);
    // ASSERT, because the next line reads the first element.
    ASSERT_EQ(secondLog.Lines().size(), 1u);
    EXPECT_THAT(secondLog.Lines()[0], HasSubstr("settings will not be saved in this run"));
    second->SetInt("TotalCoins", 1);
    // Destroying a store commits what is pending, so this is where the second one could overwrite
    // the 500.
    second.reset();

    // The running game's file is neither moved aside nor written by the second one.
    first->SetInt("Instr", 1);
    // Closed before reopening, or the new store would itself be a second one on the file.
    first.reset();
    auto reopened = SettingsStore::Open(dir.file(), log);
    EXPECT_EQ(reopened->GetInt("TotalCoins"), 500);
    EXPECT_EQ(reopened->GetInt("Instr"), 1);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(SettingsStore, AFrameThatChangesNothingWritesNothing) {
    StoreTestDir dir;
    StoreLog log;
    auto store = SettingsStore::Open(dir.file(), log);
    store->SetInt("isWeapon0Purchased", 1);
    store->Commit();
    fs::path wal = dir.file();
    wal += "-wal";
    // Taken after the first commit, so that only later writes can change it.
    const auto walSize = fs::file_size(wal);

    store->Commit();
    store->SetInt("isWeapon0Purchased", 1);  // the shop rewrites this on every visit
    store->Commit();
    EXPECT_EQ(fs::file_size(wal), walSize);

    // The counter-check: a changed value does make the file grow, so the equal sizes above mean
    // something.
    store->SetInt("isWeapon0Purchased", 0);
    store->Commit();
    EXPECT_GT(fs::file_size(wal), walSize);
}

TEST(SettingsStore, TellsWhenItsFilesChangedAfterEachCommitThatWroteAndAfterTheLastGoodCopy) {
    StoreTestDir dir;
    StoreLog log;
    // Declared before the store, like the path below, because the callback refers to both and runs
    // even while the store is being destroyed.
    std::vector<bool> backupThere;  // one entry a call: whether the last good copy was there by then
    const fs::path backup = fs::path(dir.file()).concat(".backup-1");
    auto store = SettingsStore::Open(dir.file(), log);
    store->OnFilesWritten([&] { backupThere.push_back(fs::exists(backup)); });
    store->Commit();
    store->SetInt("TotalCoins", 500);
    store->Commit();
    store->SetInt("TotalCoins", 500);
    store->Commit();
    // Of three commits only the one that stored 500 reports: the first had nothing to write and
    // the third set the same value again.
    EXPECT_EQ(backupThere, (std::vector<bool>{false})) << "a frame that wrote nothing is no change";

    StoreLog secondLog;
    auto second = SettingsStore::Open(dir.file(), secondLog);
    second->OnFilesWritten([&] { ADD_FAILURE() << "a store that does not save changes no file"; });
    second->SetInt("TotalCoins", 1);
    second.reset();

    store->SetInt("Instr", 1);
    // Closing reports twice: first for the commit of "Instr", with no backup there yet, then for
    // the backup once it exists.
    store.reset();
    EXPECT_EQ(backupThere, (std::vector<bool>{false, false, true})) << "the last commit, then the copy";
}

TEST(SaturatingAdd, ClampsInsteadOfWrapping) {
    struct Case {
        int a, b, sum;
    };
    // The first entry names Case and so gives the type of the rest. Cases just at the limits must
    // not clamp: INT_MAX + INT_MIN is -1, and INT_MIN + 3 - 3 is INT_MIN exactly.
    for (auto [a, b, sum] : {Case{500, 1000, 1500},
                             {-20, 5, -15},
                             {INT_MAX, 1, INT_MAX},
                             {INT_MAX - 5, 1000, INT_MAX},
                             {INT_MIN, -1, INT_MIN},
                             {INT_MIN, INT_MIN, INT_MIN},
                             {INT_MAX, INT_MAX, INT_MAX},
                             {INT_MAX, INT_MIN, -1},
                             {INT_MIN + 3, -3, INT_MIN}})
        EXPECT_EQ(SaturatingAdd(a, b), sum) << a << " + " << b;
}

// Sets environment variables for the life of the object, and puts them back after.
class ScopedEnv {
public:
    // A null value removes the variable.
    void Set(const char* name, const char* value) {
        // Only the first Set of a name saves the old value. Later ones would save a value this
        // object had put there itself.
        if (!saved_.contains(name)) {
            const char* old = getenv(name);
            // Copied, because setenv may invalidate what getenv returned. No value means the
            // variable was not set, which is not the same as set to an empty string.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() {
        for (const auto& [name, value] : saved_)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(DefaultDataDir, FollowsTheXdgDataHomeThenTheHomeFolder) {
    const passwd* user = getpwuid(getuid());
    // The last rows of the table rest on this user having an absolute home folder.
    ASSERT_TRUE(user && user->pw_dir && user->pw_dir[0] == '/');
    // Built into a string at once, since a later getpwuid call may overwrite the record that
    // `user` points to.
    const std::string fromUserDatabase = std::string(user->pw_dir) + "/.local/share/a-game";
    struct Case {
        const char* xdg;
        const char* home;
        std::string dir;
    };
    ScopedEnv env;
    // An unset, empty or relative value is passed over at each step. In the last row both
    // variables are relative, so the folder comes from the user database.
    for (const auto& [xdg, home, expected] : {Case{"/data", "/home/p", "/data/a-game"},
                                              {nullptr, "/home/p", "/home/p/.local/share/a-game"},
                                              {"", "/home/p", "/home/p/.local/share/a-game"},
                                              {"relative/dir", "/home/p", "/home/p/.local/share/a-game"},
                                              {nullptr, nullptr, fromUserDatabase},
                                              {nullptr, "", fromUserDatabase},
                                              {"relative/dir", "relative/home", fromUserDatabase}}) {
        // Each row sets or removes both variables, so nothing is left over from the row before.
        env.Set("XDG_DATA_HOME", xdg);
        env.Set("HOME", home);
        EXPECT_EQ(DefaultDataDir("a-game"), fs::path(expected))
            << "XDG_DATA_HOME " << (xdg ? xdg : "(unset)") << ", HOME " << (home ? home : "(unset)");
    }
}

TEST(DefaultDataDir, IsNoneForAUserWithoutAHomeFolder) {
    ScopedEnv env;
    // With both variables gone only the user database is left to ask, and it has no entry for this
    // user.
    env.Set("XDG_DATA_HOME", nullptr);
    env.Set("HOME", nullptr);
    constexpr uid_t kUnknownUser = 54321;
    // Makes sure the number really is unused on this machine, or the test would prove nothing.
    ASSERT_EQ(getpwuid(kUnknownUser), nullptr);
    const auto outcome =
        RunAsUser(kUnknownUser, {}, [] { EXPECT_EQ(DefaultDataDir("a-game"), std::nullopt); });
    // Changing the user takes rights that a normal test run may lack, so this is a skip and not a
    // failure.
    if (outcome == ChildOutcome::CannotChangeUser) GTEST_SKIP() << "cannot run as another user here";
    EXPECT_EQ(outcome, ChildOutcome::Passed) << "see the child's failures above";
}

}  // namespace
