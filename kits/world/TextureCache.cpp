/*
 * Stores an albedo and normal map pair as one file per name and reads it back. ReadTextures gives
 * nothing when the file is absent, malformed or written under another key, and the caller must
 * then make the textures itself. WriteTextures fills a side file first and renames it into place,
 * so a half-written file does not take the real name.
 */
#include "kits/world/TextureCache.h"

#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "engine/core/Engine.h"
#include "kits/world/TextureKey.h"

namespace world {

namespace {

// Checked before the pixel buffer is allocated, so a garbled header cannot ask for more than about
// 8 MiB.
constexpr int kMaxSide = 1024;

std::filesystem::path FileOf(const std::filesystem::path& folder, std::string_view name) {
    return folder / (std::string(name) + ".tex");
}

// File layout: a text line "HDTX <key> <width> <height>", then the albedo's RGBA bytes and the
// normal map's, rows top to bottom.
std::shared_ptr<engine::Texture> Take(std::string_view bytes, std::string name, int side) {
    // The bytes are copied, so the caller's read buffer may go; they must number side * side * 4.
    auto texture = std::make_shared<engine::Texture>();
    texture->name = std::move(name);
    texture->width = texture->height = side;
    texture->rgba.assign(bytes.begin(), bytes.end());
    return texture;
}

}  // namespace

std::optional<TexturePair> ReadTextures(const std::filesystem::path& folder, std::string_view name) {
    const auto file = FileOf(folder, name);
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string header;
    std::getline(in, header);
    std::istringstream fields(header);
    std::string magic, key;
    int width = 0, height = 0;
    fields >> magic >> key >> width >> height;
    if (magic != "HDTX" || !fields || width <= 0 || width > kMaxSide || height != width) {
        engine::Log("Texture cache " + file.string() + " is damaged; making the textures again");
        return std::nullopt;
    }
    if (key != kTextureKey) return std::nullopt;  // another build's textures: made again, silently
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    // One byte more than expected is requested, so the count read exposes a file that is too long
    // as well as one too short: for a side of 256 it must be exactly 524288.
    std::string bytes(size * 2 + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (static_cast<size_t>(in.gcount()) != size * 2) {
        engine::Log("Texture cache " + file.string() + " is damaged; making the textures again");
        return std::nullopt;
    }
    const std::string_view all(bytes.data(), size * 2);
    return TexturePair{Take(all.substr(0, size), std::string(name), width),
                       Take(all.substr(size), std::string(name) + "_normal", width)};
}

// Both pointers must be set. The header records only the albedo's size, which reading applies to
// both maps, so they must match and be square.
bool WriteTextures(const std::filesystem::path& folder, std::string_view name, const TexturePair& textures) {
    const auto& a = *textures.albedo;
    const auto& n = *textures.normal;
    const auto file = FileOf(folder, name);
    std::error_code ec;
    // An error here needs no check of its own: without the folder the stream below fails to open.
    std::filesystem::create_directories(folder, ec);
    auto next = file;
    next += ".new";
    bool written = false;
    {
        std::ofstream out(next, std::ios::binary | std::ios::trunc);
        out << "HDTX " << kTextureKey << ' ' << a.width << ' ' << a.height << '\n';
        out.write(reinterpret_cast<const char*>(a.rgba.data()), static_cast<std::streamsize>(a.rgba.size()));
        out.write(reinterpret_cast<const char*>(n.rgba.data()), static_cast<std::streamsize>(n.rgba.size()));
        // Flushing brings out write errors still hidden by buffering, and the block closes the
        // file before it is renamed.
        written = static_cast<bool>(out.flush());
    }
    if (written) std::filesystem::rename(next, file, ec);
    if (!written || ec) {
        engine::Log("Cannot keep the textures in " + file.string());
        // Clears away the partial file; whether that works does not change the result.
        std::filesystem::remove(next, ec);
        return false;
    }
    return true;
}

}  // namespace world
