/*
 * Supplies what the shop shows about its goods: short lines of text worked out from the kit's
 * weapon figures, and pictures put together from rectangles and discs. A store index is first
 * translated into a kit slot, so the shop's order is independent of the kit's table. Drawing goes
 * through a Picture, which starts transparent, is painted shape by shape and finally gives its
 * texture away.
 */
#include "scenes/ShopCatalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "game/mission/KitSeams.h"
#include "kits/shooter/KitWeaponStats.h"

namespace scenes {

namespace {

// A small RGBA canvas to draw the pictures on.
class Picture {
public:
    Picture(std::string name, int width, int height)
        : tex_(engine::Texture::Solid(std::move(name), width, height, 0)) {}

    // Clips the rectangle to the texture, so a shape may overhang the edge, and an empty one draws
    // nothing.
    void Fill(int x, int y, int w, int h, std::uint32_t rgba) {
        for (int j = std::max(0, y); j < std::min(tex_->height, y + h); ++j)
            for (int i = std::max(0, x); i < std::min(tex_->width, x + w); ++i) Put(i, j, rgba);
    }
    void Disc(float cx, float cy, float r, std::uint32_t rgba) {
        for (int j = 0; j < tex_->height; ++j)
            for (int i = 0; i < tex_->width; ++i)
                if (std::hypot(static_cast<float>(i) + 0.5f - cx, static_cast<float>(j) + 0.5f - cy) <= r)
                    Put(i, j, rgba);
    }
    // Hands over the texture and leaves the Picture without one, so nothing may be drawn after
    // this call.
    engine::TextureRef Done() { return std::move(tex_); }

private:
    // Writes a colour given as 0xRRGGBBAA. It replaces the pixel without blending, so later shapes
    // cover earlier ones, and it does not check bounds: callers must stay inside the texture.
    void Put(int x, int y, std::uint32_t rgba) {
        auto* p =
            &tex_->rgba[(static_cast<size_t>(y) * static_cast<size_t>(tex_->width) + static_cast<size_t>(x)) *
                        4];
        p[0] = static_cast<std::uint8_t>(rgba >> 24);
        p[1] = static_cast<std::uint8_t>(rgba >> 16);
        p[2] = static_cast<std::uint8_t>(rgba >> 8);
        p[3] = static_cast<std::uint8_t>(rgba);
    }
    std::shared_ptr<engine::Texture> tex_;
};

// A figure with at most one decimal, and none when it is whole: "4", "9.1".
std::string OneDecimal(float value) {
    // Rounding to tenths comes first, so 4.04 becomes 40 and prints as "4", while 9.13 becomes 91
    // and prints as "9.1". The value must not be negative, or the remainder would bring its own
    // minus sign.
    const long tenths = std::lround(value * 10.0f);
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
    return text;
}

}  // namespace

const kit::WeaponStats& StatsOfStoreWeapon(int index) {
    return kit::kWeaponStats[KitSlotOfStoreWeapon(index)];
}

std::string DamageLine(const kit::WeaponStats& weapon) {
    const std::string perPellet = OneDecimal(weapon.damage);
    // The figure is per pellet and is not summed: 8 pellets of 12 read "Damage 8 x 12".
    if (weapon.pellets > 1) return "Damage " + std::to_string(weapon.pellets) + " x " + perPellet;
    return "Damage " + perPellet;
}
std::string FireRateLine(const kit::WeaponStats& weapon) {
    // The interval is in seconds and must not be zero: 0.15 gives 6.67 shots, shown as "6.7/s".
    return "Fire rate " + OneDecimal(1.0f / weapon.fireInterval) + "/s" + (weapon.automatic ? " auto" : "");
}
std::string MagazineLine(const kit::WeaponStats& weapon) {
    return "Magazine " + std::to_string(weapon.magazine);
}

engine::TextureRef DrawWeapon(int index) {
    const bool sniper = StatsOfStoreWeapon(index).range >= 200.0f;  // long reach: drawn with a scope
    // Stronger weapons are longer and darker; each has its own accent colour.
    constexpr std::uint32_t accents[] = {0x6b8e23ff, 0x4682b4ff, 0xb22222ff, 0xdaa520ff,
                                         0x2e8b57ff, 0x8b4513ff, 0x483d8bff, 0xc0c0c0ff};
    // Takes 2 off red, green and blue for each step and leaves alpha alone: index 1 gives
    // 0x2e3236ff. The accent table has eight entries, so the index must lie between 0 and 7.
    const std::uint32_t metal = 0x303438ff - static_cast<std::uint32_t>(index) * 0x02020200u;
    const std::uint32_t accent = accents[index];
    Picture p("weapon" + std::to_string(index), 160, 64);
    // At its longest, index 7 with a scope, this is 34 + 28 + 12 = 74, and 86 + 74 just reaches
    // the picture's width of 160.
    const int barrel = 34 + index * 4 + (sniper ? 12 : 0);
    p.Fill(4, 24, 26, 14, accent);                // stock
    p.Fill(30, 22, 56, 14, metal);                // receiver
    p.Fill(86, 26, barrel, 5, metal);             // barrel
    p.Fill(40, 36, 10, 12, metal);                // grip
    p.Fill(58, 36, 10, sniper ? 8 : 16, accent);  // magazine
    if (sniper) {
        p.Fill(44, 12, 36, 7, metal);  // scope
        p.Fill(54, 19, 4, 3, metal);
        p.Fill(70, 19, 4, 3, metal);
    } else {
        p.Fill(80, 18, 4, 4, metal);  // front sight
    }
    return p.Done();
}

engine::TextureRef DrawItem(int index) {
    Picture p("item" + std::to_string(index), 64, 64);
    switch (index) {
        case 0:  // a grenade: round body, lever and pin
            p.Disc(32, 38, 20, 0x556b2fff);
            p.Fill(26, 12, 12, 8, 0x505050ff);
            p.Fill(38, 14, 14, 4, 0x505050ff);
            p.Disc(22, 14, 4, 0xc0c0c0ff);
            break;
        case 1:  // a health kit: white case, red cross
            p.Fill(6, 14, 52, 42, 0xf0f0f0ff);
            p.Fill(24, 8, 16, 6, 0xa0a0a0ff);
            p.Fill(28, 20, 8, 30, 0xd02020ff);
            p.Fill(17, 31, 30, 8, 0xd02020ff);
            break;
        default:  // the health boost: a heart with a plus
            p.Disc(22, 26, 13, 0xe03040ff);
            p.Disc(42, 26, 13, 0xe03040ff);
            // The heart's point: each row is a pixel narrower on both sides, from 44 pixels at the
            // top to 2 in the last row. The plus is drawn afterwards so that it stays on top.
            for (int row = 0; row < 22; ++row) p.Fill(10 + row, 30 + row, 44 - 2 * row, 1, 0xe03040ff);
            p.Fill(29, 18, 6, 20, 0xffffffff);
            p.Fill(22, 25, 20, 6, 0xffffffff);
            break;
    }
    return p.Done();
}

}  // namespace scenes
