/*
 * Draws labels by rendering their lines with SDL_ttf into textures and placing those as quads.
 * Draw turns canvas units into output pixels, picks a face from the shared Fonts, breaks the text
 * into lines and, for best fit, shrinks it. Textures are rebuilt only when the raster key or the
 * device changes. The glyphs are rendered white and coloured when the quad is drawn, so fades and
 * tints cost no new raster.
 */
#include "platform/ui_text.h"

#include "media/ui_draw_context.h"
#include "platform/log.h"
#include "platform/paths.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ark {
namespace {

constexpr int kMaxPixelSize = 512;

/// The DejaVu faces by size. Fonts stay open for the life of the process: labels come and go
/// every scene, opening a face is the slow part, and there are only a few sizes in use.
class Fonts {
  public:
    static Fonts& Get() {
        static Fonts f;
        return f;
    }

    ~Fonts() {
        // This body runs before the members are destroyed, so the faces close while their file
        // bytes still exist. The library is shut down only if it was started here.
        for (auto& [key, font] : faces_)
            if (font) TTF_CloseFont(font);
        if (startedLibrary_) TTF_Quit();
    }

    // Returns a face that stays owned by this cache, or null. Sizes are clamped first, so every
    // request above the limit shares one face.
    TTF_Font* Face(bool bold, int pixels) {
        if (!Ready()) return nullptr;
        pixels = std::clamp(pixels, 1, kMaxPixelSize);
        const auto key = std::make_pair(bold, pixels);
        if (auto it = faces_.find(key); it != faces_.end()) return it->second;
        TTF_Font* font = nullptr;
        // SDL_RWFromConstMem does not copy, so the bytes must neither move nor go away while a
        // face is open. The 1 passed to TTF_OpenFontRW hands it the stream to close, even when
        // opening fails.
        if (const std::vector<char>& data = File(bold); !data.empty()) {
            // Each size reads the file's tables from memory instead of from the disk again.
            if (SDL_RWops* rw = SDL_RWFromConstMem(data.data(), int(data.size())))
                font = TTF_OpenFontRW(rw, 1, pixels);
        }
        if (!font)
            Fail(std::string("cannot open DejaVu Sans") + (bold ? " Bold" : "") + ": " +
                 TTF_GetError());
        // A failure is stored as null too, so a broken size is not tried again each frame.
        faces_[key] = font;
        return font;
    }

  private:
    bool Ready() {
        // Starting the library is tried once; later calls return the remembered result.
        if (!tried_) {
            tried_ = true;
            if (TTF_WasInit()) {
                ready_ = true;
            } else {
                ready_ = startedLibrary_ = TTF_Init() == 0;
            }
            if (!ready_) Fail(std::string("cannot start the font library: ") + TTF_GetError());
        }
        return ready_;
    }
    std::string Path(bool bold) {
        const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
        // A copy shipped with the assets wins over the system's.
        const std::filesystem::path candidates[] = {
            paths::AssetsDir() / "fonts" / file,
            std::filesystem::path("/usr/share/fonts/truetype/dejavu") / file,
        };
        // The error_code form makes a missing folder count as "no file" instead of throwing.
        std::error_code ec;
        for (const auto& p : candidates)
            if (std::filesystem::is_regular_file(p, ec)) return p.string();
        return {};
    }
    /// The face's file, read once; empty when it is missing or unreadable.
    const std::vector<char>& File(bool bold) {
        std::vector<char>& data = files_[bold ? 1 : 0];
        bool& tried = triedFile_[bold ? 1 : 0];
        // A flag of its own, since empty data also means a failed read; without it a missing file
        // would be searched for again at each new size.
        if (!tried) {
            tried = true;
            if (const std::string path = Path(bold); !path.empty()) {
                std::error_code ec;
                const auto size = std::filesystem::file_size(path, ec);
                std::ifstream in(path, std::ios::binary);
                // The upper bound also keeps the size within the int that Face passes to SDL.
                if (!ec && size > 0 && size < (uint64_t(1) << 30)) {
                    data.resize(size_t(size));
                    // After a short read everything is dropped, so no partial font reaches the
                    // library.
                    if (!in.read(data.data(), std::streamsize(size))) data.clear();
                }
            }
        }
        return data;
    }
    void Fail(const std::string& message) {
        // Only the first failure is logged, or each label and size could add its own line.
        if (!warned_) log::Error("UI text: " + message + "; labels will not be drawn");
        warned_ = true;
    }

    bool tried_ = false, ready_ = false, warned_ = false, startedLibrary_ = false;
    // Declared before the faces: a face reads its file's bytes until it is closed.
    std::vector<char> files_[2];
    bool triedFile_[2] = {false, false};
    std::map<std::pair<bool, int>, TTF_Font*> faces_;
};

/// Words broken into lines no wider than `width` pixels; a word longer than that gets a line of
/// its own.
std::vector<std::string> Wrap(TTF_Font* font, const std::string& paragraph, int width) {
    std::vector<std::string> lines;
    std::string line;
    size_t i = 0;
    // The bound includes size() so that an empty paragraph still passes through once; the last
    // word sets i to size() + 1, which ends the loop.
    while (i <= paragraph.size()) {
        const size_t space = std::min(paragraph.find(' ', i), paragraph.size());
        const std::string word = paragraph.substr(i, space - i);
        // Greedy filling: the whole candidate line is measured, not the word alone, so spaces and
        // kerning count.
        const std::string tried = line.empty() ? word : line + " " + word;
        int w = 0, h = 0;
        TTF_SizeUTF8(font, tried.c_str(), &w, &h);
        // Without the empty test, a word that is too wide would first push an empty line.
        if (w > width && !line.empty()) {
            lines.push_back(line);
            line = word;
        } else {
            line = tried;
        }
        i = space + 1;
    }
    // An empty paragraph yields one empty line, which keeps blank lines in the text visible as
    // height.
    lines.push_back(line);
    return lines;
}

// Splits at newlines first, then wraps each paragraph; a wrapWidth of 0 turns wrapping off. "a\n"
// gives two lines, the second empty, and the result always has at least one line.
std::vector<std::string> Lines(TTF_Font* font, const std::string& text, int wrapWidth) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string paragraph = text.substr(start, end - start);
        if (wrapWidth > 0) {
            for (std::string& l : Wrap(font, paragraph, wrapWidth)) lines.push_back(std::move(l));
        } else {
            lines.push_back(paragraph);
        }
        if (end >= text.size()) break;
        start = end + 1;
    }
    return lines;
}

struct Measure {
    int width = 0, height = 0;
};

Measure MeasureLines(TTF_Font* font, const std::vector<std::string>& lines, float lineSpacing) {
    Measure m;
    for (const std::string& l : lines) {
        int w = 0, h = 0;
        if (!l.empty()) TTF_SizeUTF8(font, l.c_str(), &w, &h);
        m.width = std::max(m.width, w);
    }
    const int skip = int(std::lround(TTF_FontLineSkip(font) * lineSpacing));
    // The last line needs its full height and the others one skip each: height 20, skip 24 and
    // three lines give 20 + 2 * 24 = 68. Draw must step by the same skip, or lines would miss the
    // image.
    m.height = TTF_FontHeight(font) + skip * (int(lines.size()) - 1);
    return m;
}

/// Copies the coverage of a white rendering into `image` at (x, y), keeping the stronger alpha
/// where lines overlap.
void BlitCoverage(SDL_Surface* rendered, Image& image, int x, int y) {
    // Takes over the surface and frees it on every path. Null, from a failed rendering, just
    // leaves that line out.
    if (!rendered) return;
    // RGBA32 has the bytes in the order R, G, B, A on any machine, which is why alpha is at offset
    // 3 below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return;
    SDL_LockSurface(rgba);
    for (int row = 0; row < rgba->h; ++row) {
        // Rows are stepped by pitch, as a surface may pad them beyond four bytes per pixel.
        const auto* src = static_cast<const uint8_t*>(rgba->pixels) + row * rgba->pitch;
        for (int col = 0; col < rgba->w; ++col) {
            const uint8_t a = src[col * 4 + 3];
            if (a == 0) continue;
            const uint8_t old = PixelA(image.Get(x + col, y + row));
            image.Set(x + col, y + row, PackRgba(255, 255, 255, std::max(a, old)));
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
}

// Everything that shapes the pixels of the textures. A new setting that changes the raster must be
// added here, or old pictures stay in use. Colours and vertical alignment are absent because they
// apply only when the quad is drawn.
struct RasterKey {
    std::string text;
    int pixels = 0;
    bool bold = false;
    int outline = 0;
    int wrapWidth = 0;
    float lineSpacing = 1;
    float alignX = 0;
    bool operator==(const RasterKey&) const = default;
};

float AlignX(TextAnchor a) {
    // The anchors count row by row, three to a row: 5 gives column 2, so 1 (right), and row 1, so
    // 0.5 (middle) in AlignY.
    return float(int(a) % 3) / 2.0f;
}
/// 1 for the top row, 0.5 for the middle, 0 for the bottom.
float AlignY(TextAnchor a) {
    return 1.0f - float(int(a) / 3) / 2.0f;
}

}  // namespace

// The textures of one label, with the key and device they were made for; both must match before
// they are used again.
struct Text::Cache {
    RasterKey key;
    media::DrawDevice* device = nullptr;
    media::TextureId fill, outline;
    Vector2 imageSize;    // pixels, outline padding included
    Vector2 contentSize;  // pixels, without the padding
    int padding = 0;

    void Release() {
        // Only the live device can free its textures; a closed one took them with it.
        if (device && device == media::DrawDevice::Current()) {
            if (fill) device->FreeTexture(fill);
            if (outline) device->FreeTexture(outline);
        }
        // The ids are forgotten even when nothing was freed, so a second call does nothing.
        fill = outline = {};
        device = nullptr;
    }
};

Text::Text() {
    // Labels let pointer hits through unless this is switched on later.
    raycastTarget = false;
}
// Defined here because deleting the cache needs the complete Cache type. Textures are freed in
// OnDestroy, not here.
Text::~Text() = default;

void Text::OnDestroy() {
    if (cache_) cache_->Release();
}

Vector2 Text::PreferredSize() const {
    TTF_Font* font = Fonts::Get().Face(bold, int(std::lround(fontSize)));
    if (!font || text.empty()) return {};
    const Measure m = MeasureLines(font, Lines(font, text, 0), lineSpacing);
    // Faces come in whole, limited sizes, so the measure is scaled to the real one: size 14.4 is
    // measured at 14 and multiplied by 14.4 / 14. Wrapping is ignored; only newlines break lines.
    const float k = fontSize / float(std::clamp(int(std::lround(fontSize)), 1, kMaxPixelSize));
    return {m.width * k, m.height * k};
}

void Text::Draw(media::UiDrawContext& ctx) {
    if (text.empty() || ctx.pixelsPerUnit <= 0) return;
    const Color fillColor = ctx.Faded(color * stateTint());
    if (fillColor.a <= 0) return;

    const float ppu = ctx.pixelsPerUnit;
    // Sizes are in output pixels, so text stays sharp at any canvas scale: size 16 at 1.5 pixels
    // per unit becomes 24. For outline and wrap width 0 means off, hence the minimum of 1 when
    // they are on.
    RasterKey key{text,
                  std::max(1, int(std::lround(fontSize * ppu))),
                  bold,
                  outline ? std::max(1, int(std::lround(outlineThickness * ppu))) : 0,
                  wrap ? std::max(1, int(ctx.rect.width * ppu)) : 0,
                  lineSpacing,
                  AlignX(alignment)};
    TTF_Font* font = Fonts::Get().Face(bold, key.pixels);
    if (!font) return;
    std::vector<std::string> lines = Lines(font, text, key.wrapWidth);
    if (bestFit) {
        // Shrink in proportion to the overflow; a couple of rounds settle the rounding.
        const int minPixels = std::max(1, int(std::lround(minFontSize * ppu)));
        for (int round = 0; round < 4 && key.pixels > minPixels; ++round) {
            const Measure m = MeasureLines(font, lines, lineSpacing);
            const float k = std::min({1.0f, ctx.rect.width * ppu / std::max(1, m.width),
                                      ctx.rect.height * ppu / std::max(1, m.height)});
            if (k >= 1) break;
            // Each round loses at least one pixel but stops at the minimum: 40 pixels with text
            // 300 wide in a space of 200 gives 26.
            key.pixels = std::max(minPixels, std::min(key.pixels - 1, int(key.pixels * k)));
            font = Fonts::Get().Face(bold, key.pixels);
            if (!font) return;
            // Smaller glyphs may wrap into fewer lines, so the text is broken again before the
            // next measure.
            lines = Lines(font, text, key.wrapWidth);
        }
    }

    if (!cache_) cache_ = std::make_unique<Cache>();
    Cache& cache = *cache_;
    // A device opened anew may sit at the old one's address; its ids then name other pictures
    // (or none), which the size check notices.
    const bool stale = cache.device == &ctx.device && cache.fill &&
                       !(ctx.device.TextureSize(cache.fill) == cache.imageSize);
    // Dropped before Release runs, which would otherwise free pictures on the new device that
    // belong to others.
    if (stale) cache.fill = cache.outline = {};
    if (stale || !(cache.key == key) || cache.device != &ctx.device) {
        cache.Release();
        const Measure m = MeasureLines(font, lines, lineSpacing);
        const int pad = key.outline;
        // The padding on all four sides leaves room for the outline.
        Image fill(m.width + 2 * pad, m.height + 2 * pad);
        Image rim = pad ? Image(fill.width, fill.height) : Image();
        const int skip = int(std::lround(TTF_FontLineSkip(font) * lineSpacing));
        const SDL_Color white{255, 255, 255, 255};
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].empty()) continue;
            int w = 0, h = 0;
            TTF_SizeUTF8(font, lines[i].c_str(), &w, &h);
            // Shorter lines shift within the widest one: widths 200 and 120 with alignX 0.5 give
            // 40.
            const int x = int(std::lround((m.width - w) * key.alignX));
            const int y = int(i) * skip;
            BlitCoverage(TTF_RenderUTF8_Blended(font, lines[i].c_str(), white), fill, x + pad,
                         y + pad);
            if (pad) {
                // The outline is a setting of the shared face, so it goes back to 0 at once;
                // otherwise later measures and fills, in other labels too, would include it.
                TTF_SetFontOutline(font, pad);
                // No padding is added here, as the outlined rendering is already larger by pad on
                // each side and so lines up with the fill.
                BlitCoverage(TTF_RenderUTF8_Blended(font, lines[i].c_str(), white), rim, x, y);
                TTF_SetFontOutline(font, 0);
            }
        }
        cache.key = key;
        cache.device = &ctx.device;
        cache.fill = ctx.device.CreateTexture(fill);
        if (pad) cache.outline = ctx.device.CreateTexture(rim);
        // The stale check above compares this with the size the device reports.
        cache.imageSize = {float(fill.width), float(fill.height)};
        cache.contentSize = {float(m.width), float(m.height)};
        cache.padding = pad;
    }

    // The text block (without its outline) is aligned in the rect; the outline spills over.
    const Rect& r = ctx.rect;
    // Back from pixels to canvas units, the space of ctx.rect.
    const Vector2 content = cache.contentSize / ppu;
    const float pad = cache.padding / ppu;
    const Rect quad{r.x + (r.width - content.x) * AlignX(alignment) - pad,
                    r.y + (r.height - content.y) * AlignY(alignment) - pad, cache.imageSize.x / ppu,
                    cache.imageSize.y / ppu};
    if (cache.outline) {
        // The rim fades with the text's own alpha and the state tint's, but keeps its own colour.
        const Color rim = ctx.Faded({outlineColor.r, outlineColor.g, outlineColor.b,
                                     outlineColor.a * color.a * stateTint().a});
        ctx.Quad(cache.outline, quad, {0, 0, 1, 1}, rim, true);
    }
    // Drawn after the rim, so that the letters cover its inner part.
    ctx.Quad(cache.fill, quad, {0, 0, 1, 1}, fillColor, true);
}

}  // namespace ark
