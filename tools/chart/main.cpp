// Draws the level bot's figures per level as a PNG chart: for each level a bar of the win rate
// and bars of the share of games that reached one, two and three stars, with the chapters
// marked. One panel per bot skill found in the table.
//
//   bubble-ark-chart LEVELS_CSV OUT_PNG [--size WxH]
//
// LEVELS_CSV is the levels.csv written by tools/play_levels. The size is the whole picture's;
// the default is 1600 wide and 600 high per skill.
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

/// The table's rows grouped by skill, levels in increasing order; false (with a message) when
/// the file cannot be read or lacks a column the chart needs.
bool ReadTable(const std::string& path, std::vector<Panel>& panels, std::string& error) {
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
    auto column = [&](const std::string& name) {
        const auto it = std::find(header.begin(), header.end(), name);
        return it == header.end() ? -1 : int(it - header.begin());
    };
    const int level = column("level"), skill = column("skill"), games = column("games"),
              win = column("win_pct");
    int stars[4];
    for (int k = 0; k < 4; ++k) stars[k] = column("stars" + std::to_string(k) + "_pct");
    for (int c : {level, skill, games, win, stars[0], stars[1], stars[2], stars[3]}) {
        if (c < 0) {
            error = path + ": the header lacks a column the chart needs";
            return false;
        }
    }
    std::map<int, Panel> bySkill;
    int lineNo = 1;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty()) continue;
        const std::vector<std::string> cells = SplitCsv(line);
        if (cells.size() < header.size()) {
            error = path + ": line " + std::to_string(lineNo) + " has too few cells";
            return false;
        }
        try {
            LevelRow row;
            row.level = std::stoi(cells[level]);
            row.games = std::stoi(cells[games]);
            row.win = std::stof(cells[win]);
            // Reach of k stars: the games that ended with k stars or more.
            float atLeast = 0;
            for (int k = 3; k >= 0; --k) {
                atLeast += std::stof(cells[stars[k]]);
                row.reach[k] = std::min(atLeast, 100.0f);
            }
            Panel& panel = bySkill[std::stoi(cells[skill])];
            panel.skill = std::stoi(cells[skill]);
            panel.rows.push_back(row);
        } catch (const std::exception&) {
            error = path + ": line " + std::to_string(lineNo) + " has a cell that is not a number";
            return false;
        }
    }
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

void DrawPanel(ark::Painter& painter, Labels& labels, const Panel& panel, Rect area) {
    const Color ink = Hex(0x222222), faint = Hex(0xdddddd), chapterInk = Hex(0x888888);
    const float left = area.x + 64, right = area.x + area.width - 16;
    const float top = area.y + 56, bottom = area.y + area.height - 48;
    const float plotW = right - left, plotH = bottom - top;
    auto yOf = [&](float percent) {
        return bottom - plotH * std::clamp(percent, 0.0f, 100.0f) / 100;
    };

    int maxGames = 0;
    for (const LevelRow& r : panel.rows) maxGames = std::max(maxGames, r.games);
    labels.Draw(painter,
                "Bot skill " + std::to_string(panel.skill) +
                    ": win rate and star reach per level (" + std::to_string(maxGames) +
                    " games a level)",
                left, area.y + 22, 18, ink);

    // Legend at the top right, in the order of the bars.
    float lx = right;
    for (int i = 3; i >= 0; --i) {
        lx -= labels.Width(kSeries[i].name, 14) + 8;
        labels.Draw(painter, kSeries[i].name, lx, area.y + 22, 14, ink);
        lx -= 18;
        painter.FillRect({lx, area.y + 15, 14, 14}, kSeries[i].color);
        lx -= 18;
    }

    for (int p = 0; p <= 100; p += 10) {
        const float y = yOf(float(p));
        painter.FillRect({left, y - 0.5f, plotW, 1}, p == 0 ? ink : faint);
        if (p % 20 == 0)
            labels.Draw(painter, std::to_string(p) + "%", left - 8, y, 13, ink,
                        Labels::Align::Right);
    }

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
    std::fprintf(stderr, "usage: bubble-ark-chart LEVELS_CSV OUT_PNG [--size WxH]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    int width = 1600, height = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--size" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width < 200 ||
                height < 100)
                return Usage();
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
    if (height == 0) height = 600 * int(panels.size());

    ark::Image image(width, height);
    ark::Painter painter(image);
    painter.Clear(Hex(0xffffff));
    Labels labels;
    const float panelH = float(height) / float(panels.size());
    for (size_t i = 0; i < panels.size(); ++i)
        DrawPanel(painter, labels, panels[i], {0, panelH * float(i), float(width), panelH});
    if (!SavePicture(image, files[1])) {
        std::fprintf(stderr, "bubble-ark-chart: cannot write %s\n", files[1].c_str());
        return 1;
    }
    return 0;
}
