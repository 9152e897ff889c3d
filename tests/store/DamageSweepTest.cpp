// Damage of every kind at every place in a played store: flipped bytes, smashed runs, cuts and
// zeroed pages. Whatever is hit, the store loads exactly what was saved, or it finds the damage
// and restores the last good copy: damage never changes what the game reads.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>

#include "engine/store/SettingsStore.h"
#include "tests/store/StoreTestDir.h"

using namespace engine;
using engine::testing::Named;
using engine::testing::PlayedEntries;
using engine::testing::Snapshot;
using engine::testing::StateName;
using engine::testing::StoreLog;
using engine::testing::StoreTestDir;
using engine::testing::WriteBytes;
using engine::testing::WriteStore;
using State = StoreStatus::State;

namespace {

// Step in bytes at which the sweep zeroes and cuts the file. The last stretch may be shorter.
constexpr std::size_t kPage = 1024;

// One played store is written once and kept in memory. Each damaged variant then goes into a
// directory of its own, so no case sees what an earlier one left behind.
TEST(DamageSweep, NoDamageChangesWhatIsLoaded) {
    StoreTestDir original;
    WriteStore(original.file(), PlayedEntries());
    const std::string bytes = Snapshot(original.file()).at("");
    const std::string backup = Snapshot(Named(original.file(), ".backup-1")).at("");
    // The fixed seed repeats the same damage in each run, so a failing case can be found again by
    // its name.
    std::mt19937 random(77);
    // The upper bound is inclusive, hence the minus one. An empty file would make it wrap around.
    auto anywhere = [&random, &bytes] {
        return std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(random);
    };

    std::vector<std::pair<std::string, std::string>> damaged;
    for (int i = 0; i < 150; ++i) {
        const std::size_t at = anywhere();
        std::string changed = bytes;
        // The mask is never 0, so the byte really changes: 0x41 with mask 0x01 becomes 0x40.
        changed[at] = static_cast<char>(changed[at] ^ std::uniform_int_distribution<int>(1, 255)(random));
        damaged.emplace_back("byte " + std::to_string(at) + " changed", changed);
    }
    for (int i = 0; i < 40; ++i) {
        const std::size_t at = anywhere(), length = std::uniform_int_distribution<std::size_t>(8, 96)(random);
        std::string changed = bytes;
        // A run that starts near the end stops there: 50 bytes at 10 before the end smash only 10,
        // and the file keeps its length.
        for (std::size_t k = at; k < std::min(at + length, changed.size()); ++k)
            changed[k] = static_cast<char>(random());
        damaged.emplace_back(std::to_string(length) + " bytes smashed at " + std::to_string(at), changed);
    }
    // A file of 2500 bytes gives pages 0 to 2. The last zeroing covers bytes 2048 to 2499, and the
    // cuts leave 0, 1024 and 2048 bytes.
    for (std::size_t page = 0; page * kPage < bytes.size(); ++page) {
        std::string changed = bytes;
        std::fill(changed.begin() + static_cast<std::ptrdiff_t>(page * kPage),
                  changed.begin() + static_cast<std::ptrdiff_t>(std::min((page + 1) * kPage, bytes.size())),
                  '\0');
        damaged.emplace_back("page " + std::to_string(page + 1) + " zeroed", changed);
        damaged.emplace_back("cut to " + std::to_string(page) + " pages", bytes.substr(0, page * kPage));
    }
    for (int i = 0; i < 20; ++i) {
        const std::size_t at = anywhere();
        damaged.emplace_back("cut to " + std::to_string(at) + " bytes", bytes.substr(0, at));
    }

    std::map<std::string, int> outcomes;
    for (const auto& [name, changed] : damaged) {
        StoreTestDir dir;
        WriteBytes(dir.file(), changed);
        // The backup goes in undamaged, since a restore needs a good copy to take.
        WriteBytes(Named(dir.file(), ".backup-1"), backup);
        StoreLog log;
        auto store = SettingsStore::Open(dir.file(), log);
        const State state = store->status().state;
        ++outcomes[StateName(state)];
        // EXPECT lets the sweep go on after a failure, and the name tells which damage it was.
        EXPECT_TRUE(state == State::Saving || state == State::Restored || state == State::ReadOnly)
            << name << ": " << StateName(state);
        // Checked whatever the state, so a read-only store must show the saved entries too.
        EXPECT_EQ(store->Entries(), PlayedEntries()) << name << " changed what was loaded";
    }
    std::printf("%zu damaged stores:", damaged.size());
    for (const auto& [state, count] : outcomes) std::printf(" %s %d", state.c_str(), count);
    std::printf("\n");
}

}  // namespace
