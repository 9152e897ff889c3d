/*
 * Paints the world's materials: for each point of a texture a painter gives a colour and a height,
 * and the height later becomes the normal map. A painter builds its noises from the seed, each
 * from its own offset, then hands Surface a lambda that layers base tone, pattern, dirt and damage
 * in order, later layers covering earlier ones. The lambdas capture the painter's locals by
 * reference, so they are good only while the painter runs. kRecipes ties each name to its painter
 * and numbers, and the two functions at the end read that table.
 */
#include "kits/world/MaterialRecipes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/texgen/Noise.h"
#include "engine/texgen/Patterns.h"

namespace world {

namespace {

using glm::ivec2;
using glm::vec2;
using glm::vec3;
using texgen::Fractal;
using texgen::LatticeNoise;
using texgen::Mix;
using texgen::Ramp;
using texgen::Surface;
using texgen::Texel;

// Gives a number from 0 to 1, both included, that is fixed for an id: 5003 gives 0.5 and 10007
// gives 0 again. A salt of 0 leaves the id as it is; another salt draws a second number from the
// same id, for a choice that should not follow the first.
float Unit(std::uint32_t id, std::uint32_t salt = 0) {
    return static_cast<float>((id ^ (salt * 0x9e3779b9u)) % 10007u) / 10006.0f;
}

// A colour moved towards black or white by `amount` (-1..1).
vec3 Shade(const vec3& c, float amount) {
    // An amount of -0.25 takes 0.8 to 0.6, and -1 gives black; below -1 the colour would turn
    // negative, so callers keep their sums small.
    return amount < 0.0f ? c * (1.0f + amount) : Mix(c, vec3(1.0f), amount);
}

Surface Concrete(int size, int variant, std::uint32_t seed) {
    const Fractal body({4, 4}, 5, seed);
    const Fractal blotch({3, 3}, 3, seed + 1);
    const LatticeNoise streaks({40, 2}, seed + 2);
    const Fractal pores({32, 32}, 2, seed + 3);
    const vec3 base = variant == 0 ? vec3(0.56f, 0.56f, 0.54f) : vec3(0.62f, 0.59f, 0.54f);
    return Surface(size, [&](vec2 uv) {
        float h = 0.55f + (body.Value(uv) - 0.5f) * 0.3f;
        // The noise that raises the surface also lightens it, so colour and relief agree; the 0.5
        // taken off makes it swing both ways about the base.
        vec3 c = Shade(base, (body.Value(uv) - 0.5f) * 0.35f);
        if (variant == 1) {
            // Cast panels with tie holes.
            const auto panel = texgen::Bricks(uv, 2, 2, 0.012f, 0.0f, seed + 4);
            // The whole panel shares one id and so one tone, at most 0.06 lighter or darker; the
            // joint is then darkened on top.
            c = Shade(c, (Unit(panel.id) - 0.5f) * 0.12f - panel.joint * 0.35f);
            h -= panel.joint * 0.45f;
            const float holes = texgen::Rivets(uv, 4, 4, 0.012f);
            c = Shade(c, -holes * 0.5f);
            h -= holes * 0.3f;
        } else {
            // Board-formed lines from the shuttering.
            const float line = Ramp(0.9f, 1.0f, std::abs(std::sin(uv.y * 6.0f * 3.14159265f)));
            // The sine's absolute value peaks at y = 1/12, 3/12 and so on to 11/12: six lines a
            // tile. It is 0 at both ends, so the lines carry on evenly from tile to tile.
            h -= line * 0.08f;
            c = Shade(c, -line * 0.06f);
        }
        const float pore = Ramp(0.72f, 0.9f, pores.Value(uv));
        h -= pore * 0.25f;
        const float dirt = texgen::Grime(uv, blotch, streaks, 0.35f);
        // Dirt multiplies the colour instead of replacing it, so the tones and joints beneath
        // still show through.
        c = Mix(c, c * vec3(0.62f, 0.6f, 0.55f), dirt * 0.7f);
        const float crack =
            texgen::Cracks(uv, 5, 0.02f, seed + 5) * Ramp(0.55f, 0.7f, blotch.Value(uv + 0.3f));
        // The mask that thins the cracks reads the blotch noise 0.3 of a tile away, so that they
        // don't simply follow the grime, which reads it unshifted.
        c = Shade(c, -crack * 0.45f);
        h -= crack * 0.4f;
        return Texel{Shade(c, -pore * 0.2f), h};
    });
}

Surface Plaster(int size, int variant, std::uint32_t seed) {
    const Fractal body({5, 5}, 5, seed);
    const Fractal patches({2, 2}, 4, seed + 1);
    const LatticeNoise streaks({36, 2}, seed + 2);
    const vec3 base = variant == 0 ? vec3(0.86f, 0.82f, 0.72f) : vec3(0.80f, 0.64f, 0.44f);
    return Surface(size, [&](vec2 uv) {
        const float n = body.Value(uv);
        float h = 0.6f + (n - 0.5f) * 0.35f;
        vec3 c = Shade(base, (n - 0.5f) * 0.18f);
        // Where the plaster has fallen off, the bricks behind show.
        const float fallen = Ramp(0.72f, 0.75f, patches.Value(uv));
        // The bricks are worked out only where some plaster is missing; the narrow ramp from 0.72
        // to 0.75 keeps the broken edge sharp.
        if (fallen > 0.0f) {
            const auto brick = texgen::Bricks(uv, 8, 16, 0.03f, 0.5f, seed + 3);
            const vec3 b = Mix(vec3(0.55f, 0.3f, 0.22f), vec3(0.7f, 0.65f, 0.58f), brick.joint);
            c = Mix(c, Shade(b, (Unit(brick.id) - 0.5f) * 0.2f), fallen);
            // Moves the height towards the brick wall's by `fallen`: from 0.6 with no joint, half
            // fallen gives 0.6 - 0.35 * 0.5 = 0.425 and wholly fallen 0.25. A full joint lies
            // deeper, at 0.1.
            h += (0.25f - brick.joint * 0.15f - h) * fallen;
        }
        // The grime is fed the same noise that decides where plaster has fallen, so changing
        // `patches` moves both.
        const float dirt = texgen::Grime(uv, patches, streaks, 0.5f);
        c = Mix(c, c * vec3(0.7f, 0.66f, 0.6f), dirt * 0.6f);
        const float crack =
            texgen::Cracks(uv, 4, 0.018f, seed + 4) * Ramp(0.5f, 0.6f, body.Value(uv * 0.5f + 0.2f));
        c = Shade(c, -crack * 0.4f);
        h -= crack * 0.35f;
        return Texel{c, h};
    });
}

Surface Brick(int size, int variant, std::uint32_t seed) {
    const Fractal grain({16, 16}, 3, seed);
    const Fractal blotch({3, 3}, 3, seed + 1);
    const LatticeNoise streaks({32, 2}, seed + 2);
    const vec3 red = variant == 0 ? vec3(0.58f, 0.27f, 0.19f) : vec3(0.72f, 0.6f, 0.4f);
    const vec3 mortar = variant == 0 ? vec3(0.68f, 0.65f, 0.6f) : vec3(0.55f, 0.52f, 0.48f);
    const int columns = variant == 0 ? 6 : 5;
    return Surface(size, [&](vec2 uv) {
        // Sixteen courses on the recipe's 2 m tile make each 12.5 cm high, in either variant; only
        // the number of bricks along a course differs.
        const auto b = texgen::Bricks(uv, columns, 16, 0.016f, 0.5f, seed + 3);
        const float tone = Unit(b.id) - 0.5f;
        vec3 c = Shade(red, tone * 0.35f + (grain.Value(uv) - 0.5f) * 0.25f);
        // Salt 3 draws a number apart from the tone's. With the same number, the darkened bricks
        // would always be the ones with the lightest tone. About 8 in 100 pass 0.92.
        if (Unit(b.id, 3) > 0.92f) c = Shade(c, -0.3f);  // an over-fired brick here and there
        // The mortar goes on after the brick's tone and firing, so a full joint hides both and
        // runs evenly between light and dark bricks.
        c = Mix(c, Shade(mortar, (grain.Value(uv * 2.0f) - 0.5f) * 0.2f), b.joint);
        // Before the grain, a brick's face with bevel 1 and no joint stands at 0.85, and a full
        // joint with no bevel at 0.15.
        float h = 0.45f + b.bevel * 0.4f + (grain.Value(uv) - 0.5f) * 0.15f - b.joint * 0.3f;
        const float dirt = texgen::Grime(uv, blotch, streaks, 0.3f);
        c = Mix(c, c * vec3(0.6f, 0.58f, 0.55f), dirt * 0.6f);
        h = std::clamp(h, 0.0f, 1.0f);
        return Texel{c, h};
    });
}

Surface Stone(int size, int variant, std::uint32_t seed) {
    const Fractal grain({12, 12}, 4, seed);
    const Fractal blotch({3, 3}, 3, seed + 1);
    const vec3 base = variant == 0 ? vec3(0.66f, 0.6f, 0.5f) : vec3(0.52f, 0.52f, 0.5f);
    return Surface(size, [&](vec2 uv) {
        // Left without values because each branch sets all three; another pattern added here must
        // do the same, as the shading below reads them.
        float joint, relief;
        std::uint32_t id;
        if (variant == 0) {  // dressed blocks, courses of two heights
            const auto b = texgen::Bricks(uv, 3, 6, 0.018f, 0.5f, seed + 2);
            joint = b.joint;
            relief = b.bevel;
            id = b.id;
        } else {  // rubble and cobbles
            const auto s = texgen::Stones(uv, 7, 0.06f, seed + 2);
            joint = s.joint;
            relief = s.dome;
            id = s.id;
        }
        const float g = grain.Value(uv);
        vec3 c = Shade(base, (Unit(id) - 0.5f) * 0.3f + (g - 0.5f) * 0.3f);
        c = Mix(c, vec3(0.35f, 0.33f, 0.3f), joint);
        float h = 0.35f + relief * 0.5f + (g - 0.5f) * 0.25f - joint * 0.3f;
        const float dirt = Ramp(0.5f, 0.85f, blotch.Value(uv));
        c = Mix(c, c * vec3(0.7f, 0.72f, 0.65f), dirt * 0.5f);
        // Cracks show only where the grain is above 0.6, which is also where the stone is lighter
        // and higher, so they cut across raised parts.
        const float crack = texgen::Cracks(uv, 6, 0.015f, seed + 3) * Ramp(0.6f, 0.7f, g);
        c = Shade(c, -crack * 0.35f);
        h -= crack * 0.3f;
        // The clamp matters where a full crack crosses a joint: with relief 0 and g 0.7 the sum is
        // 0.35 + 0.05 - 0.3 - 0.3 = -0.2, which becomes 0.
        return Texel{c, std::clamp(h, 0.0f, 1.0f)};
    });
}

Surface Sand(int size, int variant, std::uint32_t seed) {
    const Fractal warp({3, 3}, 3, seed);
    const Fractal tone({4, 4}, 4, seed + 1);
    const Fractal speck({64, 64}, 1, seed + 2);
    const vec3 base = variant == 0 ? vec3(0.84f, 0.72f, 0.5f) : vec3(0.76f, 0.64f, 0.46f);
    return Surface(size, [&](vec2 uv) {
        const float t = tone.Value(uv);
        float h = 0.5f + (t - 0.5f) * 0.3f;
        vec3 c = Shade(base, (t - 0.5f) * 0.2f);
        if (variant == 0) {
            const float ripple = texgen::SandRipples(uv, 9, warp);
            // The ripples take over most of the height and the broad tone keeps 0.4 of it: a tone
            // height of 0.5 gives 0.8 on a crest of 1 and 0.2 in a trough of 0.
            h = h * 0.4f + ripple * 0.6f;
            c = Shade(c, (ripple - 0.5f) * 0.1f);
        } else {
            // Packed sand with pebbles.
            const auto pebble = texgen::Stones(uv, 14, 0.5f, seed + 3);
            // About one stone in five becomes a pebble; the others give 0 and leave plain sand,
            // which spaces the pebbles unevenly.
            const float on = Unit(pebble.id) > 0.8f ? pebble.dome : 0.0f;
            // Salt 2 is needed for the shade: a pebble's unsalted number is already above 0.8, so
            // using it again would make them all light. The ramp on the dome softens the pebble's
            // rim.
            c = Mix(c, Shade(vec3(0.55f, 0.5f, 0.44f), Unit(pebble.id, 2) - 0.5f), Ramp(0.1f, 0.3f, on));
            h += on * 0.4f;
        }
        c = Shade(c, (speck.Value(uv) - 0.5f) * 0.25f);
        return Texel{c, h};
    });
}

Surface Snow(int size, int variant, std::uint32_t seed) {
    const Fractal drift({3, 3}, 5, seed);
    const Fractal sparkle({48, 48}, 1, seed + 1);
    const Fractal prints({8, 8}, 2, seed + 2);
    return Surface(size, [&](vec2 uv) {
        const float d = drift.Value(uv);
        float h = 0.5f + (d - 0.5f) * 0.6f;
        // Low drifts take the bluish colour and high ones the near white, so hollows look shaded
        // before any light falls on them.
        vec3 c = Mix(vec3(0.78f, 0.82f, 0.9f), vec3(0.96f, 0.97f, 1.0f), Ramp(0.3f, 0.7f, d));
        if (variant == 1) {
            // Trampled and icy: dents and grey slush.
            const float dent = Ramp(0.55f, 0.75f, prints.Value(uv));
            h -= dent * 0.3f;
            c = Mix(c, vec3(0.7f, 0.74f, 0.8f), dent * 0.6f);
        }
        const float s = sparkle.Value(uv);
        // Above 0.85 the shade jumps to 0.3 for a glint; just below, at 0.84, it is only 0.017, so
        // glints stand alone instead of fading in.
        c = Shade(c, s > 0.85f ? 0.3f : (s - 0.5f) * 0.05f);
        return Texel{c, h};
    });
}

Surface Rock(int size, int variant, std::uint32_t seed) {
    const Fractal strata({2, 6}, 5, seed);
    const Fractal lumps({4, 4}, 5, seed + 1);
    const Fractal lichen({6, 6}, 3, seed + 2);
    const vec3 base = variant == 0 ? vec3(0.5f, 0.5f, 0.5f) : vec3(0.55f, 0.45f, 0.36f);
    return Surface(size, [&](vec2 uv) {
        const float r = strata.Ridged(uv);
        // Brings a noise that swings about 0 to one about 0.5, to be averaged with the ridges on
        // equal terms.
        const float l = lumps.Gradient(uv) * 0.5f + 0.5f;
        const float h = std::clamp(r * 0.5f + l * 0.5f, 0.0f, 1.0f);
        vec3 c = Shade(base, (h - 0.5f) * 0.5f + (strata.Value(uv) - 0.5f) * 0.25f);
        const float crack = texgen::Cracks(uv, 4, 0.03f, seed + 3);
        c = Shade(c, -crack * 0.5f);
        // The factor 1 - h gathers moss in the hollows. Where the ramp is full and h is 0.25,
        // variant 0 gets 0.75 and variant 1 only 0.3.
        const float moss = Ramp(0.62f, 0.72f, lichen.Value(uv)) * (1.0f - h) * (variant == 0 ? 1.0f : 0.4f);
        c = Mix(c, vec3(0.42f, 0.48f, 0.3f), moss);
        return Texel{c, h - crack * 0.4f};
    });
}

Surface Asphalt(int size, int variant, std::uint32_t seed) {
    const Fractal tone({4, 4}, 4, seed);
    const Fractal aggregate({48, 48}, 2, seed + 1);
    const Fractal patches({2, 2}, 3, seed + 2);
    return Surface(size, [&](vec2 uv) {
        const float a = aggregate.Value(uv);
        vec3 c = Shade(vec3(0.24f, 0.24f, 0.25f), (tone.Value(uv) - 0.5f) * 0.3f + (a - 0.5f) * 0.35f);
        float h = 0.5f + (a - 0.5f) * 0.5f;
        if (variant == 1) {
            // Worn: lighter, cracked, with darker patch repairs.
            c = Shade(c, 0.12f);
            const float patch = Ramp(0.7f, 0.72f, patches.Value(uv));
            // Darkens the tone already lightened for wear, so a repair keeps the grain of the
            // surface round it.
            c = Mix(c, Shade(c, -0.25f), patch);
            // Cracks fade out as the patch comes in, so a repair covers them in both colour and
            // height.
            const float crack = texgen::Cracks(uv, 5, 0.015f, seed + 3) * (1.0f - patch);
            c = Shade(c, -crack * 0.6f);
            h -= crack * 0.5f;
        }
        return Texel{c, h};
    });
}

Surface Metal(int size, int variant, std::uint32_t seed) {
    const Fractal tone({4, 4}, 4, seed);
    const Fractal rust({3, 3}, 5, seed + 1);
    const LatticeNoise brush({2, 64}, seed + 2);
    return Surface(size, [&](vec2 uv) {
        vec3 c;
        float h = 0.5f;
        if (variant == 0) {  // painted steel plates with rivets
            const auto plate = texgen::Bricks(uv, 2, 2, 0.008f, 0.0f, seed + 3);
            c = Shade(vec3(0.42f, 0.46f, 0.44f), (tone.Value(uv) - 0.5f) * 0.2f - plate.joint * 0.4f);
            const float rivet =
                std::max(texgen::Rivets(uv, 16, 2, 0.008f), texgen::Rivets(uv, 2, 16, 0.008f));
            // The two rivet grids were joined by max, so where a rivet of one meets a rivet of the
            // other it is raised once, not twice.
            h = 0.5f - plate.joint * 0.4f + rivet * 0.4f;
            c = Shade(c, rivet * 0.15f);
        } else {  // tread plate
            // Splits the tile into 16 by 16 cells, with the point measured from the cell's middle,
            // -0.5 to 0.5 each way.
            const vec2 cell = glm::fract(uv * 16.0f) - 0.5f;
            const bool odd =
                (static_cast<int>(std::floor(uv.x * 16.0f)) + static_cast<int>(std::floor(uv.y * 16.0f))) % 2;
            // Neighbouring cells lean opposite ways, as on a chequerboard: cell (3, 4) sums to 7
            // and is odd, (4, 4) is not. The axis is 0.99 long, near enough to 1 for the lengths
            // below to be in cells.
            const vec2 axis = odd ? vec2(0.7f, 0.7f) : vec2(0.7f, -0.7f);
            const float along = std::abs(glm::dot(cell, axis)),
                        across = std::abs(glm::dot(cell, vec2(-axis.y, axis.x)));
            // A bar 0.64 of a cell long whose height falls evenly from its middle line: 1 at the
            // middle, 0.5 at 0.035 across and 0 at 0.07.
            const float bump = (along < 0.32f && across < 0.07f) ? 1.0f - across / 0.07f : 0.0f;
            c = Shade(vec3(0.5f, 0.5f, 0.52f), (brush.Value(uv) - 0.5f) * 0.2f + bump * 0.15f);
            h = 0.4f + bump * 0.5f;
        }
        // Rust comes after both patterns, so it covers paint, rivets and treads alike.
        const float r = Ramp(0.6f, 0.8f, rust.Value(uv));
        c = Mix(c, Shade(vec3(0.45f, 0.24f, 0.12f), (tone.Value(uv * 4.0f) - 0.5f) * 0.5f), r);
        return Texel{c, h - r * 0.1f};
    });
}

Surface Corrugated(int size, int variant, std::uint32_t seed) {
    const Fractal tone({3, 3}, 4, seed);
    const Fractal rust({4, 4}, 5, seed + 1);
    const LatticeNoise streaks({48, 2}, seed + 2);
    const vec3 paint = variant == 0 ? vec3(0.62f, 0.64f, 0.66f) : vec3(0.52f, 0.4f, 0.32f);
    return Surface(size, [&](vec2 uv) {
        const float rib = texgen::Corrugation(uv, 12);
        vec3 c = Shade(paint, (rib - 0.5f) * 0.25f + (tone.Value(uv) - 0.5f) * 0.2f);
        const float amount = variant == 0 ? 0.25f : 0.6f;
        // The amount sets where rust begins: the ramp runs from 0.75 to 0.85 in variant 0 and from
        // 0.4 to 0.5 in variant 1, so far more of the sheet rusts. Squaring the streaks weakens
        // the faint ones, 0.5 to 0.25, and leaves the strong ones to show.
        const float r = Ramp(1.0f - amount, 1.1f - amount,
                             rust.Value(uv) * 0.7f + std::pow(streaks.Value(uv), 2.0f) * 0.4f);
        c = Mix(c, Shade(vec3(0.48f, 0.25f, 0.12f), (rust.Value(uv * 3.0f) - 0.5f) * 0.4f), r);
        // Screw heads along the purlins.
        const float screw = texgen::Rivets(uv + vec2(1.0f / 24.0f, 0.0f), 12, 2, 0.006f);
        // The screws were shifted by 1/24 of a tile, half of the twelfth one rib takes. The
        // weights 0.85 and 0.15 add up to 1, so a screw on a crest doesn't push the height past
        // it.
        return Texel{Shade(c, screw * 0.2f), rib * 0.85f + screw * 0.15f};
    });
}

Surface Planks(int size, int variant, std::uint32_t seed) {
    const LatticeNoise grain({3, 48}, seed);
    const Fractal tone({4, 4}, 3, seed + 1);
    const vec3 wood = variant == 0 ? vec3(0.5f, 0.47f, 0.42f) : vec3(0.55f, 0.37f, 0.22f);
    return Surface(size, [&](vec2 uv) {
        const auto p = texgen::Planks(vec2(uv.y, uv.x), 6, 2, 0.02f, seed + 2);  // boards run up the tile
        // Each board reads the grain at its own sideways shift, up to 0.37 of a tile, so the
        // figure breaks at the gaps instead of running on across boards.
        const float g = grain.Value(vec2(uv.x + Unit(p.id) * 0.37f, uv.y));
        // Waves across the board, bent by the grain noise, make the rings; the result stays within
        // 0 to 1.
        const float rings = 0.5f + 0.5f * std::sin((g * 8.0f + uv.x * 60.0f) * 1.3f);
        vec3 c =
            Shade(wood, (Unit(p.id) - 0.5f) * 0.3f + (rings - 0.5f) * 0.15f + (tone.Value(uv) - 0.5f) * 0.2f);
        c = Mix(c, vec3(0.12f, 0.1f, 0.08f), p.gap);
        const float nail = std::max(texgen::Rivets(vec2(uv.x, uv.y + 0.05f), 6, 2, 0.008f), 0.0f);
        c = Shade(c, -nail * 0.4f);
        return Texel{c, 0.6f + (rings - 0.5f) * 0.1f - p.gap * 0.6f};
    });
}

Surface Crate(int size, int variant, std::uint32_t seed) {
    const LatticeNoise grain({4, 40}, seed);
    const Fractal tone({4, 4}, 3, seed + 1);
    const vec3 wood = variant == 0 ? vec3(0.66f, 0.5f, 0.3f) : vec3(0.33f, 0.38f, 0.22f);
    return Surface(size, [&](vec2 uv) {
        // A frame round the face, a diagonal brace and boards behind.
        const float edge = std::min(std::min(uv.x, 1.0f - uv.x), std::min(uv.y, 1.0f - uv.y));
        // A tenth of the recipe's 1.2 m tile, so the frame is 12 cm wide when a face shows one
        // whole tile.
        const bool frame = edge < 0.1f;
        const bool brace = std::abs(uv.x - uv.y) < 0.07f;
        const auto board = texgen::Planks(vec2(uv.y, uv.x), 5, 1, 0.015f, seed + 2);
        float h = frame || brace ? 0.85f : 0.45f;
        // Frame and brace lie over the boards, so the gaps between boards must not cut through
        // them.
        float gap = frame || brace ? 0.0f : board.gap;
        // Turns the grain along the top and bottom rails. The exact comparison holds because
        // `edge` is the smaller of these very values; where both distances tie in a corner, the
        // rail wins over the upright.
        const float g = grain.Value(frame && edge == std::min(uv.y, 1.0f - uv.y) ? vec2(uv.y, uv.x) : uv);
        vec3 c = Shade(
            wood, (g - 0.5f) * 0.25f + (tone.Value(uv) - 0.5f) * 0.2f + (frame || brace ? 0.06f : -0.04f));
        // Sinks the frame's inner 0.008 from 0.85 to 0.55, a groove that parts it from the boards.
        // The test for `frame` leaves the boards' side of the line alone.
        if (frame && std::abs(edge - 0.1f) < 0.008f) h -= 0.3f;
        c = Mix(c, vec3(0.1f, 0.08f, 0.06f), gap);
        const float nail = texgen::Rivets(uv + 0.5f, 2, 2, 0.02f) +
                           (frame ? texgen::Rivets(uv + 0.25f, 4, 4, 0.01f) * 0.8f : 0.0f);
        c = Shade(c, -nail * 0.3f);
        return Texel{c, h - gap * 0.4f + nail * 0.1f};
    });
}

Surface Grass(int size, int variant, std::uint32_t seed) {
    const Fractal clumps({6, 6}, 4, seed);
    const Fractal blades({48, 48}, 2, seed + 1);
    const Fractal dry({2, 2}, 3, seed + 2);
    return Surface(size, [&](vec2 uv) {
        const float b = blades.Value(uv);
        const float k = clumps.Value(uv);
        const vec3 green = variant == 0 ? vec3(0.32f, 0.46f, 0.2f) : vec3(0.28f, 0.4f, 0.22f);
        vec3 c = Shade(green, (k - 0.5f) * 0.4f + (b - 0.5f) * 0.4f);
        c = Mix(c, vec3(0.55f, 0.5f, 0.3f), Ramp(0.6f, 0.75f, dry.Value(uv)) * 0.6f);
        // The bounds run from high to low, unlike the other ramps here, so soil shows where clumps
        // and blades are both thin and not where they are thick.
        const float soil = Ramp(0.3f, 0.2f, k * 0.6f + b * 0.4f);
        c = Mix(c, vec3(0.3f, 0.24f, 0.16f), soil);
        return Texel{c, k * 0.4f + b * 0.6f};
    });
}

Surface MossStone(int size, int variant, std::uint32_t seed) {
    const Fractal patches({4, 4}, 5, seed);
    const Fractal fuzz({40, 40}, 2, seed + 1);
    return Surface(size, [&](vec2 uv) {
        const auto s = texgen::Stones(uv, variant == 0 ? 5 : 8, 0.05f, seed + 2);
        const float relief = 0.3f + s.dome * 0.5f - s.joint * 0.3f;
        vec3 c = Mix(Shade(vec3(0.5f, 0.5f, 0.46f), Unit(s.id) * 0.3f - 0.15f), vec3(0.25f, 0.24f, 0.22f),
                     s.joint);
        // Moss is placed from the stones' bare relief; its own thickness is added only in the
        // returned height, so it doesn't affect where it grows.
        const float m = texgen::Moss(relief, patches.Value(uv), variant == 0 ? 0.7f : 0.5f);
        const float f = fuzz.Value(uv);
        c = Mix(c, Shade(vec3(0.3f, 0.42f, 0.16f), (f - 0.5f) * 0.5f), m);
        // Full moss adds 0.15 and up to 0.1 more from the fuzz, which also lightens it, so raised
        // tufts are the brighter ones.
        return Texel{c, relief + m * (0.15f + f * 0.1f)};
    });
}

// A storey of an office block's front: a window between piers, over a band of wall.
Surface Facade(int size, int variant, std::uint32_t seed) {
    const Fractal tone({4, 4}, 4, seed);
    const Fractal sky({2, 2}, 3, seed + 1);
    const vec3 wall = variant == 0 ? vec3(0.62f, 0.61f, 0.58f) : vec3(0.66f, 0.52f, 0.4f);
    return Surface(size, [&](vec2 uv) {
        // On the recipe's 6 m tile a cell is 3 m each way, which makes the glass below 0.72 * 3 =
        // 2.16 m wide and 0.56 * 3 = 1.68 m high.
        const vec2 cell = glm::fract(uv * 2.0f);  // two bays across and two storeys up a tile
        const bool glass = cell.x > 0.14f && cell.x < 0.86f && cell.y > 0.3f && cell.y < 0.86f;
        // The same opening grown by 0.03 of a cell on each side, less the glass: a border 9 cm
        // wide.
        const bool frame = !glass && cell.x > 0.11f && cell.x < 0.89f && cell.y > 0.27f && cell.y < 0.89f;
        const bool mullion = glass && std::abs(cell.x - 0.5f) < 0.02f;
        vec3 c = Shade(wall, (tone.Value(uv) - 0.5f) * 0.15f);
        float h = 0.6f;
        if (glass && !mullion) {
            // The reflection grows up the pane, from none at the sill to 0.56 * 1.6 = 0.896 of the
            // sky noise at the top.
            c = Mix(vec3(0.16f, 0.2f, 0.26f), vec3(0.45f, 0.55f, 0.62f),
                    sky.Value(uv) * (cell.y - 0.3f) * 1.6f);
            h = 0.3f;
        } else if (frame || mullion) {
            c = vec3(0.3f, 0.31f, 0.32f);
            h = 0.5f;
        } else if (cell.y < 0.2f && cell.y > 0.16f) {
            c = Shade(c, -0.2f);  // the floor line
        }
        return Texel{c, h};
    });
}

Surface Paint(int size, int variant, std::uint32_t seed) {
    const Fractal tone({4, 4}, 4, seed);
    const Fractal chips({10, 10}, 3, seed + 1);
    return Surface(size, [&](vec2 uv) {
        // Nearly white, because the material's tint multiplies it: the tint then comes out almost
        // unchanged.
        vec3 c = Shade(vec3(0.85f), (tone.Value(uv) - 0.5f) * 0.08f);
        float h = 0.5f;
        if (variant == 1) {
            const float chip = Ramp(0.7f, 0.72f, chips.Value(uv));
            c = Mix(c, vec3(0.35f, 0.3f, 0.28f), chip);
            h -= chip * 0.2f;
        }
        return Texel{c, h};
    });
}

Surface Glass(int size, int variant, std::uint32_t seed) {
    const Fractal smear({2, 2}, 3, seed);
    return Surface(size, [&](vec2 uv) {
        const float s = smear.Value(uv);
        const vec3 tint = variant == 0 ? vec3(0.2f, 0.25f, 0.3f) : vec3(0.3f, 0.32f, 0.3f);
        // The height is the same everywhere, so the smears change the colour and leave the normal
        // map flat.
        return Texel{Shade(tint, (s - 0.5f) * 0.3f), 0.5f};
    });
}

Surface Rubber(int size, int variant, std::uint32_t seed) {
    const Fractal tone({8, 8}, 3, seed);
    return Surface(size, [&](vec2 uv) {
        // The sine's absolute value dips to 0 sixteen times across the tile. Below 0.3, about a
        // fifth of the width, is groove floor, and above 0.5 full tread. Variant 1 has no grooves,
        // just one level.
        const float tread =
            variant == 0 ? Ramp(0.3f, 0.5f, std::abs(std::sin(uv.x * 16.0f * 3.14159265f))) : 0.5f;
        return Texel{Shade(vec3(0.12f, 0.12f, 0.12f), (tone.Value(uv) - 0.5f) * 0.3f + tread * 0.1f), tread};
    });
}

Surface Bark(int size, int variant, std::uint32_t seed) {
    const Fractal ridges({12, 2}, 4, seed);
    const Fractal tone({4, 4}, 3, seed + 1);
    const vec3 brown = variant == 0 ? vec3(0.36f, 0.27f, 0.19f) : vec3(0.45f, 0.42f, 0.38f);
    return Surface(size, [&](vec2 uv) {
        const float r = ridges.Ridged(uv);
        // The ridges set both shade and height, so the furrows are dark as well as deep.
        const vec3 c = Shade(brown, (r - 0.5f) * 0.5f + (tone.Value(uv) - 0.5f) * 0.2f);
        return Texel{c, r};
    });
}

Surface Leaves(int size, int variant, std::uint32_t seed) {
    const Fractal clumps({5, 5}, 4, seed);
    return Surface(size, [&](vec2 uv) {
        const auto leaf = texgen::Stones(uv, variant == 0 ? 14 : 22, 0.15f, seed + 1);
        const vec3 green = variant == 0 ? vec3(0.3f, 0.48f, 0.2f) : vec3(0.18f, 0.34f, 0.2f);
        vec3 c = Shade(green, (Unit(leaf.id) - 0.5f) * 0.4f + (clumps.Value(uv) - 0.5f) * 0.4f);
        // The gaps are darkened last, over the leaf's own tone, so they read as shadow between
        // leaves whatever their green.
        c = Mix(c, vec3(0.08f, 0.14f, 0.06f), leaf.joint);
        return Texel{c, leaf.dome * 0.7f + clumps.Value(uv) * 0.3f};
    });
}

Surface Canvas(int size, int variant, std::uint32_t seed) {
    const Fractal tone({3, 3}, 4, seed);
    return Surface(size, [&](vec2 uv) {
        // Each sine makes 64 waves across the tile. At the recipe's 128 texels that is two texels
        // a wave, so a smaller texture could not hold the weave. The sum stays within 0 to 1.
        const float weave =
            0.5f + 0.25f * (std::sin(uv.x * 128.0f * 3.14159265f) + std::sin(uv.y * 128.0f * 3.14159265f));
        const vec3 cloth = variant == 0 ? vec3(0.72f, 0.64f, 0.48f) : vec3(0.4f, 0.44f, 0.3f);
        const vec3 c = Shade(cloth, (tone.Value(uv) - 0.5f) * 0.25f + (weave - 0.5f) * 0.08f);
        return Texel{c, weave};
    });
}

// Draws no noise, so the seed has no name; it stays in the signature because the table calls its
// painters alike.
Surface Lamp(int size, int variant, std::uint32_t) {
    return Surface(size, [&](vec2 uv) {
        // Brightness falls from 1 in the middle to about 0.58 in the corners, which lie 0.707
        // away.
        const float glow = 1.0f - glm::length(uv - 0.5f) * 0.6f;
        const vec3 warm = variant == 0 ? vec3(1.0f, 0.92f, 0.7f) : vec3(0.85f, 0.95f, 1.0f);
        return Texel{warm * glow, 0.5f};
    });
}

// Names must differ, since a search takes the first match. The painters tell apart only the
// variants 0 and 1, so raising a count needs new cases in its painter, or the extra look will
// differ by little more than its seed. The closing `true` marks a material that glows.
constexpr std::array kRecipes = {
    //            name      variants size tile depth specular smooth
    MaterialRecipe{"concrete", 2, 128, 4.0f, 3.0f, 0.05f, 0.2f, Concrete},
    MaterialRecipe{"plaster", 2, 128, 3.0f, 3.0f, 0.02f, 0.15f, Plaster},
    MaterialRecipe{"brick", 2, 128, 2.0f, 3.0f, 0.05f, 0.2f, Brick},
    MaterialRecipe{"stone", 2, 128, 3.0f, 4.0f, 0.05f, 0.25f, Stone},
    MaterialRecipe{"sand", 2, 128, 4.0f, 4.0f, 0.0f, 0.1f, Sand},
    MaterialRecipe{"snow", 2, 128, 4.0f, 3.0f, 0.25f, 0.5f, Snow},
    MaterialRecipe{"rock", 2, 128, 4.0f, 6.0f, 0.05f, 0.25f, Rock},
    MaterialRecipe{"asphalt", 2, 128, 4.0f, 2.0f, 0.05f, 0.3f, Asphalt},
    MaterialRecipe{"metal", 2, 128, 2.0f, 3.0f, 0.5f, 0.6f, Metal},
    MaterialRecipe{"corrugated", 2, 128, 2.0f, 6.0f, 0.4f, 0.5f, Corrugated},
    MaterialRecipe{"planks", 2, 128, 2.0f, 4.0f, 0.05f, 0.25f, Planks},
    MaterialRecipe{"crate", 2, 128, 1.2f, 4.0f, 0.05f, 0.25f, Crate},
    MaterialRecipe{"grass", 2, 128, 3.0f, 3.0f, 0.0f, 0.1f, Grass},
    MaterialRecipe{"moss", 2, 128, 3.0f, 4.0f, 0.0f, 0.15f, MossStone},
    MaterialRecipe{"facade", 2, 128, 6.0f, 3.0f, 0.3f, 0.5f, Facade},
    MaterialRecipe{"paint", 2, 64, 2.0f, 2.0f, 0.6f, 0.7f, Paint},
    MaterialRecipe{"glass", 2, 32, 2.0f, 1.0f, 0.9f, 0.9f, Glass},
    MaterialRecipe{"rubber", 2, 64, 1.0f, 3.0f, 0.1f, 0.3f, Rubber},
    MaterialRecipe{"bark", 2, 64, 1.5f, 5.0f, 0.0f, 0.1f, Bark},
    MaterialRecipe{"leaves", 2, 128, 2.0f, 4.0f, 0.1f, 0.3f, Leaves},
    MaterialRecipe{"canvas", 2, 128, 2.0f, 2.0f, 0.0f, 0.1f, Canvas},
    MaterialRecipe{"lamp", 2, 16, 1.0f, 1.0f, 0.0f, 0.0f, Lamp, true},
};

}  // namespace

std::span<const MaterialRecipe> MaterialRecipes() {
    // The table lasts as long as the program, so the span may be kept.
    return kRecipes;
}

const MaterialRecipe* FindMaterialRecipe(std::string_view name) {
    const auto it =
        std::find_if(kRecipes.begin(), kRecipes.end(), [name](const auto& r) { return r.name == name; });
    // Points into the table itself, so one name gives the same address each time;
    // MaterialLibrary::Ready compares recipes by it when it looks for repeats.
    return it == kRecipes.end() ? nullptr : &*it;
}

}  // namespace world
