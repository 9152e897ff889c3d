#include "kits/shooter/KitMap.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/NumberText.h"

namespace kit {

namespace {

constexpr float kMaxMetres = 1000.0f;

class Parser {
public:
    Parser(std::string_view text, std::string_view file) : text_(text), file_(file) {}

    KitMap Run() {
        std::istringstream in{std::string(text_)};
        std::string raw;
        bool inGrid = false;
        while (std::getline(in, raw)) {
            ++line_;
            if (!raw.empty() && raw.back() == '\r') raw.pop_back();
            if (inGrid) {
                if (Trim(raw) == "end") {
                    inGrid = false;
                    continue;
                }
                GridRow(raw);
                continue;
            }
            if (Trim(raw).starts_with('#')) continue;
            std::istringstream words(raw);
            std::string word;
            if (!(words >> word)) continue;
            words_ = std::move(words);
            if (word == "name")
                map_.name = Rest();
            else if (word == "sky")
                map_.sky = Colour();
            else if (word == "ambient")
                map_.ambient = Colour();
            else if (word == "ground")
                map_.ground = Colour();
            else if (word == "fog") {
                map_.fogColour = Colour();
                map_.fogStart = Number();
                map_.fogEnd = Number();
                if (!(map_.fogEnd > map_.fogStart)) Fail("fog must end beyond where it starts");
            } else if (word == "cell") {
                map_.cell = Number();
                if (!(map_.cell > 0.0f && map_.cell <= kMaxMetres))
                    Fail("cell size must be above 0 and at most 1000");
            } else if (word == "block")
                Block();
            else if (word == "grid") {
                if (!map_.grid.empty()) Fail("a second grid");
                inGrid = true;
            } else if (word == "start") {
                KitMap::Start s;
                s.position = Point();
                s.yaw = Number();
                map_.starts.push_back(s);
            } else if (word == "route")
                Route();
            else if (word == "ammo")
                map_.ammo.push_back(Point());
            else
                Fail("unknown directive '" + word + "'");
            EndOfLine();
        }
        if (inGrid) Fail("grid has no 'end'");
        if (map_.grid.empty()) Fail("no grid");
        for (auto& [point, at] : points_) {
            line_ = at;
            if (!map_.OnFloor(point)) Fail("point is not on open floor");
        }
        return std::move(map_);
    }

private:
    [[noreturn]] void Fail(const std::string& message) const {
        throw MapError(std::string(file_) + ":" + std::to_string(line_) + ": " + message);
    }
    static std::string_view Trim(std::string_view s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
        return s;
    }
    std::string Rest() {
        std::string rest;
        std::getline(words_, rest);
        return std::string(Trim(rest));
    }
    float Number() {
        std::string word;
        if (!(words_ >> word)) Fail("a number is missing");
        const std::optional<float> value = engine::ReadFloat(word);
        if (!value) Fail("'" + word + "' is not a number");
        return *value;
    }
    int Whole() {
        const float v = Number();
        if (!(v >= 0.0f && v <= kMaxMetres) || v != std::floor(v)) Fail("expected a whole number");
        return static_cast<int>(v);
    }
    glm::vec3 Colour() {
        glm::vec3 c;
        for (int i = 0; i < 3; ++i) {
            c[i] = Number();
            if (!(c[i] >= 0.0f && c[i] <= 1.0f)) Fail("colour channels run from 0 to 1");
        }
        return c;
    }
    glm::vec3 Point() {
        if (map_.grid.empty()) Fail("points come after the grid");
        const float col = Number();
        const float row = Number();
        glm::vec3 p{col * map_.cell, 0.0f, row * map_.cell};
        points_.push_back({p, line_});
        return p;
    }
    void EndOfLine() {
        std::string extra;
        if (words_ >> extra) Fail("unexpected '" + extra + "'");
    }
    void Block() {
        std::string symbol;
        if (!(words_ >> symbol) || symbol.size() != 1) Fail("a block is named by one character");
        if (symbol == ".") Fail("'.' is the open floor");
        KitMap::Block b;
        b.symbol = symbol[0];
        b.colour = Colour();
        b.height = Number();
        if (!(b.height > 0.0f && b.height <= kMaxMetres))
            Fail("block height must be above 0 and at most 1000");
        for (auto& other : map_.blocks)
            if (other.symbol == b.symbol) Fail("block '" + symbol + "' defined twice");
        map_.blocks.push_back(b);
    }
    void GridRow(const std::string& row) {
        if (row.empty()) Fail("empty grid row");
        if (!map_.grid.empty() && row.size() != map_.grid.front().size())
            Fail("grid rows differ in length (" + std::to_string(row.size()) + " against " +
                 std::to_string(map_.grid.front().size()) + ")");
        for (char c : row) {
            if (c == '.') continue;
            if (std::none_of(map_.blocks.begin(), map_.blocks.end(), [c](auto& b) { return b.symbol == c; }))
                Fail(std::string("grid character '") + c + "' is no block");
        }
        map_.grid.push_back(row);
    }
    void Route() {
        const int set = Whole();
        if (set > 64) Fail("route set number too large");
        KitMap::Route route;
        while (words_ >> std::ws && !words_.eof()) route.push_back(Point());
        if (route.empty()) Fail("a route needs at least one point");
        if (map_.routeSets.size() <= static_cast<size_t>(set))
            map_.routeSets.resize(static_cast<size_t>(set) + 1);
        map_.routeSets[static_cast<size_t>(set)].push_back(std::move(route));
    }

    std::string_view text_;
    std::string_view file_;
    int line_ = 0;
    std::istringstream words_;
    KitMap map_;
    std::vector<std::pair<glm::vec3, int>> points_;
};

}  // namespace

float KitMap::width() const {
    return grid.empty() ? 0.0f : static_cast<float>(grid.front().size()) * cell;
}
float KitMap::depth() const {
    return static_cast<float>(grid.size()) * cell;
}

bool KitMap::OnFloor(const glm::vec3& point) const {
    // Also refuses NaN and points beyond the grid before they are turned into cell numbers.
    if (!(point.x >= 0.0f && point.x < width() && point.z >= 0.0f && point.z < depth())) return false;
    const auto col = static_cast<size_t>(point.x / cell);
    const auto row = static_cast<size_t>(point.z / cell);
    return row < grid.size() && col < grid[row].size() && grid[row][col] == '.';
}

std::vector<KitMap::Box> KitMap::Boxes() const {
    std::vector<Box> boxes;
    const float slab = 1.0f;
    boxes.push_back({{width() * 0.5f, -slab * 0.5f, depth() * 0.5f}, {width(), slab, depth()}, ground});
    // Greedy rectangles: widen along the row, then grow down while the whole span matches.
    std::vector<std::string> left = grid;
    for (size_t r = 0; r < left.size(); ++r) {
        for (size_t c = 0; c < left[r].size(); ++c) {
            const char symbol = left[r][c];
            if (symbol == '.') continue;
            size_t w = 1;
            while (c + w < left[r].size() && left[r][c + w] == symbol) ++w;
            size_t h = 1;
            while (r + h < left.size() && std::all_of(left[r + h].begin() + static_cast<long>(c),
                                                      left[r + h].begin() + static_cast<long>(c + w),
                                                      [symbol](char x) { return x == symbol; }))
                ++h;
            for (size_t rr = r; rr < r + h; ++rr)
                std::fill_n(left[rr].begin() + static_cast<long>(c), w, '.');
            const auto& block =
                *std::find_if(blocks.begin(), blocks.end(), [symbol](auto& b) { return b.symbol == symbol; });
            const glm::vec3 size{static_cast<float>(w) * cell, block.height, static_cast<float>(h) * cell};
            const glm::vec3 corner{static_cast<float>(c) * cell, 0.0f, static_cast<float>(r) * cell};
            boxes.push_back({corner + size * 0.5f, size, block.colour});
        }
    }
    return boxes;
}

KitMap ParseMap(std::string_view text, std::string_view fileName) {
    return Parser(text, fileName).Run();
}

KitMap LoadMap(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw MapError(file.string() + ": cannot open the map file");
    std::ostringstream text;
    text << in.rdbuf();
    return ParseMap(text.str(), file.string());
}

}  // namespace kit
