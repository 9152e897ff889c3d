/*
 * Brings pixels into CPU-side RGBA textures and writes them out as PNG. LoadTexture decodes an
 * image file through stb_image, while the checker, gradient, disc and noise makers each hand Make
 * a function that gives the colour of one pixel, and Make runs it for every pixel before
 * returning. Nothing is shared between calls, and WritePng works on a bare pixel pointer rather
 * than on a Texture.
 */
#include "engine/render/TextureLoader.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <functional>
#include <vector>

namespace engine {

namespace {

std::shared_ptr<Texture> Make(std::string name, int width, int height,
                              const std::function<glm::vec4(int, int)>& pixel) {
    auto tex = std::make_shared<Texture>();
    tex->name = std::move(name);
    tex->width = width;
    tex->height = height;
    tex->rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Clamped first so the byte conversion below cannot leave 0..255; adding 0.5 rounds to
            // nearest, so 0.5 becomes 128 and 1.0 stays 255.
            const glm::vec4 c = glm::clamp(pixel(x, y), 0.0f, 1.0f);
            const size_t i =
                (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
            for (int k = 0; k < 4; ++k)
                tex->rgba[i + static_cast<size_t>(k)] = static_cast<std::uint8_t>(c[k] * 255.0f + 0.5f);
        }
    return tex;
}

// Mixes a lattice point and a seed into 0..1, both ends included. The arithmetic is unsigned, so
// overflow wraps and the same inputs give the same value.
float Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

}  // namespace

std::shared_ptr<Texture> LoadTexture(const std::string& path, Logbook& log) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb expand every image to RGBA; `channels` only receives the file's own
    // count.
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        // The reason is tested because adding a null pointer to a string is undefined.
        log.Write("Cannot load texture " + path + ": " +
                  (stbi_failure_reason() ? stbi_failure_reason() : "unknown"));
        return nullptr;
    }
    auto tex = std::make_shared<Texture>();
    tex->name = path;
    tex->width = w;
    tex->height = h;
    tex->rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    return tex;
}

bool WritePng(const std::string& path, int width, int height, const std::uint8_t* rgba) {
    // stb's own file writer ignores write errors (a full disk still "succeeds"), so the picture is
    // encoded in memory and written here, every step checked.
    std::vector<unsigned char> png;
    // Captures nothing, so that it converts to the plain function pointer stb takes; the vector
    // travels through `context`.
    const auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<unsigned char>*>(context);
        const auto* bytes = static_cast<const unsigned char*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    // Encoding comes before the open, which truncates: a picture that fails to encode leaves an
    // existing file as it was.
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba, width * 4) || png.empty()) return false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = true;
    for (std::size_t done = 0; ok && done < png.size();) {
        const ssize_t n = ::write(fd, png.data() + done, png.size() - done);
        // A short write carries on from `done` and an interrupted one is tried again; a result of
        // 0 ends the loop as a failure instead of spinning.
        ok = n > 0 || (n < 0 && errno == EINTR);
        if (n > 0) done += static_cast<std::size_t>(n);
    }
    // A device that cannot sync (EINVAL) has nothing more to finish.
    ok = ok && (::fsync(fd) == 0 || errno == EINVAL);
    // close stands first so the descriptor is released even when an earlier step failed.
    return ::close(fd) == 0 && ok;
}

std::shared_ptr<Texture> CheckerTexture(std::string name, int size, int cells, glm::vec4 a, glm::vec4 b) {
    // Whole pixels per square, at least 1 so the divisions below hold. Size 10 with 4 cells gives
    // squares of 2 pixels, so five to a row.
    const int cell = std::max(size / std::max(cells, 1), 1);
    return Make(std::move(name), size, size,
                [&](int x, int y) { return ((x / cell + y / cell) % 2) ? b : a; });
}

std::shared_ptr<Texture> GradientTexture(std::string name, int width, int height, glm::vec4 top,
                                         glm::vec4 bottom) {
    return Make(std::move(name), width, height, [&](int, int y) {
        return glm::mix(top, bottom,
                        height > 1 ? static_cast<float>(y) / static_cast<float>(height - 1) : 0.0f);
    });
}

std::shared_ptr<Texture> DiscTexture(std::string name, int size, glm::vec4 color) {
    const float r = static_cast<float>(size) * 0.5f;
    return Make(std::move(name), size, size, [&](int x, int y) {
        const float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
        // Opacity falls over the last pixel before the radius: with size 8, pixel (0, 4) lies 3.54
        // from the centre and gets 0.46 of the alpha.
        return glm::vec4(glm::vec3(color), color.a * std::clamp(r - d, 0.0f, 1.0f));
    });
}

std::shared_ptr<Texture> NoiseTexture(std::string name, int size, glm::vec4 a, glm::vec4 b,
                                      std::uint32_t seed) {
    const int cell = std::max(size / 16, 1);
    return Make(std::move(name), size, size, [&](int x, int y) {
        // Two octaves of smoothed lattice noise, wrapping so the texture tiles.
        float v = 0.0f, weight = 0.65f;
        // Weights 0.65 and 0.35 add up to 1, keeping v in 0..1. Size 256 uses lattice steps of 16
        // and then 4 pixels.
        for (int octave = 0, c = cell; octave < 2; ++octave, c = std::max(c / 4, 1), weight = 0.35f) {
            const int n = std::max(size / c, 1);
            const float fx = static_cast<float>(x) / static_cast<float>(c),
                        fy = static_cast<float>(y) / static_cast<float>(c);
            const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
            const float tx = glm::smoothstep(0.0f, 1.0f, fx - static_cast<float>(x0));
            const float ty = glm::smoothstep(0.0f, 1.0f, fy - static_cast<float>(y0));
            auto at = [&](int i, int j) {
                // The modulo makes the point past the last one point 0 again, which joins opposite
                // edges; adding the octave gives each its own lattice.
                return Hash(static_cast<std::uint32_t>(i % n), static_cast<std::uint32_t>(j % n),
                            seed + static_cast<std::uint32_t>(octave));
            };
            v += weight * glm::mix(glm::mix(at(x0, y0), at(x0 + 1, y0), tx),
                                   glm::mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx), ty);
        }
        return glm::mix(a, b, v);
    });
}

}  // namespace engine
