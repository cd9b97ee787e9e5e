#include "missiongen/Wall.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "missiongen/Rng.h"
#include "missiongen/WallStats.h"

namespace missiongen {

namespace {

struct Point {
    int x;
    int y;
};

// Triangle wave in [0, 1000] with the given period.
int triangle(int t, int period) {
    int phase = ((t % period) + period) % period;
    return std::abs(phase * 2000 / period - 1000);
}

bool inShape(Shape shape, int x, int y, int height) {
    int dx = std::abs(x - 160);
    double u = (x - 160) / 160.0;
    double v = static_cast<double>(y) / height;
    switch (shape) {
        case Shape::BLOCK:
            return true;
        case Shape::PYRAMID:
            return dx * height <= 30 * height + 130 * y;
        case Shape::FUNNEL:
            return dx * height <= 170 * height - 140 * y;
        case Shape::DIAMOND:
            return dx * height <= 30 * height + 150 * (height - std::abs(2 * y - height));
        case Shape::HEART: {
            double lu = (std::abs(u) - 0.5) / 0.5;
            double lv = (v - 0.3) / 0.3;
            bool lobe = v <= 0.3 + 1e-9 ? lu * lu + lv * lv <= 1.05 : false;
            bool point = v >= 0.3 && std::abs(u) <= (1.0 - v) / 0.7 + 0.15;
            return lobe || point;
        }
        case Shape::ARCH: {
            double au = (x - 160) / 100.0;
            double av = (y - height) / (0.55 * height);
            return au * au + av * av >= 1.0;
        }
        case Shape::HOURGLASS:
            return dx * height <= 40 * height + 120 * std::abs(2 * y - height);
        case Shape::COMB: {
            static constexpr std::array<int, 4> LENGTH = {1000, 600, 850, 450};
            int band = std::min(x / 80, 3);
            int inBand = x % 80;
            return y < 40 || (inBand >= 10 && inBand <= 70 && y * 1000 < LENGTH[band] * height);
        }
        case Shape::WAVE: {
            // A gentle slope on tall walls, so every cell of the edge hangs from the one above.
            int amplitude = std::min(height * 45 / 100, 70);
            return y * 1000 < height * 1000 - amplitude * (1000 - triangle(x, 160));
        }
        case Shape::CROSS:
            return dx <= 50 || (3 * y >= height && 3 * y < 2 * height);
        case Shape::ZIGZAG: {
            int cx = 80 + 160 * triangle(y, 200) / 1000;
            return std::abs(x - cx) <= 70 || y < 20;
        }
        case Shape::TWIN_TOWERS: {
            int row = y / 20;
            return std::abs(x - 90) <= 50 || std::abs(x - 230) <= 50 || row < 2 || row % 8 == 5 ||
                   row % 8 == 6;
        }
        case Shape::WINDOWS: {
            int row = y / 20;
            int shift = (row / 5) % 2 * 80;
            int across = (x + shift) % 160;
            return !(row % 5 >= 2 && row % 5 <= 3 && across >= 50 && across <= 110);
        }
        case Shape::STAIRS:
            return x <= 300 - 40 * ((y / 40) % 7);
    }
    return false;
}

// A 3 x 5 font for the topics' symbols; '#' marks a lit pixel.
const std::array<const char*, 5>* glyph(char c) {
    static const std::array<const char*, 5> PLUS = {"...", ".#.", "###", ".#.", "..."};
    static const std::array<const char*, 5> MINUS = {"...", "...", "###", "...", "..."};
    static const std::array<const char*, 5> TIMES = {"...", "#.#", ".#.", "#.#", "..."};
    static const std::array<const char*, 5> SLASH = {"..#", "..#", ".#.", "#..", "#.."};
    static const std::array<const char*, 5> DIVIDE = {".#.", "...", "###", "...", ".#."};
    static const std::array<const char*, 5> EQUALS = {"...", "###", "...", "###", "..."};
    static const std::array<const char*, 5> PERCENT = {"#.#", "..#", ".#.", "#..", "#.#"};
    static const std::array<const char*, 5> DOT = {"...", "...", "...", "...", ".#."};
    static const std::array<const char*, 5> COLON = {"...", ".#.", "...", ".#.", "..."};
    static const std::array<const char*, 5> I = {"###", ".#.", ".#.", ".#.", "###"};
    static const std::array<const char*, 5> V = {"#.#", "#.#", "#.#", "#.#", ".#."};
    static const std::array<const char*, 5> X = {"#.#", "#.#", ".#.", "#.#", "#.#"};
    static const std::array<std::array<const char*, 5>, 10> DIGITS = {{
        {"###", "#.#", "#.#", "#.#", "###"},
        {".#.", "##.", ".#.", ".#.", "###"},
        {"###", "..#", "###", "#..", "###"},
        {"###", "..#", ".##", "..#", "###"},
        {"#.#", "#.#", "###", "..#", "..#"},
        {"###", "#..", "###", "..#", "###"},
        {"###", "#..", "###", "#.#", "###"},
        {"###", "..#", ".#.", ".#.", ".#."},
        {"###", "#.#", "###", "#.#", "###"},
        {"###", "#.#", "###", "..#", "###"},
    }};
    switch (c) {
        case '+':
            return &PLUS;
        case '-':
            return &MINUS;
        case 'x':
            return &TIMES;
        case '/':
            return &SLASH;
        case '%':
            return &PERCENT;
        case 'd':
            return &DIVIDE;
        case '=':
            return &EQUALS;
        case '.':
            return &DOT;
        case ':':
            return &COLON;
        case 'I':
            return &I;
        case 'V':
            return &V;
        case 'X':
            return &X;
        default:
            if (c >= '0' && c <= '9') {
                return &DIGITS[c - '0'];
            }
            throw std::logic_error(std::string("no glyph for ") + c);
    }
}

// Glyph pixels are one column wide and two rows high, the symbol centred on the wall.
bool onGlyph(const std::string& text, int row, int x, int rows) {
    int width = static_cast<int>(text.size()) * 4 - 1;
    int left = (grid::WIDE_ROW - width) / 2;
    int top = (rows / 2 - 5) / 2;
    int px = (x - 10) / 40 - left;
    int py = row / 2 - top;
    if (px < 0 || py < 0 || py >= 5 || px >= width || px % 4 == 3) {
        return false;
    }
    return (*glyph(text[px / 4]))[py][px % 4] == '#';
}

int isqrt(int n) {
    int r = static_cast<int>(std::sqrt(static_cast<double>(n)));
    while (r * r > n) {
        --r;
    }
    while ((r + 1) * (r + 1) <= n) {
        ++r;
    }
    return r;
}

class Painter {
  public:
    Painter(const WallSpec& spec, int colours) : _spec(spec), _colours(colours) {
        if (spec.paint == Paint::BLOBS) {
            Rng rng(spec.seed * 7919 + 17);
            for (int i = 0; i < spec.size; ++i) {
                _seeds.push_back({rng.below(321), rng.below(20 * spec.rows)});
            }
        }
    }

    int slot(int row, int x, int y) const {
        int height = 20 * _spec.rows;
        int size = std::max(1, _spec.size);
        switch (_spec.paint) {
            case Paint::HBANDS:
                return row / size % _colours;
            case Paint::VBANDS:
                return x / size % _colours;
            case Paint::DIAGONAL:
                return (x + 2 * y) / size % _colours;
            case Paint::CHEVRON:
                return (y + std::abs(x - 160) / 2) / size % _colours;
            case Paint::RINGS: {
                int dx = x - 160;
                int dy = y - height / 2;
                return isqrt(dx * dx + dy * dy) / size % _colours;
            }
            case Paint::CHECKER:
                return (x / size + y / std::max(20, size / 2)) % _colours;
            case Paint::BLOBS: {
                int best = 0;
                int bestDistance = -1;
                for (int i = 0; i < static_cast<int>(_seeds.size()); ++i) {
                    int dx = x - _seeds[i].x;
                    int dy = y - _seeds[i].y;
                    int distance = dx * dx + dy * dy;
                    if (bestDistance < 0 || distance < bestDistance) {
                        best = i;
                        bestDistance = distance;
                    }
                }
                return best % _colours;
            }
            case Paint::GLYPHS:
                if (onGlyph(_spec.glyphs, row, x, _spec.rows)) {
                    return 0;
                }
                return _colours == 1 ? 0 : 1 + row / 2 % (_colours - 1);
        }
        return 0;
    }

  private:
    const WallSpec& _spec;
    int _colours;
    std::vector<Point> _seeds;
};

bool touchesSpecial(const Cells& cells, int id) {
    for (int n : grid::neighbourIds(id)) {
        if (n >= 0 && n < static_cast<int>(cells.size()) && cells[n] != EMPTY &&
            !isCrystal(cells[n])) {
            return true;
        }
    }
    return false;
}

// Whether the cell's centre lies within a cell of a side wall, where an obstacle would block the
// lanes the pickaxe bounces along.
bool bySideWall(int id) {
    const int x = grid::centreX(grid::rowOf(id), grid::colOf(id));
    return x <= 40 || x >= 280;
}

// Whether an iron block lies within two steps of the cell (a neighbour, or a neighbour's).
bool nearIron(const Cells& cells, int id) {
    auto iron = [&](int n) {
        return n >= 0 && n < static_cast<int>(cells.size()) && cells[n] == IRON;
    };
    for (int n : grid::neighbourIds(id)) {
        if (iron(n)) {
            return true;
        }
        for (int m : grid::neighbourIds(n)) {
            if (iron(m)) {
                return true;
            }
        }
    }
    return false;
}

// Turns crystals between the rows [firstRow, lastRow] into `code`, never next to another rock,
// iron block or bomb, so obstacles stay single and no crystal is walled in; with awayFromSides
// never by a side wall, nor (iron) within two steps of another iron block, where together they
// could shut in the crystals between them.
void place(Cells& cells, Rng& rng, int code, int count, int firstRow, int lastRow,
           bool awayFromSides) {
    std::vector<int> eligible;
    for (int id = 0; id < static_cast<int>(cells.size()); ++id) {
        int row = grid::rowOf(id);
        if (isCrystal(cells[id]) && row >= firstRow && row <= lastRow &&
            !(awayFromSides && bySideWall(id))) {
            eligible.push_back(id);
        }
    }
    for (int placed = 0; placed < count; ++placed) {
        bool done = false;
        for (int attempt = 0; attempt < 500 && !eligible.empty() && !done; ++attempt) {
            int pick = rng.below(static_cast<int>(eligible.size()));
            int id = eligible[pick];
            // The last crystal of a colour stays, so the wall keeps all its colours.
            if (isCrystal(cells[id]) && !touchesSpecial(cells, id) &&
                !(awayFromSides && code == IRON && nearIron(cells, id)) &&
                std::count(cells.begin(), cells.end(), cells[id]) > 1) {
                cells[id] = code;
                done = true;
            }
            eligible.erase(eligible.begin() + pick);
        }
        if (!done) {
            throw std::logic_error("no room for an obstacle or bomb");
        }
    }
}

}  // namespace

Cells buildWall(const WallSpec& spec) {
    // Walls of this many rows or more scroll for most of their mission.
    constexpr int TALL_WALL_ROWS = 16;
    int count = grid::cellCount(spec.rows);
    if (count > grid::MAX_CELLS || spec.palette.empty()) {
        throw std::logic_error("wall too tall or without colours");
    }
    int colours = static_cast<int>(spec.palette.size());
    int height = 20 * spec.rows;
    Painter painter(spec, colours);
    Cells cells(count, EMPTY);
    for (int id = 0; id < count; ++id) {
        int row = grid::rowOf(id);
        int x = grid::centreX(row, grid::colOf(id));
        int y = grid::centreY(row);
        if (inShape(spec.shape, x, y, height)) {
            cells[id] = spec.palette[painter.slot(row, x, y)];
        }
    }
    int lowest = 0;
    for (int id = 0; id < count; ++id) {
        if (cells[id] != EMPTY) {
            lowest = grid::rowOf(id);
        }
    }

    Rng rng(spec.seed);
    // Bombs sit in the lower half, within reach from the start; obstacles anywhere but the top
    // and bottom rows.
    for (int code : spec.bombs) {
        place(cells, rng, code, 1, std::max(1, lowest / 2), lowest, false);
    }
    // Places on a copy, kept only when every item found its place.
    auto tryPlace = [&](int code, int count, int lastRow, bool awayFromSides) {
        Cells tried = cells;
        Rng tryRng = rng;
        try {
            place(tried, tryRng, code, count, 1, lastRow, awayFromSides);
        } catch (const std::logic_error&) {
            return false;
        }
        cells = std::move(tried);
        rng = tryRng;
        return true;
    };
    // No obstacle stands by a side wall, where it would block the lanes the pickaxe bounces
    // along and, with iron that never goes, could shut a corner off from every throw (unless
    // the shape, an arch's pillars, leaves no room elsewhere). A tall wall is played for long
    // and comes down to its top rows at the end: iron left below them would stand between the
    // dwarf and the last crystals and block whole fans of throws, so iron hangs only in the
    // second to fourth rows there, as many blocks as fit (a narrow top, a zigzag's, takes
    // fewer).
    if (spec.rows >= TALL_WALL_ROWS) {
        for (int irons = spec.irons; irons > 0; --irons) {
            if (tryPlace(IRON, irons, std::min(3, lowest - 1), true)) {
                break;
            }
        }
    } else if (!tryPlace(IRON, spec.irons, lowest - 1, true)) {
        place(cells, rng, IRON, spec.irons, 1, lowest - 1, false);
    }
    if (!tryPlace(ROCK, spec.rocks, lowest - 1, true)) {
        place(cells, rng, ROCK, spec.rocks, 1, lowest - 1, false);
    }

    if (spec.mirrored) {
        Cells mirrored(count, EMPTY);
        for (int id = 0; id < count; ++id) {
            mirrored[grid::mirroredId(id)] = cells[id];
        }
        cells = mirrored;
    }
    // Trailing empty cells say nothing; the last row may stay incomplete.
    while (!cells.empty() && cells.back() == EMPTY) {
        cells.pop_back();
    }
    if (std::none_of(cells.begin(), cells.end(), isCrystal)) {
        throw std::logic_error("wall without crystals");
    }
    if (!floatingItems(cells).empty()) {
        throw std::logic_error("wall with items that hang from nothing");
    }
    return cells;
}

}  // namespace missiongen
