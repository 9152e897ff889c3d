#pragma once
#include <epoxy/gl.h>

#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/core/Logbook.h"
#include "engine/render/drivers/gl/GlDriver.h"

namespace engine {

struct GlProgramSource {
    std::string_view vertex;
    std::string_view fragment;
};

// The linked programs, one for each source in order: from the cache file when it holds them for this
// driver, dialect and these sources, else compiled (and the file written for the next start).
// Empty, after a log line, when one does not build.
std::vector<GLuint> BuildPrograms(const std::vector<GlProgramSource>& sources, const GlDialect& dialect,
                                  const std::filesystem::path& cache, Logbook& log);

}  // namespace engine
