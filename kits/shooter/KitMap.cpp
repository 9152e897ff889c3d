/*
 * Reads a map's text into a KitMap and derives its geometry. LoadMap passes a file's bytes to
 * ParseMap, which runs the Parser and then fingerprints the text. The Parser checks while it reads
 * and throws MapError at the first fault; heights of points and props wait until the last line,
 * since the architecture under them may come later. Geometry grows in stages: Boxes merges grid
 * cells, Pieces appends the file's pieces, and Solids appends the props. Positions in that
 * sequence serve as owner numbers, which Floors decodes, so the order must stay the same
 * throughout.
 */
#include "kits/shooter/KitMap.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/NumberText.h"
#include "kits/world/MaterialRecipes.h"

namespace kit {

namespace {

// Several of these limits are written out again as plain numbers in the Fail messages, so a change
// here needs the matching message changed too.
constexpr int kMinCells = 4;
constexpr int kMaxCells = 128;
constexpr float kMaxExtent = 512.0f;  // metres along either side
constexpr float kMaxHeight = 50.0f;   // of any block or piece, metres
constexpr size_t kMaxPieces = 4096;
constexpr size_t kMaxProps = 4096;
constexpr size_t kMaxPatches = 1024;
constexpr size_t kMaxRoutePoints = 64;
constexpr size_t kMaxRoutes = 2048;
constexpr size_t kMaxStarts = 64;
constexpr size_t kMaxAmmo = 256;
constexpr int kMaxRouteSet = 64;
constexpr float kHeadroom = 1.8f;    // free height a point needs above its floor
constexpr float kClearance = 0.45f;  // and free floor around it, metres

std::string Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

// Where the mission's points may stand: the ground, platforms, roofs and flights, with room around.
class Floors {
public:
    // Owner numbers run over the merged grid blocks first, then the file's pieces, then the props.
    // gridPieces_ is the size of the first group: the boxes less the ground slab. With 5 boxes,
    // owners 0 to 3 are grid blocks and owner 4 is pieces[0].
    explicit Floors(const KitMap& map)
        : field_(map.Solids(), {0.0f, 0.0f, map.width(), map.depth()}),
          gridPieces_(static_cast<int>(map.Boxes().size()) - 1),
          width_(map.width()),
          depth_(map.depth()) {
        // One entry per piece, in file order, since Allowed looks them up by position. Walls and
        // fences get false, so their tops are no place to stand.
        for (const auto& piece : map.pieces)
            allowed_.push_back(std::holds_alternative<world::Block>(piece) ||
                               std::holds_alternative<world::Building>(piece) ||
                               std::holds_alternative<world::Flight>(piece));
    }

    // The lowest place to stand at (x, z), if it is a floor one may stand on with room around it.
    std::optional<float> Lowest(glm::vec2 xz) const {
        if (!Inside(xz)) return std::nullopt;
        const auto levels = field_.StandingLevels(xz, kHeadroom);
        // Relies on the levels being sorted from the lowest and on there being at least one. If
        // the lowest is no floor, the point is refused and higher levels are not tried.
        const auto& lowest = levels.front();
        if (!Allowed(lowest.owner) || !Clear(xz, lowest.height)) return std::nullopt;
        return lowest.height;
    }

    // Unlike Lowest, this tries each level, so a point on a roof passes as well as one on the
    // ground below it. The height has some play: for a floor at 3, y may run from 2.75 up to just
    // under 4.8.
    bool Holds(const glm::vec3& point) const {
        const glm::vec2 xz{point.x, point.z};
        if (!Inside(xz)) return false;
        for (const auto& level : field_.StandingLevels(xz, kHeadroom))
            if (Allowed(level.owner) && point.y >= level.height - 0.25f &&
                point.y < level.height + kHeadroom && Clear(xz, level.height))
                return true;
        return false;
    }

private:
    bool Inside(glm::vec2 xz) const {
        // Also refuses NaN.
        return xz.x >= 0.0f && xz.x < width_ && xz.y >= 0.0f && xz.y < depth_;
    }
    bool Allowed(int owner) const {
        // A negative owner belongs to no piece and counts as floor. Grid blocks come out below 0
        // after the subtraction and props beyond the end of allowed_, so neither is a floor.
        if (owner < 0) return true;
        const int piece = owner - gridPieces_;
        return piece >= 0 && piece < static_cast<int>(allowed_.size()) &&
               allowed_[static_cast<size_t>(piece)];
    }
    // Nothing stands in the way within kClearance around the point at its floor's height.
    bool Clear(glm::vec2 xz, float height) const {
        // Probes eight points 45 degrees apart on the clearance circle. Each needs a permitted
        // level within 0.45 of the point's own height, so a wall or a deep drop fails while a
        // slope passes: a 30 degree ramp differs by about 0.26 at that distance. Points nearer
        // than that to the map's edge can fail as well, because a probe falls outside.
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) * 0.785398f;
            const glm::vec2 at = xz + glm::vec2(std::cos(a), std::sin(a)) * kClearance;
            if (!Inside(at)) return false;
            const auto levels = field_.StandingLevels(at, kHeadroom);
            if (std::none_of(levels.begin(), levels.end(), [&](auto& l) {
                    return Allowed(l.owner) && std::abs(l.height - height) <= kClearance;
                }))
                return false;
        }
        return true;
    }

    world::SolidField field_;
    int gridPieces_;
    std::vector<bool> allowed_;  // per file piece: whether its top is a floor
    float width_, depth_;
};

class Parser {
public:
    Parser(std::string_view text, std::string_view file) : text_(text), file_(file) {}

    // Works in two modes: outside the grid a line is a directive whose words are taken from
    // words_, inside it a line is a raw row of cells. Points are placed only after both final
    // checks have passed.
    KitMap Run() {
        std::istringstream in{std::string(text_)};
        std::string raw;
        bool inGrid = false;
        while (std::getline(in, raw)) {
            ++line_;
            // The file is read as binary, so Windows line ends leave a carriage return, which
            // would count as an extra cell in a grid row.
            if (!raw.empty() && raw.back() == '\r') raw.pop_back();
            if (inGrid) {
                // A row has at least 4 cells, so 'end' cannot be mistaken for one. Inside the grid
                // '#' starts no comment and may name a block. Rows are not trimmed, and a stray
                // space fails, since no block can be named by a space.
                if (Trim(raw) == "end") {
                    inGrid = false;
                    EndGrid();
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
            Directive(word);
            // Each directive takes just the words it knows; whatever is left over is an error
            // rather than being ignored.
            EndOfLine();
            if (word == "grid") inGrid = true;
        }
        if (inGrid) Fail("grid has no 'end'");
        if (map_.grid.empty()) Fail("no grid");
        PlacePoints();
        return std::move(map_);
    }

private:
    void Directive(const std::string& word) {
        if (word == "name")
            map_.name = Rest();
        else if (word == "sky")
            map_.sky = Colour();
        else if (word == "skytop")
            map_.skyTop = Colour();
        else if (word == "clouds") {
            map_.cloudCover = Bounded(0.0f, 1.0f, "cloud cover");
            map_.cloudColour = Colour();
        } else if (word == "sun")
            Sun();
        else if (word == "sundisc")
            map_.sunDisc = Bounded(0.0f, 20.0f, "the sun's disc");
        else if (word == "ambient")
            map_.ambient = Colour();
        else if (word == "bounce")
            map_.bounce = Colour();
        else if (word == "ground")
            Ground();
        else if (word == "fog") {
            map_.fogColour = Colour();
            map_.fogStart = Bounded(0.0f, 10000.0f, "fog start");
            map_.fogEnd = Bounded(0.0f, 10000.0f, "fog end");
            if (!(map_.fogEnd > map_.fogStart)) Fail("fog must end beyond where it starts");
        } else if (word == "cell") {
            // Place and Point turn cells into metres as they read, so a later change of cell size
            // would leave earlier positions at the old scale.
            if (!map_.grid.empty() || inGridSeen_) Fail("cell comes before the grid");
            map_.cell = Number();
            if (!(map_.cell >= 1.0f && map_.cell <= 16.0f)) Fail("cell size runs from 1 to 16 metres");
        } else if (word == "block")
            Block();
        else if (word == "grid") {
            if (inGridSeen_) Fail("a second grid");
            inGridSeen_ = true;
        } else if (word == "patch")
            Patch();
        else if (word == "platform")
            Platform();
        else if (word == "building")
            Building();
        else if (word == "wall")
            Wall();
        else if (word == "fence")
            Fence();
        else if (word == "stairs" || word == "ramp")
            Flight(word == "stairs");
        else if (word == "prop")
            Prop();
        else if (word == "start") {
            if (map_.starts.size() >= kMaxStarts) Fail("a map holds at most 64 start points");
            const glm::vec3 p = Point();
            map_.starts.push_back({p, Bounded(-360.0f, 360.0f, "yaw")});
            // Kept in step with map_.starts, so that PlacePoints can name this line if the point
            // turns out to have no floor.
            startLines_.push_back(line_);
        } else if (word == "route")
            Route();
        else if (word == "ammo") {
            if (map_.ammo.size() >= kMaxAmmo) Fail("a map holds at most 256 ammunition pickups");
            map_.ammo.push_back(Point());
            ammoLines_.push_back(line_);
        } else
            Fail("unknown directive '" + word + "'");
    }

    // Reports line_, which is the line being read or, during PlacePoints, the line a point came
    // from.
    [[noreturn]] void Fail(const std::string& message) const {
        throw MapError(std::string(file_) + ":" + std::to_string(line_) + ": " + message);
    }
    std::string Rest() {
        std::string rest;
        std::getline(words_, rest);
        return Trim(rest);
    }
    std::string Word(const char* what) {
        std::string word;
        if (!(words_ >> word)) Fail(std::string(what) + " is missing");
        return word;
    }
    float Number() {
        const std::string word = Word("a number");
        const std::optional<float> value = engine::ReadFloat(word);
        if (!value || !std::isfinite(*value)) Fail("'" + word + "' is not a number");
        return *value;
    }
    float Bounded(float low, float high, const std::string& what) {
        const float v = Number();
        if (!(v >= low && v <= high)) {
            std::ostringstream range;
            range << what << " runs from " << low << " to " << high;
            Fail(range.str());
        }
        return v;
    }
    int Whole() {
        const float v = Number();
        if (!(v >= 0.0f && v <= 1000.0f) || v != std::floor(v)) Fail("expected a whole number");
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
    void EndOfLine() {
        std::string extra;
        if (words_ >> extra) Fail("unexpected '" + extra + "'");
    }
    // Skips blanks first, so spaces at the end of a line are not taken for a further word.
    bool AtEnd() { return (words_ >> std::ws).eof(); }

    void Sun() {
        const float azimuth = glm::radians(Bounded(-360.0f, 360.0f, "the sun's azimuth"));
        const float elevation = glm::radians(Bounded(1.0f, 90.0f, "the sun's elevation"));
        // A unit vector towards the sun. Azimuth 0 points along -z, the side of the grid's first
        // row, and grows towards +x: azimuth 90 with elevation 30 gives about (0.87, 0.5, 0).
        map_.sun.toward = {std::sin(azimuth) * std::cos(elevation), std::sin(elevation),
                           -std::cos(azimuth) * std::cos(elevation)};
        map_.sun.colour = Colour();
        map_.sun.intensity = Bounded(0.0f, 4.0f, "the sun's intensity");
    }

    // "material[:variant]", a material of the world's set.
    std::string Material(const std::string& token, int& variant) {
        std::string name = token;
        // Without a colon, variant keeps the value the caller's Look already had.
        if (const auto colon = token.find(':'); colon != std::string::npos) {
            const std::string number = token.substr(colon + 1);
            name = token.substr(0, colon);
            // from_chars stops at the first character it cannot use, so the end pointer must be
            // checked too: '2x' is refused, and so is a colon with nothing after it.
            auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), variant);
            if (ec != std::errc{} || end != number.data() + number.size() || variant < 0 || variant > 7)
                Fail("a variant is a number from 0 to 7");
        }
        if (!world::FindMaterialRecipe(name)) Fail("unknown material '" + name + "'");
        return name;
    }
    // "material[:variant][/top[:variant]]".
    world::Look Look(const std::string& token) {
        world::Look look;
        const auto slash = token.find('/');
        look.material = Material(token.substr(0, slash), look.variant);
        if (slash != std::string::npos) look.top = Material(token.substr(slash + 1), look.topVariant);
        return look;
    }
    world::Look Look() { return Look(Word("a material")); }

    void Ground() {
        const std::string first = Word("a colour or material");
        // A leading letter means a material; anything else is read as the first of three colour
        // channels.
        if (std::isalpha(static_cast<unsigned char>(first[0]))) {
            map_.groundLook = Look(first);
            return;
        }
        // A plain colour: put the word back and read three numbers.
        std::string rest;
        std::getline(words_, rest);
        words_ = std::istringstream(first + " " + rest);
        map_.ground = Colour();
        // Clears the look, so that a material from an earlier ground line does not linger beside
        // the new colour.
        map_.groundLook = {};
    }

    // Accepts either a material or a plain colour before the height. Duplicates are refused
    // because GridRow and Boxes find a block by its symbol alone.
    void Block() {
        std::string symbol;
        if (!(words_ >> symbol) || symbol.size() != 1) Fail("a block is named by one character");
        if (symbol == ".") Fail("'.' is the open floor");
        if (!map_.grid.empty() || inGridSeen_) Fail("blocks come before the grid");
        KitMap::Block b;
        b.symbol = symbol[0];
        const std::string next = Word("a colour or material");
        if (std::isalpha(static_cast<unsigned char>(next[0]))) {
            b.look = Look(next);
            // A material block carries white here, while a plain one has its colour in both
            // fields; Boxes passes both on.
            b.colour = glm::vec3(1.0f);
        } else {
            std::string rest;
            std::getline(words_, rest);
            words_ = std::istringstream(next + " " + rest);
            b.colour = Colour();
            b.look.colour = b.colour;
        }
        b.height = Number();
        if (!(b.height > 0.0f && b.height <= kMaxHeight)) Fail("block height must be above 0 and at most 50");
        for (auto& other : map_.blocks)
            if (other.symbol == b.symbol) Fail("block '" + symbol + "' defined twice");
        map_.blocks.push_back(b);
    }

    void GridRow(const std::string& row) {
        if (row.empty()) Fail("empty grid row");
        if (row.size() < static_cast<size_t>(kMinCells) || row.size() > static_cast<size_t>(kMaxCells))
            Fail("a grid row holds 4 to 128 cells");
        // Equal lengths let width() measure the first row alone and keep the cells a true
        // rectangle.
        if (!map_.grid.empty() && row.size() != map_.grid.front().size())
            Fail("grid rows differ in length (" + std::to_string(row.size()) + " against " +
                 std::to_string(map_.grid.front().size()) + ")");
        if (map_.grid.size() >= static_cast<size_t>(kMaxCells)) Fail("a grid holds 4 to 128 rows");
        for (char c : row) {
            if (c == '.') continue;
            // This lookup is why blocks must be defined before the grid.
            if (std::none_of(map_.blocks.begin(), map_.blocks.end(), [c](auto& b) { return b.symbol == c; }))
                Fail(std::string("grid character '") + c + "' is no block");
        }
        map_.grid.push_back(row);
    }
    void EndGrid() {
        if (map_.grid.size() < static_cast<size_t>(kMinCells)) Fail("a grid holds 4 to 128 rows");
        // Both limits matter together: 128 cells of 4 metres make exactly 512 and pass, while 128
        // of 5 make 640 and fail.
        if (map_.width() > kMaxExtent || map_.depth() > kMaxExtent)
            Fail("the grid spans more than 512 metres");
    }

    void NeedGrid(const char* what) {
        if (map_.grid.empty()) Fail(std::string(what) + " after the grid");
    }
    // A position on the grid in world metres (x, z), inside the grid or on its edge.
    glm::vec2 Place() {
        // Fractions of a cell are allowed: column 2.5 and row 4 with 2 metre cells give (5, 8).
        // The far edges are included here, whereas Floors refuses points on them.
        const float col = Number();
        const float row = Number();
        const glm::vec2 p{col * map_.cell, row * map_.cell};
        if (!(p.x >= 0.0f && p.x <= map_.width() && p.y >= 0.0f && p.y <= map_.depth()))
            Fail("outside the grid");
        return p;
    }
    // The bounds apply to the number as written, in cells, and the result is in metres: 3 with 4
    // metre cells gives 12.
    float Cells(float low, float high, const std::string& what) {
        return Bounded(low, high, what) * map_.cell;
    }
    world::Side Side() {
        const std::string s = Word("a side");
        if (s == "N") return world::Side::North;
        if (s == "E") return world::Side::East;
        if (s == "S") return world::Side::South;
        if (s == "W") return world::Side::West;
        Fail("a side is N, E, S or W");
    }
    world::Opening::Kind OpeningKind(const std::string& word) {
        if (word == "door") return world::Opening::Kind::Door;
        if (word == "window") return world::Opening::Kind::Window;
        if (word == "arch") return world::Opening::Kind::Arch;
        Fail("unknown opening '" + word + "'");
    }
    void AddPiece(world::Piece piece) {
        if (map_.pieces.size() >= kMaxPieces) Fail("a map holds at most 4096 pieces");
        map_.pieces.push_back(std::move(piece));
    }
    // A rectangle from two corners given in any order; at least `least` metres each way.
    glm::vec4 Rectangle(float least) {
        // The two declarations are evaluated from left to right, so the corners are read in file
        // order. Passing both calls as function arguments would leave that order open.
        const glm::vec2 a = Place(), b = Place();
        const glm::vec4 r{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
        if (r.z - r.x < least || r.w - r.y < least) {
            std::ostringstream m;
            m << "a rectangle of at least " << least << " metres each way";
            Fail(m.str());
        }
        return r;
    }
    void Patch() {
        NeedGrid("architecture comes");
        if (map_.patches.size() >= kMaxPatches) Fail("a map holds at most 1024 patches");
        // A patch names its look before its corners, unlike the other pieces, so it must be read
        // before Rectangle runs.
        const world::Look look = Look();
        map_.patches.push_back({Rectangle(0.5f), look});
    }
    void Platform() {
        NeedGrid("architecture comes");
        const glm::vec4 r = Rectangle(0.5f);
        const float height = Bounded(0.1f, kMaxHeight, "height");
        // Members in a braced list are evaluated in order, so the look is read last, after the
        // corners and height taken above.
        AddPiece(world::Block{{r.x, 0.0f, r.y}, {r.z, height, r.w}, Look()});
    }
    void Building() {
        NeedGrid("architecture comes");
        world::Building b;
        const glm::vec4 r = Rectangle(2.0f);
        b.min = {r.x, r.y};
        b.max = {r.z, r.w};
        b.height = Bounded(2.0f, kMaxHeight, "height");
        b.look = Look();
        // The rest of the line is groups of three: the opening's kind, its side and its place in
        // cells along that side. A building may have none.
        while (!AtEnd()) {
            const auto kind = OpeningKind(Word("an opening"));
            const world::Side side = Side();
            b.openings.push_back({side, {kind, Cells(0.0f, kMaxCells, "an opening's place")}});
        }
        // The openings are checked wall by wall, because they can only be judged against the wall
        // that holds them. The building is added only once all its walls pass.
        for (const auto& wall : world::WallsOf(b))
            if (auto problem = world::CheckOpenings(wall); !problem.empty()) Fail(problem);
        AddPiece(b);
    }
    void Wall() {
        NeedGrid("architecture comes");
        const glm::vec2 from = Place(), to = Place();
        // Exact comparison works here, because the same number in the file times the same cell
        // size gives the same float.
        if (from.x != to.x && from.y != to.y) Fail("a wall runs along a row or a column");
        if (glm::distance(from, to) < 0.5f) Fail("a wall is at least half a metre long");
        const float height = Bounded(0.3f, kMaxHeight, "height");
        world::Wall wall{from, to, height, Look(), {}};
        while (!AtEnd()) {
            const auto kind = OpeningKind(Word("an opening"));
            wall.openings.push_back({kind, Cells(0.0f, kMaxCells, "an opening's place")});
        }
        if (auto problem = world::CheckOpenings(wall); !problem.empty()) Fail(problem);
        AddPiece(wall);
    }
    void Fence() {
        NeedGrid("architecture comes");
        const glm::vec2 from = Place(), to = Place();
        if (from.x != to.x && from.y != to.y) Fail("a fence runs along a row or a column");
        if (glm::distance(from, to) < 0.5f) Fail("a fence is at least half a metre long");
        AddPiece(world::Fence{from, to, Look()});
    }
    void Flight(bool steps) {
        NeedGrid("architecture comes");
        world::Flight f;
        f.steps = steps;
        const glm::vec2 top = Place();  // the middle of its top edge, where it meets what it climbs to
        f.towards = Side();
        f.width = Cells(0.0f, kMaxCells, "width");
        if (!(f.width >= 1.0f && f.width <= 20.0f)) Fail("a flight is 1 to 20 metres wide");
        // A ramp states its length between width and height; for stairs that word is absent and
        // the length follows from the step count.
        if (!steps) f.length = Cells(0.0f, kMaxCells, "length");
        f.height = Bounded(0.25f, 20.0f, "height");
        // The height must be set by now, since the number of steps depends on it.
        if (steps) f.length = static_cast<float>(f.stepCount()) * world::kStepRun;
        // A ramp rising 2 metres over 3 climbs at about 33.7 degrees and is refused; over 4 metres
        // it is about 26.6 and passes.
        if (!steps &&
            !(f.length > 0.0f && std::atan2(f.height, f.length) <= glm::radians(world::kMaxRampDegrees)))
            Fail("a ramp may rise at most 30 degrees");
        f.look = Look();
        // The file gives the top edge, so the foot lies one length back against the climb. Place
        // has already checked the top, but a long flight can still run off the grid at its foot.
        f.foot = top - world::Towards(f.towards) * f.length;
        if (!(f.foot.x >= 0.0f && f.foot.x <= map_.width() && f.foot.y >= 0.0f && f.foot.y <= map_.depth()))
            Fail("outside the grid");
        AddPiece(f);
    }
    // A prop without a stated variant gets one from its position in the list: the third gets 2 * 7
    // + 3 = 17. The same file thus gives the same result each time, but inserting a prop shifts
    // the defaults of those after it.
    void Prop() {
        NeedGrid("props come");
        if (map_.props.size() >= kMaxProps) Fail("a map holds at most 4096 props");
        const std::string kind = Word("a prop");
        world::PropPlacement prop;
        prop.kind = world::FindProp(kind);
        if (!prop.kind) Fail("unknown prop '" + kind + "'");
        const glm::vec2 at = Place();
        // The height is provisional; PlacePoints sets it from the architecture.
        prop.position = {at.x, 0.0f, at.y};
        prop.yaw = Bounded(-360.0f, 360.0f, "yaw");
        // Unless the file says, the place chooses the colour.
        prop.variant = AtEnd() ? static_cast<int>(map_.props.size() * 7 + 3) : Whole();
        map_.props.push_back(prop);
    }

    // Does not check the bounds as Place does; a point outside the grid is refused later, when
    // Floors finds no level for it.
    glm::vec3 Point() {
        if (map_.grid.empty()) Fail("points come after the grid");
        const float col = Number();
        const float row = Number();
        return {col * map_.cell, 0.0f, row * map_.cell};  // onto its floor once the whole map is read
    }
    void Route() {
        const int set = Whole();
        if (set > kMaxRouteSet) Fail("route set number too large");
        // routes_ counts over all sets together, so the limit is for the map and not for one set.
        if (routes_ >= kMaxRoutes) Fail("a map holds at most 2048 routes");
        KitMap::Route route;
        std::vector<int> lines;
        while (!AtEnd()) {
            if (route.size() >= kMaxRoutePoints) Fail("a route holds at most 64 points");
            route.push_back(Point());
        }
        if (route.empty()) Fail("a route needs at least one point");
        // Sets may come in any order. Naming set 3 first creates sets 0 to 2 as empty ones, to be
        // filled later or left empty.
        if (map_.routeSets.size() <= static_cast<size_t>(set))
            map_.routeSets.resize(static_cast<size_t>(set) + 1);
        map_.routeSets[static_cast<size_t>(set)].push_back(std::move(route));
        // Holds indexes rather than pointers, because later routes can make these vectors grow and
        // move their contents.
        routeLines_.push_back(
            {static_cast<size_t>(set), map_.routeSets[static_cast<size_t>(set)].size() - 1, line_});
        ++routes_;
    }

    // Every point onto the floor it stands on, and every prop onto the floor below it.
    void PlacePoints() {
        // A prop stands on whatever is under its middle: the ground, a platform, a roof.
        const world::SolidField architecture(PiecesOnly(), {0.0f, 0.0f, map_.width(), map_.depth()});
        // Props are settled before the points, and against the pieces alone, as their own solids
        // are not at the right height yet.
        for (auto& prop : map_.props)
            prop.position.y =
                architecture.StandingLevels({prop.position.x, prop.position.z}, 0.0f).front().height;
        // Must follow the loop above: Floors takes its solids from the whole map, props included,
        // so their final heights decide which points they block.
        const Floors floors(map_);
        auto place = [&](glm::vec3& p, int line) {
            // Puts the reported line back to where the point was written; otherwise an error would
            // name the last line of the file.
            line_ = line;
            const auto level = floors.Lowest({p.x, p.z});
            if (!level) Fail("point is not on open floor");
            p.y = *level;
        };
        for (size_t i = 0; i < map_.starts.size(); ++i) place(map_.starts[i].position, startLines_[i]);
        for (size_t i = 0; i < map_.ammo.size(); ++i) place(map_.ammo[i], ammoLines_[i]);
        for (const auto& r : routeLines_)
            for (auto& p : map_.routeSets[r.set][r.route]) place(p, r.line);
    }
    // The same numbering as KitMap::Solids but without the props, whose heights depend on this
    // result.
    std::vector<world::Solid> PiecesOnly() const {
        std::vector<world::Solid> solids;
        const auto pieces = map_.Pieces();
        for (size_t i = 0; i < pieces.size(); ++i)
            world::AppendSolids(pieces[i], static_cast<int>(i), solids);
        return solids;
    }

    struct RouteLine {
        size_t set, route;
        int line;
    };
    std::string_view text_;
    std::string_view file_;
    int line_ = 0;
    // Set by the 'grid' line itself, before any row has been stored.
    bool inGridSeen_ = false;
    // What is left of the current directive's line. Each reader takes words off its front, so the
    // order of calls is the order of the file's syntax.
    std::istringstream words_;
    KitMap map_;
    std::vector<int> startLines_, ammoLines_;
    std::vector<RouteLine> routeLines_;
    size_t routes_ = 0;
};

}  // namespace

float KitMap::width() const {
    return grid.empty() ? 0.0f : static_cast<float>(grid.front().size()) * cell;
}
float KitMap::depth() const {
    return static_cast<float>(grid.size()) * cell;
}

bool KitMap::OnFloor(const glm::vec3& point) const {
    if (grid.empty()) return false;
    return Floors(*this).Holds(point);
}

// Box 0 is the ground slab, 1 metre thick with its top at y = 0. Pieces skips it by index and
// Floors subtracts it from the count, so it must stay first.
std::vector<KitMap::Box> KitMap::Boxes() const {
    std::vector<Box> boxes;
    const float slab = 1.0f;
    boxes.push_back(
        {{width() * 0.5f, -slab * 0.5f, depth() * 0.5f}, {width(), slab, depth()}, ground, groundLook});
    // Greedy rectangles: widen along the row, then grow down while the whole span matches.
    std::vector<std::string> left = grid;
    // Covered cells are turned into '.' in the copy, so none is used twice. Rows 'AAB.' and 'AA..'
    // give one box of 2 by 2 cells for A and one single cell for B.
    for (size_t r = 0; r < left.size(); ++r) {
        for (size_t c = 0; c < left[r].size(); ++c) {
            const char symbol = left[r][c];
            if (symbol == '.') continue;
            size_t w = 1;
            while (c + w < left[r].size() && left[r][c + w] == symbol) ++w;
            size_t h = 1;
            // The length test keeps the iterators below within the row, should a grid not built by
            // the Parser have uneven rows.
            while (r + h < left.size() && left[r + h].size() == left[r].size() &&
                   std::all_of(left[r + h].begin() + static_cast<long>(c),
                               left[r + h].begin() + static_cast<long>(c + w),
                               [symbol](char x) { return x == symbol; }))
                ++h;
            for (size_t rr = r; rr < r + h; ++rr)
                std::fill_n(left[rr].begin() + static_cast<long>(c), w, '.');
            const auto it =
                std::find_if(blocks.begin(), blocks.end(), [symbol](auto& b) { return b.symbol == symbol; });
            // The Parser refuses unknown symbols; in a grid filled by other means such cells yield
            // no box.
            if (it == blocks.end()) continue;
            const glm::vec3 size{static_cast<float>(w) * cell, it->height, static_cast<float>(h) * cell};
            const glm::vec3 corner{static_cast<float>(c) * cell, 0.0f, static_cast<float>(r) * cell};
            boxes.push_back({corner + size * 0.5f, size, it->colour, it->look});
        }
    }
    return boxes;
}

std::vector<world::Piece> KitMap::Pieces() const {
    std::vector<world::Piece> all;
    const auto boxes = Boxes();
    // Starts at 1 to leave out the ground slab. Grid blocks must precede the file's pieces, as the
    // owner numbers in Floors assume.
    for (size_t i = 1; i < boxes.size(); ++i)
        all.push_back(world::Block{boxes[i].centre - boxes[i].size * 0.5f,
                                   boxes[i].centre + boxes[i].size * 0.5f, boxes[i].look});
    all.insert(all.end(), pieces.begin(), pieces.end());
    return all;
}

std::vector<world::Solid> KitMap::Solids() const {
    std::vector<world::Solid> solids;
    const auto all = Pieces();
    for (size_t i = 0; i < all.size(); ++i) world::AppendSolids(all[i], static_cast<int>(i), solids);
    // Props take the numbers that follow the last piece. Shades begins at the same number, so a
    // prop has one owner number in both lists.
    for (size_t i = 0; i < props.size(); ++i)
        world::AppendPropSolids(props[i], static_cast<int>(all.size() + i), false, solids);
    return solids;
}

std::vector<world::Solid> KitMap::Shades() const {
    std::vector<world::Solid> shades;
    const int first = static_cast<int>(Pieces().size());
    for (size_t i = 0; i < props.size(); ++i)
        world::AppendPropSolids(props[i], first + static_cast<int>(i), true, shades);
    return shades;
}

KitMap ParseMap(std::string_view text, std::string_view fileName) {
    KitMap map = Parser(text, fileName).Run();
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a
    // Hashes the raw text, so even a changed comment or line end gives a new fingerprint. The cast
    // keeps characters above 127 from being sign-extended where char is signed, which would change
    // the hash between platforms.
    for (char c : text) h = (h ^ static_cast<std::uint8_t>(c)) * 1099511628211ull;
    map.fingerprint = h;
    return map;
}

KitMap LoadMap(const std::filesystem::path& file) {
    // Binary mode keeps the bytes as they are in the file, so the fingerprint does not depend on
    // how a platform translates line ends.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw MapError(file.string() + ": cannot open the map file");
    std::ostringstream text;
    text << in.rdbuf();
    return ParseMap(text.str(), file.string());
}

}  // namespace kit
