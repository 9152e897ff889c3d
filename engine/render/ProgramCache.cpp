/*
 * Saves linked programs to one flat file and loads them back. The layout is four magic bytes, the
 * key's length, the key and the program count, then each program's format, length and bytes.
 * WriteProgramCache builds it in memory with Put, and ReadProgramCache walks it in the same order
 * with Reader, so a change to the layout must be made in both. Loading yields the whole list or
 * nothing.
 */
#include "engine/render/ProgramCache.h"

#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/core/Logbook.h"

namespace engine {

namespace {

constexpr char kMagic[4] = {'H', 'D', 'P', 'C'};
constexpr std::uint32_t kMaxPrograms = 64;
// The game's linked programs take a few hundred KB; a file far larger is not ours and is not read.
constexpr std::uintmax_t kMaxFileBytes = 8u << 20;

// Lowest byte first, whatever the machine's own order: 258 is stored as 2, 1, 0, 0.
void Put(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xffu));
}

// Reads through a byte range; every read past its end fails from then on.
class Reader {
public:
    explicit Reader(std::string_view data) : data_(data) {}
    bool U32(std::uint32_t& value) {
        std::string_view bytes;
        if (!Bytes(4, bytes)) return false;
        value = 0;
        // Starts from the highest byte, stored last: 2, 1, 0, 0 builds up 0, 0, 1, then 1 * 256 +
        // 2 = 258. The unsigned cast stops bytes above 127 from turning negative.
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(bytes[static_cast<size_t>(i)]);
        return true;
    }
    bool Bytes(size_t count, std::string_view& out) {
        // Compares with what is left rather than adding to `at_`, since a huge length from a
        // damaged file could overflow the sum.
        if (count > data_.size() - at_) return false;
        out = data_.substr(at_, count);
        at_ += count;
        return true;
    }
    bool done() const { return at_ == data_.size(); }

private:
    std::string_view data_;
    size_t at_ = 0;
};

}  // namespace

std::optional<std::vector<ProgramBinary>> ReadProgramCache(const std::filesystem::path& file,
                                                           std::string_view key, Logbook& log) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        if (std::filesystem::exists(file, ec))
            log.Write("Shader cache " + file.string() + " is not a file; compiling the shaders");
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(file, ec);
    if (!ec && size > kMaxFileBytes) {
        log.Write("Shader cache " + file.string() + " is too large to be one (" + std::to_string(size) +
                  " bytes); compiling the shaders");
        return std::nullopt;
    }
    // If the size could not be read, the data stays empty and is reported as damaged by the magic
    // check below.
    std::string data(ec ? 0 : static_cast<size_t>(size), '\0');
    std::ifstream in(file, std::ios::binary);
    in.read(data.data(), static_cast<std::streamsize>(data.size()));
    // Keeps only what was really read; a file that would not open leaves nothing.
    data.resize(static_cast<size_t>(in.gcount()));
    Reader reader(data);
    std::string_view magic, storedKey;
    std::uint32_t keySize = 0, count = 0;
    // Order matters: each length is read before the bytes it covers, and the count is checked
    // before a list of that size is allocated.
    if (!reader.Bytes(sizeof kMagic, magic) || std::memcmp(magic.data(), kMagic, sizeof kMagic) != 0 ||
        !reader.U32(keySize) || !reader.Bytes(keySize, storedKey) || !reader.U32(count) ||
        count > kMaxPrograms) {
        log.Write("Shader cache " + file.string() + " is damaged; compiling the shaders");
        return std::nullopt;
    }
    if (storedKey != key) {
        log.Write("Shader cache " + file.string() +
                  " was made for another driver or build; compiling the shaders");
        return std::nullopt;
    }
    std::vector<ProgramBinary> programs(count);
    for (ProgramBinary& program : programs) {
        std::uint32_t length = 0;
        std::string_view bytes;
        if (!reader.U32(program.format) || !reader.U32(length) || !reader.Bytes(length, bytes)) {
            log.Write("Shader cache " + file.string() + " is damaged; compiling the shaders");
            return std::nullopt;
        }
        program.bytes.assign(bytes.begin(), bytes.end());
    }
    // Bytes left over after the last program count as damage too.
    if (!reader.done()) {
        log.Write("Shader cache " + file.string() + " is damaged; compiling the shaders");
        return std::nullopt;
    }
    return programs;
}

bool WriteProgramCache(const std::filesystem::path& file, std::string_view key,
                       const std::vector<ProgramBinary>& programs, Logbook& log) {
    // The size is passed because kMagic has no terminating zero.
    std::string out(kMagic, sizeof kMagic);
    Put(out, static_cast<std::uint32_t>(key.size()));
    out.append(key);
    Put(out, static_cast<std::uint32_t>(programs.size()));
    for (const ProgramBinary& program : programs) {
        Put(out, program.format);
        Put(out, static_cast<std::uint32_t>(program.bytes.size()));
        out.append(program.bytes.begin(), program.bytes.end());
    }
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // Written beside the target, so the rename stays within one directory and a failed write
    // leaves the old file as it was.
    std::filesystem::path next = file;
    next += ".new";
    {
        std::ofstream stream(next, std::ios::binary | std::ios::trunc);
        stream.write(out.data(), static_cast<std::streamsize>(out.size()));
        // Flushing brings out errors, such as a full disk, that buffering would hide until the
        // stream closes. The block then closes the stream before the rename.
        if (!stream.flush()) {
            log.Write("Cannot write the shader cache " + next.string());
            std::filesystem::remove(next, ec);
            return false;
        }
    }
    std::filesystem::rename(next, file, ec);
    if (ec) {
        // The message is taken before the remove, which overwrites `ec`.
        log.Write("Cannot write the shader cache " + file.string() + ": " + ec.message());
        std::filesystem::remove(next, ec);
        return false;
    }
    return true;
}

}  // namespace engine
