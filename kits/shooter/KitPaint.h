#pragma once
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Texture.h"

// Pixels made in code for the kit's models and effects.
namespace kit::paint {

// A texture of w x h pixels whose colour at (u, v), both 0..1 from the top left, the painter gives.
std::shared_ptr<engine::Texture> Texture(std::string name, int w, int h,
                                         const std::function<glm::vec4(float u, float v)>& painter);
// Smooth value noise in 0..1 over the plane, one feature per unit; `seed` picks another field.
float Noise(float x, float y, float seed = 0.0f);
// Noise of several octaves, 0..1.
float Fractal(float x, float y, int octaves, float seed = 0.0f);
// 0 below edge0, 1 above edge1, smooth between.
float Smooth(float edge0, float edge1, float x);

}  // namespace kit::paint
