/*
 * Writes shader program binaries to a cache file in a temporary directory and reads them back
 * under the same key, another key and several kinds of damage. The fixture gives each test an
 * absent directory, a log and two programs. A read that yields nothing is checked together with
 * what the log says, since the message tells the cases apart.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Logbook.h"
#include "engine/render/ProgramCache.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

class ProgramCacheFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time out of each other's directory.
        dir = fs::temp_directory_path() / ("huntdown-programs-" + std::to_string(getpid()));
        fs::remove_all(dir);
        // Neither directory exists yet, so a write succeeds only if it creates the parents as
        // well.
        file = dir / "nested" / "shaders.cache";
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir, file;
    Logbook log;
    // The two differ in format and length, so swapped entries or a wrong length would show.
    const std::vector<ProgramBinary> programs{{7, {1, 2, 3, 250}},
                                              {0x8741, std::vector<std::uint8_t>(3000, 9)}};
};

TEST_F(ProgramCacheFile, KeepsTheProgramsForTheirKeyOnly) {
    EXPECT_FALSE(ReadProgramCache(file, "driver", log));
    EXPECT_TRUE(log.Lines().empty()) << "no file yet is the first start, not a fault";

    ASSERT_TRUE(WriteProgramCache(file, "driver", programs, log));
    const auto read = ReadProgramCache(file, "driver", log);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 2u);
    for (size_t i = 0; i < programs.size(); ++i) {
        EXPECT_EQ((*read)[i].format, programs[i].format);
        EXPECT_EQ((*read)[i].bytes, programs[i].bytes);
    }
    // A finished write must leave no side file next to the cache.
    EXPECT_FALSE(fs::exists(file.string() + ".new"));

    // The file is whole and only the key differs, so the reason logged must be the key and not
    // damage.
    EXPECT_FALSE(ReadProgramCache(file, "another driver", log));
    EXPECT_TRUE(log.Contains("Shader cache " + file.string() +
                             " was made for another driver or build; compiling the shaders"));
}

TEST_F(ProgramCacheFile, AFileFarLargerThanACacheIsNotRead) {
    ASSERT_TRUE(WriteProgramCache(file, "driver", programs, log));
    fs::resize_file(file, std::uintmax_t{100} << 30);  // sparse: takes no room on the disk
    EXPECT_FALSE(ReadProgramCache(file, "driver", log));
    EXPECT_TRUE(log.Contains("Shader cache " + file.string() +
                             " is too large to be one (107374182400 bytes);"
                             " compiling the shaders"));
}

TEST_F(ProgramCacheFile, DamagedFilesAreReportedAndNotUsed) {
    ASSERT_TRUE(WriteProgramCache(file, "driver", programs, log));
    const auto size = fs::file_size(file);
    for (const auto& damage : {std::string("cut short"), std::string("trailing bytes"),
                               std::string("garbage"), std::string("empty")}) {
        // A whole file is written anew in each round, so that one kind of damage does not add to
        // the one before.
        ASSERT_TRUE(WriteProgramCache(file, "driver", programs, log));
        if (damage == "cut short") fs::resize_file(file, size - 10);
        if (damage == "trailing bytes") std::ofstream(file, std::ios::app) << "x";
        if (damage == "garbage")
            std::ofstream(file) << "not a cache at all, but long enough to read a header";
        if (damage == "empty") std::ofstream(file, std::ios::trunc).flush();
        // Without this the message of the round before would satisfy the check below.
        log.Clear();
        EXPECT_FALSE(ReadProgramCache(file, "driver", log)) << damage;
        EXPECT_TRUE(log.Contains("Shader cache " + file.string() + " is damaged; compiling the shaders"))
            << damage;
    }

    // A directory with the cache's own name can be neither read as a file nor replaced by one.
    fs::remove(file);
    fs::create_directories(file);
    log.Clear();
    EXPECT_FALSE(ReadProgramCache(file, "driver", log));
    EXPECT_TRUE(log.Contains("Shader cache " + file.string() + " is not a file; compiling the shaders"));
    EXPECT_FALSE(WriteProgramCache(file, "driver", programs, log)) << "a directory is in the way";
    // Stops here if nothing was logged, as back() on an empty list is undefined.
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_TRUE(log.Lines().back().starts_with("Cannot write the shader cache " + file.string() + ": "))
        << log.Lines().back();
    EXPECT_FALSE(fs::exists(file.string() + ".new"));
}

}  // namespace
