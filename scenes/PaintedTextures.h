#pragma once
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Texture.h"

// Pictures painted in code: the mini-map's markers, frame and heading arrow, the
// tutorial's sign, the scroll arrows and the loading ring.
namespace scenes::paint {

// A `width` x `height` texture whose every pixel is `at(x, y)`, with x and y from -1 to 1 about the
// centre, y up.
std::shared_ptr<engine::Texture> Paint(std::string name, int width, int height,
                                       const std::function<glm::vec4(float x, float y)>& at);

// A small round marker with a darker rim.
engine::TextureRef Dot(std::string name, glm::vec3 colour);
// A dim disc with a bright rim and cross hairs; the markers show through it.
engine::TextureRef MapFrame();
// An arrow pointing up.
engine::TextureRef Compass();
// A ring with a dot, the sign of "touch here".
engine::TextureRef TouchSign();
// A white triangle pointing up or down.
engine::TextureRef ScrollArrow(bool up);
// A white ring with a gap, for tinting: the loading spinner's look.
engine::TextureRef SpinnerRing();

}  // namespace scenes::paint
