#pragma once
#include <glm/glm.hpp>

#include "engine/render/FontSet.h"
#include "engine/render/Frame.h"
#include "engine/render/UiBatch.h"

namespace engine {

// The batch's commands in order as triangles in window pixels for a drawable of `size`, the canvas
// fitted to it (ReferenceCanvas): a quad is two triangles (filled horizontally or vertically it is cut
// short, its texture with it; a radial fill is a fan from the centre, starting at the bottom and
// sweeping clockwise, or counter-clockwise from the end), a text one quad a glyph, its lines placed by
// its alignment on whole pixels. Invisible commands add nothing. A new run starts wherever the texture
// changes. Every text is laid out before any is placed, so glyphs a later text adds to an atlas are
// there for all of them.
CanvasPass BuildCanvasPass(const UiBatch& batch, glm::ivec2 size, FontSet& fonts);

}  // namespace engine
