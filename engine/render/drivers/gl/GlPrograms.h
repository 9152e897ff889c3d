#pragma once
#include "engine/render/drivers/gl/GlHeader.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Logbook.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/drivers/gl/GlDriver.h"

namespace engine {

// A program's two stages, each compiled after the dialect's version line and `defines` (lines of
// "#define NAME" that pick the features of one variant).
struct GlProgramSource {
    std::string_view vertex;
    std::string_view fragment;
    std::string defines;
};

// The driver's linked programs, each built the first time it is asked for, so that a frame needs only
// the programs it draws with (the menu's first frame: the UI's alone). A program comes from the cache
// file when the file holds it for this driver, dialect and these sources; else it is compiled, and
// the file is written again with every program known so far. Once all are built the GLSL compiler is
// released.
class GlProgramSet {
public:
    GlProgramSet(std::vector<GlProgramSource> sources, const GlDialect& dialect, std::filesystem::path cache,
                 Logbook& log);
    ~GlProgramSet();
    GlProgramSet(const GlProgramSet&) = delete;
    GlProgramSet& operator=(const GlProgramSet&) = delete;

    // The program of source `index`; 0 when it does not build (logged once).
    GLuint Get(size_t index);
    size_t size() const { return sources_.size(); }

private:
    std::vector<GlProgramSource> sources_;
    std::string versionLine_;
    std::filesystem::path cache_;
    Logbook& log_;
    bool binaries_ = false;
    std::string key_;
    std::vector<ProgramBinary> stored_;  // by source; empty bytes: not in the file
    std::vector<GLuint> programs_;
    std::vector<bool> tried_;
};

}  // namespace engine
