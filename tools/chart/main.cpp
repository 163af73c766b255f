// Draws the level bot's figures per level as a PNG chart: for each level a bar of the win rate
// and bars of the share of games that reached one, two and three stars, with the chapters
// marked. One panel per bot skill found in the table. With the chapter figures, a first panel
// shows the slope of all levels: the medium bot's win rate per level with each chapter's trend
// line and rank correlation, the hard levels and breathers picked out, the strong bot's win
// rate over it.
//
//   bubble-ark-chart LEVELS_CSV OUT_PNG [--size WxH] [--chapters CHAPTERS_CSV]
//
// LEVELS_CSV and CHAPTERS_CSV are the levels.csv and chapters.csv written by tools/play_levels.
// The size is the whole picture's; the default is 1600 wide and 600 high per panel.
#include "platform/image.h"
#include "platform/painter.h"
#include "platform/paths.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ark::Color;
using ark::Hex;
using ark::Rect;
using ark::Vector2;

constexpr int kLevelsPerChapter = 20;

struct LevelRow {
    int level = 0;
    int games = 0;
    float win = 0;        // percent of games won
    float reach[4] = {};  // percent of games with at least k stars
};

struct Panel {
    int skill = 0;
    std::vector<LevelRow> rows;
};

struct ChapterRow {
    int chapter = 0, first = 0, last = 0;
    std::string rankCorrelation;  // as the table gives it, "-" when there is none
    std::vector<int> hardLevels;
};

std::vector<std::string> SplitCsv(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            cells.push_back(cell);
            cell.clear();
        } else if (c != '\r') {
            cell += c;
        }
    }
    cells.push_back(cell);
    return cells;
}

/// Reads a CSV table with a header line: `row` gets each line's cells of the named columns, in
/// the order of `names`, and may throw on a cell that is not a number. False (with a message)
/// when the file cannot be read, lacks a column or has a bad line.
bool ReadCsv(const std::string& path, const std::vector<std::string>& names,
             const std::function<void(const std::vector<std::string>&)>& row, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    if (!std::getline(in, line)) {
        error = path + " is empty";
        return false;
    }
    const std::vector<std::string> header = SplitCsv(line);
    std::vector<size_t> columns;
    for (const std::string& name : names) {
        const auto it = std::find(header.begin(), header.end(), name);
        if (it == header.end()) {
            error = path + ": the header lacks a column the chart needs";
            return false;
        }
        columns.push_back(size_t(it - header.begin()));
    }
    int lineNo = 1;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty()) continue;
        const std::vector<std::string> cells = SplitCsv(line);
        if (cells.size() < header.size()) {
            error = path + ": line " + std::to_string(lineNo) + " has too few cells";
            return false;
        }
        std::vector<std::string> picked;
        for (size_t c : columns) picked.push_back(cells[c]);
        try {
            row(picked);
        } catch (const std::exception&) {
            error = path + ": line " + std::to_string(lineNo) + " has a cell that is not a number";
            return false;
        }
    }
    return true;
}

/// The table's rows grouped by skill, levels in increasing order; false (with a message) when
/// the file cannot be read or lacks a column the chart needs.
bool ReadTable(const std::string& path, std::vector<Panel>& panels, std::string& error) {
    std::map<int, Panel> bySkill;
    const bool read = ReadCsv(
        path,
        {"level", "skill", "games", "win_pct", "stars0_pct", "stars1_pct", "stars2_pct",
         "stars3_pct"},
        [&](const std::vector<std::string>& cells) {
            LevelRow row;
            row.level = std::stoi(cells[0]);
            row.games = std::stoi(cells[2]);
            row.win = std::stof(cells[3]);
            // Reach of k stars: the games that ended with k stars or more.
            float atLeast = 0;
            for (int k = 3; k >= 0; --k) {
                atLeast += std::stof(cells[size_t(4 + k)]);
                row.reach[k] = std::min(atLeast, 100.0f);
            }
            Panel& panel = bySkill[std::stoi(cells[1])];
            panel.skill = std::stoi(cells[1]);
            panel.rows.push_back(row);
        },
        error);
    if (!read) return false;
    for (auto& [skillId, panel] : bySkill) {
        std::sort(panel.rows.begin(), panel.rows.end(),
                  [](const LevelRow& a, const LevelRow& b) { return a.level < b.level; });
        panels.push_back(panel);
    }
    if (panels.empty()) {
        error = path + " has no levels";
        return false;
    }
    return true;
}

/// The chapter figures of chapters.csv; false (with a message) when they cannot be read.
bool ReadChapters(const std::string& path, std::vector<ChapterRow>& chapters, std::string& error) {
    return ReadCsv(
        path, {"chapter", "first", "last", "medium_rank_corr", "hard_levels"},
        [&](const std::vector<std::string>& cells) {
            ChapterRow row;
            row.chapter = std::stoi(cells[0]);
            row.first = std::stoi(cells[1]);
            row.last = std::stoi(cells[2]);
            row.rankCorrelation = cells[3];
            std::istringstream levels(cells[4]);
            for (int level; levels >> level;) row.hardLevels.push_back(level);
            chapters.push_back(row);
        },
        error);
}

/// Labels in DejaVu Sans through SDL_ttf, composited into the picture; without the font the
/// chart is still drawn, only unlabelled.
class Labels {
  public:
    enum class Align { Left, Center, Right };

    Labels() {
        if (TTF_Init() != 0) return;
        started_ = true;
        const std::filesystem::path candidates[] = {
            ark::paths::AssetsDir() / "fonts" / "DejaVuSans.ttf",
            "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        };
        std::error_code ec;
        for (const auto& p : candidates)
            if (std::filesystem::is_regular_file(p, ec)) path_ = p.string();
        if (path_.empty()) std::fprintf(stderr, "bubble-ark-chart: no DejaVu Sans; no labels\n");
    }
    ~Labels() {
        for (auto& [size, font] : fonts_) TTF_CloseFont(font);
        if (started_) TTF_Quit();
    }
    Labels(const Labels&) = delete;
    Labels& operator=(const Labels&) = delete;

    /// Draws text with its vertical centre at y, aligned on x as asked.
    void Draw(ark::Painter& painter, const std::string& text, float x, float y, int size,
              Color color, Align align = Align::Left) {
        TTF_Font* font = Font(size);
        if (!font || text.empty()) return;
        SDL_Surface* raw =
            TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!raw) return;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        if (!s) return;
        int left = int(x);
        if (align == Align::Center) left -= s->w / 2;
        if (align == Align::Right) left -= s->w;
        const int top = int(y) - s->h / 2;
        SDL_LockSurface(s);
        for (int row = 0; row < s->h; ++row) {
            const auto* pixels = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(s->pixels) + row * s->pitch);
            for (int col = 0; col < s->w; ++col) {
                const float alpha = float(pixels[col] >> 24) / 255.0f;
                if (alpha > 0) painter.BlendPixel(left + col, top + row, alpha, color);
            }
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
    }

    /// The width of text at a size, 0 without the font.
    int Width(const std::string& text, int size) {
        int w = 0, h = 0;
        if (TTF_Font* font = Font(size)) TTF_SizeUTF8(font, text.c_str(), &w, &h);
        return w;
    }

  private:
    TTF_Font* Font(int size) {
        if (!started_ || path_.empty()) return nullptr;
        if (auto it = fonts_.find(size); it != fonts_.end()) return it->second;
        TTF_Font* font = TTF_OpenFont(path_.c_str(), size);
        fonts_[size] = font;
        return font;
    }

    bool started_ = false;
    std::string path_;
    std::map<int, TTF_Font*> fonts_;
};

struct Series {
    const char* name;
    Color color;
};
// Win rate in blue, the star reaches in three golds from light to deep.
const Series kSeries[] = {
    {"win rate", Hex(0x3b7dd8)},
    {"1 star", Hex(0xf3d27a)},
    {"2 stars", Hex(0xe5a823)},
    {"3 stars", Hex(0xb86e0b)},
};

/// Chapters of twenty levels, counted from 1.
int Chapter(int level) {
    return (level - 1) / kLevelsPerChapter + 1;
}

const Color kInk = Hex(0x222222), kFaint = Hex(0xdddddd), kChapterInk = Hex(0x888888);

/// A panel's plot box inside its area, with the percent scale.
struct Plot {
    float left, right, top, bottom;
    explicit Plot(Rect area)
        : left(area.x + 64),
          right(area.x + area.width - 16),
          top(area.y + 56),
          bottom(area.y + area.height - 48) {}
    float width() const { return right - left; }
    float yOf(float percent) const {
        return bottom - (bottom - top) * std::clamp(percent, 0.0f, 100.0f) / 100;
    }
};

/// A panel's title, its legend at the top right (entries listed from the right) and the
/// percent grid.
void DrawFrame(ark::Painter& painter, Labels& labels, const Plot& plot, Rect area,
               const std::string& title, const std::vector<std::pair<std::string, Color>>& legend) {
    labels.Draw(painter, title, plot.left, area.y + 22, 18, kInk);
    float lx = plot.right;
    for (const auto& [name, color] : legend) {
        lx -= float(labels.Width(name, 14)) + 8;
        labels.Draw(painter, name, lx, area.y + 22, 14, kInk);
        lx -= 18;
        painter.FillRect({lx, area.y + 15, 14, 14}, color);
        lx -= 18;
    }
    for (int p = 0; p <= 100; p += 10) {
        const float y = plot.yOf(float(p));
        painter.FillRect({plot.left, y - 0.5f, plot.width(), 1}, p == 0 ? kInk : kFaint);
        if (p % 20 == 0)
            labels.Draw(painter, std::to_string(p) + "%", plot.left - 8, y, 13, kInk,
                        Labels::Align::Right);
    }
}

void DrawPanel(ark::Painter& painter, Labels& labels, const Panel& panel, Rect area) {
    const Color ink = kInk, chapterInk = kChapterInk;
    const Plot plot(area);
    const float left = plot.left, top = plot.top, bottom = plot.bottom, plotW = plot.width();
    auto yOf = [&](float percent) { return plot.yOf(percent); };

    int maxGames = 0;
    for (const LevelRow& r : panel.rows) maxGames = std::max(maxGames, r.games);
    // The legend in the order of the bars.
    std::vector<std::pair<std::string, Color>> legend;
    for (int i = 3; i >= 0; --i) legend.push_back({kSeries[i].name, kSeries[i].color});
    DrawFrame(painter, labels, plot, area,
              "Bot skill " + std::to_string(panel.skill) + ": win rate and star reach per level (" +
                  std::to_string(maxGames) + " games a level)",
              legend);

    const size_t n = panel.rows.size();
    const float slot = plotW / float(n);
    const float gap = std::max(1.0f, slot * 0.18f);
    const float barW = (slot - gap) / 4;
    // Label every level when there is room, else every fifth.
    const int step = slot >= 22 ? 1 : (slot >= 5 ? 5 : 10);
    for (size_t i = 0; i < n; ++i) {
        const LevelRow& r = panel.rows[i];
        const float x0 = left + slot * float(i) + gap / 2;
        const float values[4] = {r.win, r.reach[1], r.reach[2], r.reach[3]};
        for (int k = 0; k < 4; ++k) {
            const float y = yOf(values[k]);
            if (bottom - y > 0.5f)
                painter.FillRect({x0 + barW * float(k), y, std::max(barW - 0.5f, 1.0f), bottom - y},
                                 kSeries[k].color);
        }
        if (r.level % step == 0 || step == 1)
            labels.Draw(painter, std::to_string(r.level), x0 + (slot - gap) / 2, bottom + 12, 12,
                        ink, Labels::Align::Center);
        // A chapter ends after every twentieth level.
        if (i + 1 < n && Chapter(r.level) != Chapter(panel.rows[i + 1].level)) {
            const float x = left + slot * float(i + 1);
            for (float y = top - 12; y < bottom; y += 8)
                painter.FillRect({x - 1, y, 2, 4}, chapterInk);
            labels.Draw(painter, "chapter " + std::to_string(Chapter(panel.rows[i + 1].level)),
                        x + 6, top - 16, 12, chapterInk);
        }
    }
    labels.Draw(painter, "level", left + plotW / 2, bottom + 34, 14, ink, Labels::Align::Center);
}

/// The slope of all levels: the medium bot's win rate as bars (hard levels red, breathers
/// green), each chapter's least-squares trend line over them and its rank correlation, and the
/// strong bot's win rate as a dark line.
void DrawSlope(ark::Painter& painter, Labels& labels, const Panel& medium, const Panel* strong,
               const std::vector<ChapterRow>& chapters, Rect area) {
    const Color ink = kInk, chapterInk = kChapterInk;
    const Color plain = Hex(0x3b7dd8), hardInk = Hex(0xd8453b), breatherInk = Hex(0x3fa34d),
                trendInk = Hex(0x10306a), strongInk = Hex(0x333333);
    const Plot plot(area);
    const float left = plot.left, top = plot.top, bottom = plot.bottom, plotW = plot.width();
    auto yOf = [&](float percent) { return plot.yOf(percent); };
    std::vector<int> hard;
    for (const ChapterRow& c : chapters)
        hard.insert(hard.end(), c.hardLevels.begin(), c.hardLevels.end());
    auto isHard = [&](int level) {
        return std::find(hard.begin(), hard.end(), level) != hard.end();
    };
    DrawFrame(
        painter, labels, plot, area,
        "The slope: the medium bot's win rate per level, each chapter's trend and rank correlation",
        {{"strong bot", strongInk},
         {"breather", breatherInk},
         {"hard level", hardInk},
         {"medium bot", plain}});

    const std::vector<LevelRow>& rows = medium.rows;
    const size_t n = rows.size();
    const float slot = plotW / float(n);
    const float gap = std::max(1.0f, slot * 0.25f);
    auto centre = [&](size_t i) { return left + slot * float(i) + slot / 2; };
    const int step = slot >= 22 ? 1 : (slot >= 5 ? 5 : 10);
    for (size_t i = 0; i < n; ++i) {
        const LevelRow& r = rows[i];
        const Color color = isHard(r.level) ? hardInk : (isHard(r.level - 1) ? breatherInk : plain);
        const float y = yOf(r.win);
        if (bottom - y > 0.5f)
            painter.FillRect({left + slot * float(i) + gap / 2, y, slot - gap, bottom - y}, color);
        if (r.level % step == 0 || step == 1)
            labels.Draw(painter, std::to_string(r.level), centre(i), bottom + 12, 12, ink,
                        Labels::Align::Center);
    }
    if (strong) {
        std::vector<Vector2> line;
        for (size_t i = 0; i < n; ++i)
            for (const LevelRow& s : strong->rows)
                if (s.level == rows[i].level) line.push_back({centre(i), yOf(s.win)});
        if (line.size() > 1) painter.Polyline(line, 2, strongInk);
    }
    for (const ChapterRow& c : chapters) {
        // The chapter's span of bars and the least-squares line of win rate over position.
        size_t from = n, to = 0;
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        int count = 0;
        for (size_t i = 0; i < n; ++i) {
            if (rows[i].level < c.first || rows[i].level > c.last) continue;
            from = std::min(from, i);
            to = std::max(to, i);
            const double x = double(i), y = rows[i].win;
            sx += x, sy += y, sxx += x * x, sxy += x * y;
            ++count;
        }
        if (count == 0) continue;
        if (from > 0) {
            const float x = left + slot * float(from);
            for (float y = top - 12; y < bottom; y += 8)
                painter.FillRect({x - 1, y, 2, 4}, chapterInk);
        }
        labels.Draw(painter,
                    "chapter " + std::to_string(c.chapter) + ": rank corr. " + c.rankCorrelation,
                    left + slot * float(from) + 6, top - 16, 12, chapterInk);
        const double d = count * sxx - sx * sx;
        if (count >= 2 && d > 0) {
            const double b = (count * sxy - sx * sy) / d, a = (sy - b * sx) / count;
            auto at = [&](size_t i) { return Vector2{centre(i), yOf(float(a + b * double(i)))}; };
            painter.Line(at(from), at(to), 3, trendInk);
        }
    }
    labels.Draw(painter, "level", left + plotW / 2, bottom + 34, 14, ink, Labels::Align::Center);
}

/// Writes a compressed PNG through SDL_image (the chart is mostly flat colour, so it shrinks to
/// a small file fit for the docs), or the game's own uncompressed writer when that fails.
bool SavePicture(const ark::Image& image, const std::string& path) {
    std::vector<uint32_t> pixels = image.pixels;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.data(), image.width, image.height, 32, image.width * 4, SDL_PIXELFORMAT_ABGR8888);
    const bool saved = surface && IMG_SavePNG(surface, path.c_str()) == 0;
    if (surface) SDL_FreeSurface(surface);
    return saved || ark::SavePng(image, path);
}

int Usage() {
    std::fprintf(stderr,
                 "usage: bubble-ark-chart LEVELS_CSV OUT_PNG [--size WxH] [--chapters CSV]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    std::string chaptersPath;
    int width = 1600, height = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--size" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width < 200 ||
                height < 100)
                return Usage();
        } else if (arg == "--chapters" && i + 1 < argc) {
            chaptersPath = argv[++i];
        } else if (arg.rfind("--", 0) == 0) {
            return Usage();
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() != 2) return Usage();

    std::vector<Panel> panels;
    std::string error;
    if (!ReadTable(files[0], panels, error)) {
        std::fprintf(stderr, "bubble-ark-chart: %s\n", error.c_str());
        return 2;
    }
    std::vector<ChapterRow> chapters;
    if (!chaptersPath.empty() && !ReadChapters(chaptersPath, chapters, error)) {
        std::fprintf(stderr, "bubble-ark-chart: %s\n", error.c_str());
        return 2;
    }
    // The slope needs the medium bot's figures; the strong bot's are drawn over them if there.
    const Panel *medium = nullptr, *strong = nullptr;
    for (const Panel& panel : panels) {
        if (panel.skill == 2) medium = &panel;
        if (panel.skill == 3) strong = &panel;
    }
    const bool slope = medium && !chaptersPath.empty();
    const int count = int(panels.size()) + (slope ? 1 : 0);
    if (height == 0) height = 600 * count;

    ark::Image image(width, height);
    ark::Painter painter(image);
    painter.Clear(Hex(0xffffff));
    Labels labels;
    const float panelH = float(height) / float(count);
    if (slope) DrawSlope(painter, labels, *medium, strong, chapters, {0, 0, float(width), panelH});
    for (size_t i = 0; i < panels.size(); ++i)
        DrawPanel(painter, labels, panels[i],
                  {0, panelH * float(i + (slope ? 1 : 0)), float(width), panelH});
    if (!SavePicture(image, files[1])) {
        std::fprintf(stderr, "bubble-ark-chart: cannot write %s\n", files[1].c_str());
        return 1;
    }
    return 0;
}
