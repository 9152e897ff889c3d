#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Logbook.h"
#include "engine/core/Texture.h"

namespace engine {

// Reads a PNG (or any format stb_image knows) into RGBA pixels; logs one line and returns
// nullptr when the file is missing or not an image.
std::shared_ptr<Texture> LoadTexture(const std::string& path, Logbook& log);
// Writes RGBA pixels (rows top to bottom) as a PNG; false when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::uint8_t* rgba);

// Textures made in code.
std::shared_ptr<Texture> CheckerTexture(std::string name, int size, int cells, glm::vec4 a, glm::vec4 b);
std::shared_ptr<Texture> GradientTexture(std::string name, int width, int height, glm::vec4 top,
                                         glm::vec4 bottom);
// A filled, anti-aliased disc on a transparent square (radar dots, round buttons).
std::shared_ptr<Texture> DiscTexture(std::string name, int size, glm::vec4 color);
// A texture a camera draws into (Camera::targetTexture): a size and no pixels on the CPU side.
std::shared_ptr<Texture> RenderTexture(std::string name, int width, int height);
// Value noise between two colours, the same for the same seed (ground, walls).
std::shared_ptr<Texture> NoiseTexture(std::string name, int size, glm::vec4 a, glm::vec4 b,
                                      std::uint32_t seed);

}  // namespace engine
