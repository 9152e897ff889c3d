#pragma once
#include "engine/render/drivers/gl/GlHeader.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Logbook.h"
#include "engine/render/drivers/gl/GlDriver.h"

namespace engine {

struct GlProgramSource {
    std::string_view vertex;
    std::string_view fragment;
};

// The driver's linked programs, one for each source in order. A returning player's come from the cache
// file at once when it holds them all for this driver, dialect and these sources. Otherwise each is
// compiled the first time it is asked for, so a new player's first frame waits only for the programs it
// draws with; once every program is linked the file is written for the next start.
class GlPrograms {
public:
    GlPrograms(std::vector<GlProgramSource> sources, const GlDialect& dialect, std::filesystem::path cache,
               Logbook& log);
    ~GlPrograms();
    GlPrograms(const GlPrograms&) = delete;
    GlPrograms& operator=(const GlPrograms&) = delete;

    // The linked program; 0 when it does not build (one log line says why).
    GLuint Get(std::size_t index);
    // Links every program not asked for yet.
    void LinkAll();

private:
    void Link(std::size_t index);
    void Finished();

    std::vector<GlProgramSource> sources_;
    std::string_view versionLine_;
    std::filesystem::path cache_;
    Logbook& log_;
    bool binaries_ = false;  // the driver hands out program binaries and there is a file to keep them in
    std::string key_;
    std::vector<GLuint> programs_;
    std::vector<bool> tried_;
    bool finished_ = false;
};

}  // namespace engine
