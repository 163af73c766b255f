#include "daily/daily_level.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <sstream>
#include <vector>

namespace daily {
namespace {

bool LeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && LeapYear(y) ? 29 : kDays[static_cast<size_t>(m - 1)];
}

/// SplitMix64: small, fast and the same everywhere; the standard library's distributions are
/// not, so every draw below is our own arithmetic on its output.
class DayRandom {
  public:
    explicit DayRandom(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// A whole number in [0, n).
    int Below(int n) { return n <= 1 ? 0 : static_cast<int>((Next() >> 11) % uint64_t(n)); }
    /// True in `percent` of draws.
    bool Chance(int percent) { return Below(100) < percent; }

  private:
    uint64_t state_;
};

constexpr int kCols = 11;
constexpr int kStone = 8;
constexpr int kCentre = 26;
/// The modes by their number in the level file.
constexpr int kTop = 0, kRound = 1, kPets = 2;
/// A rounded level's centre in the file's rows; the level is placed lower when it is built.
constexpr int kCentreRow = 4, kCentreCol = 5;

/// Cells in one row of the honeycomb: odd rows are shifted half a ball and hold one fewer.
int RowWidth(int row) {
    return row % 2 == 1 ? kCols - 1 : kCols;
}

/// Steps between two cells of the honeycomb (odd rows shifted right).
int HexDistance(int r1, int c1, int r2, int c2) {
    const int q1 = c1 - (r1 - (r1 & 1)) / 2, q2 = c2 - (r2 - (r2 & 1)) / 2;
    const int dq = q1 - q2, dr = r1 - r2;
    return (std::abs(dq) + std::abs(dr) + std::abs(dq + dr)) / 2;
}

int RoundTo50(int v) {
    return std::max(50, (v + 25) / 50 * 50);
}

struct Layout {
    int mode = kPets;
    std::vector<int> colours;                   // ball codes 1..6
    std::vector<std::array<int, kCols>> cells;  // codes, row by row
};

/// Which cells hold a ball: the whole width, a field that narrows towards the bottom, or a
/// disc around the centre ball of a rounded level.
std::vector<std::array<bool, kCols>> Shape(DayRandom& random, int mode, int rows) {
    std::vector<std::array<bool, kCols>> mask(static_cast<size_t>(rows));
    const int taper = mode == kRound ? 0 : random.Below(3);
    // A turning field costs the proof several times a still one's frames: three rings at most,
    // and mostly with the outer ring left only on every other row (petals).
    const int radius = 3;
    const bool petals = random.Chance(60);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            bool on = c < RowWidth(r);
            if (mode == kRound) {
                const int d = HexDistance(r, c, kCentreRow, kCentreCol);
                on = on && d <= radius && !(petals && d == radius && r % 2 == 1);
            } else if (taper > 0) {
                // The lowest rows lose cells at both ends, as the shipped fields do.
                const int cut = std::max(0, r - (rows - 1 - taper)) * 2;
                on = on && c >= cut && c < RowWidth(r) - cut;
            }
            mask[static_cast<size_t>(r)][static_cast<size_t>(c)] = on;
        }
    }
    return mask;
}

/// Colours in patches: a cell mostly takes the colour of its left or upper neighbour, and the
/// right half mirrors the left, so groups of three are there to be found.
void Paint(DayRandom& random, Layout& level, const std::vector<std::array<bool, kCols>>& mask) {
    const int rows = static_cast<int>(mask.size());
    level.cells.assign(static_cast<size_t>(rows), {});
    const int k = static_cast<int>(level.colours.size());
    for (int r = 0; r < rows; ++r) {
        auto& row = level.cells[static_cast<size_t>(r)];
        const int width = RowWidth(r);
        for (int c = 0; c < width; ++c) {
            const int mirror = width - 1 - c;
            if (c > mirror) {
                row[static_cast<size_t>(c)] = row[static_cast<size_t>(mirror)];
                continue;
            }
            const int draw = random.Below(100);
            int colour = level.colours[static_cast<size_t>(random.Below(k))];
            if (c > 0 && draw < 35)
                colour = row[static_cast<size_t>(c - 1)];
            else if (r > 0 && draw < 50 &&
                     level.cells[static_cast<size_t>(r - 1)][static_cast<size_t>(c)])
                colour = level.cells[static_cast<size_t>(r - 1)][static_cast<size_t>(c)];
            row[static_cast<size_t>(c)] = colour;
        }
        for (int c = 0; c < kCols; ++c)
            if (!mask[static_cast<size_t>(r)][static_cast<size_t>(c)])
                row[static_cast<size_t>(c)] = 0;
    }
}

/// Pets in the top rows, in pairs mirrored about the middle, each in the colour of its cell.
void PlacePets(DayRandom& random, Layout& level) {
    const int pairs = 1 + random.Below(3);
    std::vector<int> columns{1, 2, 3, 4};
    for (int i = 0; i < pairs; ++i) {
        const int pick = i + random.Below(static_cast<int>(columns.size()) - i);
        std::swap(columns[static_cast<size_t>(i)], columns[static_cast<size_t>(pick)]);
        const int row = random.Below(3);
        const int c = columns[static_cast<size_t>(i)];
        auto& cells = level.cells[static_cast<size_t>(row)];
        for (int at : {c, RowWidth(row) - 1 - c}) {
            int& cell = cells[static_cast<size_t>(at)];
            if (cell >= 1 && cell <= 6) cell += 8;  // a ball's colour as a pet: 1 -> 9 ...
        }
    }
    if (random.Chance(40)) {
        int& middle = level.cells[0][5];
        if (middle >= 1 && middle <= 6) middle += 8;
    }
}

/// A few balls of the catalogue's other kinds, low in the field where shots reach them.
void PlaceSpecials(DayRandom& random, Layout& level) {
    // Power-ups, a stone, shells and now and then a black hole; no kind needs a new rule.
    static constexpr std::array<int, 12> kKinds{16, 17, 18, 19, 20, 21, 22, kStone, 23, 24, 25, 27};
    const int count = random.Below(4);
    const int rows = static_cast<int>(level.cells.size());
    for (int i = 0; i < count; ++i) {
        int kind = kKinds[static_cast<size_t>(random.Below(static_cast<int>(kKinds.size())))];
        if (kind == 27 && !random.Chance(30)) kind = 16 + random.Below(7);
        const int r = std::max(1, rows / 2 + random.Below(std::max(1, rows - rows / 2)));
        const int width = RowWidth(r);
        const int c = random.Below(width / 2);
        for (int at : {c, width - 1 - c}) {
            int& cell = level.cells[static_cast<size_t>(r)][static_cast<size_t>(at)];
            if (cell >= 1 && cell <= 6) cell = kind;
        }
    }
}

}  // namespace

std::optional<Day> Day::Parse(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    Day d;
    auto number = [&](size_t at, size_t len, int& out) {
        const char* first = text.data() + at;
        for (size_t i = 0; i < len; ++i)
            if (first[i] < '0' || first[i] > '9') return false;
        return std::from_chars(first, first + len, out).ec == std::errc{};
    };
    if (!number(0, 4, d.year) || !number(5, 2, d.month) || !number(8, 2, d.day))
        return std::nullopt;
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 ||
        d.day > DaysInMonth(d.year, d.month))
        return std::nullopt;
    return d;
}

Day Day::Of(const ark::DateTime& moment) {
    return {moment.year, moment.month, moment.day};
}

std::string Day::ToText() const {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

Day Day::Next() const {
    Day d = *this;
    if (++d.day > DaysInMonth(d.year, d.month)) {
        d.day = 1;
        if (++d.month > 12) {
            d.month = 1;
            ++d.year;
        }
    }
    return d;
}

uint64_t Digest(std::string_view text) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001B3ull;
    }
    return h;
}

std::string GenerateLevel(const Day& day, int candidate) {
    const uint64_t date =
        uint64_t(day.year) * 10000 + uint64_t(day.month) * 100 + uint64_t(day.day);
    DayRandom random(date * 1000003ull + uint64_t(candidate) * 7919ull + 0xDA11ull);

    Layout level;
    const int pick = random.Below(100);
    level.mode = pick < 60 ? kPets : pick < 90 ? kTop : kRound;
    std::vector<int> palette{1, 2, 3, 4, 5, 6};
    const int shades = random.Below(100);
    const int colours = shades < 15 ? 3 : shades < 75 ? 4 : 5;
    for (int i = 0; i < colours; ++i) {
        const int j = i + random.Below(static_cast<int>(palette.size()) - i);
        std::swap(palette[static_cast<size_t>(i)], palette[static_cast<size_t>(j)]);
        level.colours.push_back(palette[static_cast<size_t>(i)]);
    }
    const int rows = level.mode == kRound ? 2 * kCentreRow + 1 : 6 + random.Below(4);
    Paint(random, level, Shape(random, level.mode, rows));
    if (level.mode == kRound) level.cells[kCentreRow][kCentreCol] = kCentre;
    if (level.mode == kPets) PlacePets(random, level);
    PlaceSpecials(random, level);

    int balls = 0;
    for (const auto& row : level.cells)
        for (int cell : row) balls += cell != 0 && cell != kCentre;
    // Moves from the size of the field: the proof then shows the strong player wins with them.
    const int moves = level.mode == kRound ? balls / 6 + 6
                      : level.mode == kTop ? balls / 7 + 6
                                           : balls / 7 + 5;
    const bool lamps = random.Chance(50);

    std::ostringstream text;
    text << "MODE " << level.mode << "\n";
    text << "SIZE 11/" << (level.mode == kRound ? 20 : 70) << "\n";
    text << "LIMIT 0/" << moves << "\n";
    text << "COLOR LIMIT " << colours << "\n";
    // Stars from the size of the field: the strong player's wins score about 40 to 140 a ball.
    text << "STARS " << RoundTo50(balls * 20) << "/" << RoundTo50(balls * 45) << "/"
         << RoundTo50(balls * 75) << "\n";
    text << "POWERUPS " << (lamps ? "1/1/1/1" : "0/0/0/0") << "\n";
    for (const auto& row : level.cells) {
        for (int c = 0; c < kCols; ++c) text << (c ? " " : "") << row[static_cast<size_t>(c)];
        text << "\n";
    }
    return text.str();
}

}  // namespace daily
