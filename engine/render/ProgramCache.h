#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

class Logbook;

// A linked shader program as the driver hands it out (glGetProgramBinary).
struct ProgramBinary {
    std::uint32_t format = 0;
    std::vector<std::uint8_t> bytes;
};

// Linked programs kept in a file between runs, so that a later start skips the GLSL compiler (on
// Mesa's software renderer the compiler's first use alone costs about 10 ms). The file carries a key
// (the driver and the shader sources): a file made for another key is not used, and the caller
// compiles and writes it again.

// The programs stored under `key`; nothing when the file is missing (silently), for another key, or
// damaged (one log line each).
std::optional<std::vector<ProgramBinary>> ReadProgramCache(const std::filesystem::path& file,
                                                           std::string_view key, Logbook& log);
// Replaces the file in one step (a new file renamed over it); false after one log line.
bool WriteProgramCache(const std::filesystem::path& file, std::string_view key,
                       const std::vector<ProgramBinary>& programs, Logbook& log);

}  // namespace engine
