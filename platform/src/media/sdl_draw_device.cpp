#include "media/sdl_draw_device.h"

#include "platform/log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ark::media {

namespace {
DrawDevice* current = nullptr;

Uint8 ToByte(float v) {
    return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
SDL_Color ToSdl(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

/// The smallest upright box around some vertices.
struct Extent {
    float x0, y0, x1, y1;
};
Extent Bounds(std::span<const Vertex> vertices) {
    Extent e{vertices[0].position.x, vertices[0].position.y, vertices[0].position.x,
             vertices[0].position.y};
    for (const Vertex& v : vertices.subspan(1)) {
        e.x0 = std::min(e.x0, v.position.x);
        e.x1 = std::max(e.x1, v.position.x);
        e.y0 = std::min(e.y0, v.position.y);
        e.y1 = std::max(e.y1, v.position.y);
    }
    return e;
}
}  // namespace

DrawDevice* DrawDevice::Current() {
    return current;
}
void DrawDevice::SetCurrent(DrawDevice* device) {
    current = device;
}

SdlDrawDevice::SdlDrawDevice(SDL_Renderer* renderer, int width, int height, SDL_Surface* target)
    : renderer_(renderer), width_(width), height_(height), direct_(target) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        software_ = info.flags & SDL_RENDERER_SOFTWARE;
        // Prefer 32-bit formats with alpha that the renderer lists; RGBA32 otherwise.
        for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
            const Uint32 f = info.texture_formats[i];
            if (f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGBA32) {
                textureFormat_ = f;
                break;
            }
        }
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

SdlDrawDevice::~SdlDrawDevice() {
    DropCopies(0);
    for (Slot& s : slots_)
        if (s.texture) SDL_DestroyTexture(s.texture);
    if (current == this) current = nullptr;
}

SDL_Texture* SdlDrawDevice::Find(TextureId id) const {
    if (id.id <= 0 || size_t(id.id) > slots_.size()) return nullptr;
    return slots_[size_t(id.id) - 1].texture;
}

TextureId SdlDrawDevice::Texture(const std::string& name) {
    auto& reg = TextureRegistry::Get();
    auto cached = named_.find(name);
    if (cached != named_.end() && cached->second.removals == reg.removals &&
        cached->second.entry->version == cached->second.version)
        return cached->second.id;

    auto it = reg.entries.find(name);
    if (cached != named_.end()) {
        FreeTexture(cached->second.id);
        named_.erase(cached);
    }
    if (it == reg.entries.end()) return {};
    const TextureId id = CreateTexture(it->second.Get());
    if (id) named_[name] = {&it->second, it->second.version, reg.removals, id};
    return id;
}

TextureId SdlDrawDevice::CreateTexture(const Image& image) {
    if (image.empty()) return {};
    // Image pixels are R, G, B, A bytes in memory: SDL's RGBA32 on any byte order. A texture
    // in the renderer's own format blits without a conversion on every draw.
    SDL_Texture* texture = SDL_CreateTexture(renderer_, textureFormat_, SDL_TEXTUREACCESS_STATIC,
                                             image.width, image.height);
    if (!texture) {
        log::Error(std::string("texture upload failed: ") + SDL_GetError());
        return {};
    }
    if (textureFormat_ == SDL_PIXELFORMAT_RGBA32) {
        SDL_UpdateTexture(texture, nullptr, image.pixels.data(), image.width * 4);
    } else {
        std::vector<uint32_t> converted(image.pixels.size());
        SDL_ConvertPixels(image.width, image.height, SDL_PIXELFORMAT_RGBA32, image.pixels.data(),
                          image.width * 4, textureFormat_, converted.data(), image.width * 4);
        SDL_UpdateTexture(texture, nullptr, converted.data(), image.width * 4);
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    int index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = int(slots_.size());
        slots_.emplace_back();
    }
    bool opaque = true, white = true;
    for (uint32_t p : image.pixels) {
        opaque &= PixelA(p) == 255;
        white &= p == PackRgba(255, 255, 255, 255);
    }
    slots_[size_t(index)] = {texture, image.width, image.height, software_ ? image : Image{},
                             opaque,  white};
    if (slotChanged_.size() < slots_.size()) slotChanged_.resize(slots_.size());
    slotChanged_[size_t(index)] = frame_;
    ++textureChanges_;
    return TextureId{index + 1};
}

void SdlDrawDevice::FreeTexture(TextureId id) {
    if (!Find(id)) return;
    ++textureChanges_;
    if (recording_)
        pendingFrees_.push_back(id);
    else
        DestroyTexture(id);
}

void SdlDrawDevice::DestroyTexture(TextureId id) {
    SDL_Texture* texture = Find(id);
    if (!texture) return;
    SDL_DestroyTexture(texture);
    slots_[size_t(id.id) - 1] = {};
    slotChanged_[size_t(id.id) - 1] = frame_;
    freeSlots_.push_back(id.id - 1);
    DropCopies(id.id);
}

bool SdlDrawDevice::Command::operator==(const Command& o) const {
    return kind == o.kind && texture == o.texture && rect.x == o.rect.x && rect.y == o.rect.y &&
           rect.width == o.rect.width && rect.height == o.rect.height && color == o.color &&
           firstVertex == o.firstVertex && vertexCount == o.vertexCount &&
           firstIndex == o.firstIndex && indexCount == o.indexCount;
}

void SdlDrawDevice::Recording::clear() {
    commands.clear();
    vertices.clear();
    indices.clear();
    footprints.clear();
}

bool SdlDrawDevice::Recording::operator==(const Recording& o) const {
    // Vertices are plain floats without padding; bytes equal means the same drawing.
    static_assert(sizeof(Vertex) == 8 * sizeof(float));
    return commands == o.commands && vertices.size() == o.vertices.size() && indices == o.indices &&
           std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(Vertex)) == 0;
}

void SdlDrawDevice::Flush() {
    if (recording_) {
        recording_ = false;
        const bool same = textureChanges_ == textureChangesBefore_ && frameNow_ == frameBefore_;
        // Draws scaled from a near size are drawn again with copies of their own once the
        // frame stops changing, so a picture that came to rest is exact.
        refining_ = same && refine_;
        changed_ = invalid_ || refine_ || !same;
        // The target still holds the last frame: only where this one differs is drawn.
        const bool keptLast = !invalid_ && byRegions_ && software_ && direct_ == lastDirect_ &&
                              !frameBefore_.commands.empty() && NoBars();
        invalid_ = false;
        drewByRegions_ = false;
        if (changed_) {
            MeasureFootprints(frameNow_);
            drewByRegions_ = keptLast && DirtyRegions(frameBefore_, frameNow_, regions_);
            ++frame_;
            approximated_ = false;
            if (drewByRegions_) {
                regionCut_ = false;
                for (const SDL_Rect& region : regions_) ReplayRegion(frameNow_, region);
                RunClip({});
                if (regionCut_) {
                    drewByRegions_ = false;
                    Replay(frameNow_);
                }
            } else {
                Replay(frameNow_);
            }
            lastDirect_ = direct_;
            std::swap(frameNow_, frameBefore_);
            refine_ = approximated_;
        }
        refining_ = false;
        for (TextureId id : pendingFrees_) DestroyTexture(id);
        pendingFrees_.clear();
        // Copies made while replaying are the device's own business, not a change of picture.
        textureChangesBefore_ = textureChanges_;
    }
    SDL_RenderFlush(renderer_);
}

bool SdlDrawDevice::CoversTargetOpaquely(const Recording& frame, const Command& c) const {
    if (c.kind != Command::Kind::Geometry || c.vertexCount != 4) return false;
    if (c.texture) {
        if (!Find(c.texture) || !slots_[size_t(c.texture.id) - 1].opaque) return false;
    }
    const auto v = std::span(frame.vertices).subspan(c.firstVertex, 4);
    for (const Vertex& x : v)
        if (x.color.a < 1) return false;
    const auto [x0, y0, x1, y1] = Bounds(v);
    // An upright rectangle: every corner at the box's edges, and no two corners alike.
    int corners = 0;
    for (const Vertex& x : v) {
        const bool left = x.position.x == x0, right = x.position.x == x1;
        const bool top = x.position.y == y0, bottom = x.position.y == y1;
        if (!(left || right) || !(top || bottom)) return false;
        corners |= 1 << ((right ? 1 : 0) | (bottom ? 2 : 0));
    }
    // Edges are rounded to whole pixels when drawn; half a pixel either way still covers.
    return corners == 0xf && x0 <= 0.5f && y0 <= 0.5f && x1 >= float(width_) - 0.5f &&
           y1 >= float(height_) - 0.5f;
}

bool SdlDrawDevice::NoBars() const {
    int outputW = 0, outputH = 0;
    return direct_ || (SDL_GetRendererOutputSize(renderer_, &outputW, &outputH) == 0 &&
                       outputW == width_ && outputH == height_);
}

void SdlDrawDevice::Replay(Recording& frame) {
    // Letterbox bars outside the view are the clear's alone to paint.
    const bool noBars = NoBars();
    for (size_t i = 0; i < frame.commands.size(); ++i) {
        const Command& c = frame.commands[i];
        // A backdrop that covers the whole view paints over the clear before it.
        if (c.kind == Command::Kind::Clear && noBars && i + 1 < frame.commands.size() &&
            CoversTargetOpaquely(frame, frame.commands[i + 1])) {
            RunClip({});
            continue;
        }
        switch (c.kind) {
            case Command::Kind::Geometry:
                frame.footprints[i].approximate = RunRecordedGeometry(frame, c);
                break;
            case Command::Kind::Clip:
                RunClip(c.rect);
                break;
            case Command::Kind::Clear:
                RunClear(c.color);
                break;
        }
    }
}

bool SdlDrawDevice::RunRecordedGeometry(const Recording& frame, const Command& c) {
    commandApproximated_ = false;
    RunGeometry(c.texture, std::span(frame.vertices).subspan(c.firstVertex, c.vertexCount),
                std::span(frame.indices).subspan(c.firstIndex, c.indexCount));
    return commandApproximated_;
}

namespace {

SDL_Rect ClipPixels(Rect pixels) {
    const int x0 = int(std::floor(pixels.x)), y0 = int(std::floor(pixels.y));
    const int x1 = int(std::ceil(pixels.x + pixels.width));
    const int y1 = int(std::ceil(pixels.y + pixels.height));
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Empty(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

SDL_Rect Intersection(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

/// Regions this close are drawn as one: a walk over the drawings costs more than the pixels.
constexpr int kRegionMargin = 8;
constexpr size_t kMaxRegions = 24;

/// Adds `r` to `regions`, merged with every region it touches or nearly touches.
void AddRegion(std::vector<SDL_Rect>& regions, SDL_Rect r) {
    if (Empty(r)) return;
    for (size_t k = 0; k < regions.size();) {
        const SDL_Rect near{regions[k].x - kRegionMargin, regions[k].y - kRegionMargin,
                            regions[k].w + 2 * kRegionMargin, regions[k].h + 2 * kRegionMargin};
        if (Empty(Intersection(near, r))) {
            ++k;
            continue;
        }
        r = Union(r, regions[k]);
        regions.erase(regions.begin() + long(k));
        k = 0;
    }
    regions.push_back(r);
}

uint64_t Mix(uint64_t h, uint64_t word) {
    h ^= word + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

uint64_t HashBytes(uint64_t h, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        h = Mix(h, word);
    }
    for (; i < size; ++i) h = Mix(h, bytes[i]);
    return h;
}

/// Whether the geometry is a batch of separate quads (a particle system), drawn quad by quad.
bool IsQuadBatch(std::span<const Vertex> vertices, std::span<const int> indices) {
    if (vertices.size() <= 4 || vertices.size() % 4 != 0 ||
        indices.size() != vertices.size() / 4 * 6)
        return false;
    for (size_t i = 0; i < indices.size(); ++i) {
        const size_t base = i / 6 * 4;
        if (size_t(indices[i]) < base || size_t(indices[i]) >= base + 4) return false;
    }
    return true;
}

}  // namespace

void SdlDrawDevice::MeasureFootprints(Recording& frame) const {
    frame.footprints.assign(frame.commands.size(), {});
    const SDL_Rect target{0, 0, width_, height_};
    SDL_Rect clip = target;
    Rect clipRect;
    for (size_t i = 0; i < frame.commands.size(); ++i) {
        const Command& c = frame.commands[i];
        Footprint& f = frame.footprints[i];
        switch (c.kind) {
            case Command::Kind::Clip:
                clipRect = c.rect;
                clip = c.rect.width <= 0 || c.rect.height <= 0
                           ? target
                           : Intersection(target, ClipPixels(c.rect));
                break;
            case Command::Kind::Clear:
                clipRect = {};
                clip = target;
                f.box = target;
                f.hash = HashBytes(1, &c.color, sizeof(c.color));
                break;
            case Command::Kind::Geometry: {
                const auto v = std::span(frame.vertices).subspan(c.firstVertex, c.vertexCount);
                const auto idx = std::span(frame.indices).subspan(c.firstIndex, c.indexCount);
                const auto [x0, y0, x1, y1] = Bounds(v);
                // A pixel of margin: edges are rounded, and filtering reaches half a pixel.
                const int bx0 = int(std::floor(x0)) - 1, by0 = int(std::floor(y0)) - 1;
                const int bx1 = int(std::ceil(x1)) + 1, by1 = int(std::ceil(y1)) + 1;
                f.box = Intersection(clip, {bx0, by0, bx1 - bx0, by1 - by0});
                f.clip = clipRect;
                uint64_t h = Mix(2, uint64_t(uint32_t(c.texture.id)));
                h = HashBytes(h, &clipRect, sizeof(clipRect));
                h = HashBytes(h, v.data(), v.size_bytes());
                f.hash = HashBytes(h, idx.data(), idx.size_bytes());
                break;
            }
        }
    }
}

bool SdlDrawDevice::SameDrawing(const Recording& a, size_t i, const Recording& b, size_t j) const {
    const Command &ca = a.commands[i], &cb = b.commands[j];
    const Footprint &fa = a.footprints[i], &fb = b.footprints[j];
    if (ca.kind != cb.kind || fa.hash != fb.hash || fa.approximate) return false;
    if (ca.kind == Command::Kind::Clear) return ca.color == cb.color;
    if (!(ca.texture == cb.texture) || ca.vertexCount != cb.vertexCount ||
        ca.indexCount != cb.indexCount || std::memcmp(&fa.clip, &fb.clip, sizeof(Rect)) != 0)
        return false;
    // A picture made or freed since the last frame shows other pixels under the same id.
    if (ca.texture && (size_t(ca.texture.id) > slotChanged_.size() ||
                       slotChanged_[size_t(ca.texture.id) - 1] >= frame_))
        return false;
    return std::memcmp(&a.vertices[ca.firstVertex], &b.vertices[cb.firstVertex],
                       ca.vertexCount * sizeof(Vertex)) == 0 &&
           std::equal(a.indices.begin() + ca.firstIndex,
                      a.indices.begin() + ca.firstIndex + ca.indexCount,
                      b.indices.begin() + cb.firstIndex);
}

bool SdlDrawDevice::DirtyRegions(const Recording& before, const Recording& now,
                                 std::vector<SDL_Rect>& regions) {
    regions.clear();
    // Walk both frames in order; a drawing found again in the same order draws the same
    // pixels under and over the same others, so only the ones left unmatched change pixels.
    // A short look-ahead finds the next match after drawings that appeared or vanished.
    constexpr size_t kLookAhead = 48;
    // Kept between frames, so that a frame allocates nothing here.
    std::vector<size_t>& a = drawingsBefore_;
    std::vector<size_t>& b = drawingsNow_;
    a.clear();
    b.clear();
    for (size_t i = 0; i < before.commands.size(); ++i)
        if (before.commands[i].kind != Command::Kind::Clip) a.push_back(i);
    for (size_t j = 0; j < now.commands.size(); ++j)
        if (now.commands[j].kind != Command::Kind::Clip) b.push_back(j);
    const auto dirty = [&](const Recording& frame, size_t index) {
        AddRegion(regions, frame.footprints[index].box);
    };
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (SameDrawing(before, a[i], now, b[j])) {
            ++i, ++j;
            continue;
        }
        size_t skipA = 0, skipB = 0;
        for (size_t k = 1; k <= kLookAhead && !skipA && !skipB; ++k) {
            if (j + k < b.size() && SameDrawing(before, a[i], now, b[j + k]))
                skipB = k;
            else if (i + k < a.size() && SameDrawing(before, a[i + k], now, b[j]))
                skipA = k;
        }
        if (!skipA && !skipB) skipA = skipB = 1;
        for (size_t k = 0; k < skipA; ++k) dirty(before, a[i + k]);
        for (size_t k = 0; k < skipB; ++k) dirty(now, b[j + k]);
        i += skipA, j += skipB;
        if (regions.size() > kMaxRegions) return false;
    }
    for (; i < a.size(); ++i) dirty(before, a[i]);
    for (; j < b.size(); ++j) dirty(now, b[j]);

    if (regions.size() > kMaxRegions) return false;
    int64_t area = 0;
    for (const SDL_Rect& r : regions) area += int64_t(r.w) * r.h;
    // Most of the target changed: one walk over the drawings draws it cheaper.
    return area * 2 <= int64_t(width_) * height_;
}

void SdlDrawDevice::RunClipWithin(Rect pixels) {
    const SDL_Rect target{0, 0, width_, height_};
    SDL_Rect r = pixels.width <= 0 || pixels.height <= 0 ? target : ClipPixels(pixels);
    r = Intersection(r, *region_);
    // An empty clip would lift the limit in SDL; nothing in it is drawn anyway.
    if (Empty(r)) r = *region_;
    SDL_RenderSetClipRect(renderer_, &r);
    if (direct_) SDL_SetClipRect(direct_, &r);
}

void SdlDrawDevice::ReplayRegion(Recording& frame, const SDL_Rect& region) {
    region_ = &region;
    RunClipWithin({});
    for (size_t i = 0; i < frame.commands.size(); ++i) {
        const Command& c = frame.commands[i];
        switch (c.kind) {
            case Command::Kind::Clip:
                RunClipWithin(c.rect);
                break;
            case Command::Kind::Clear: {
                RunClipWithin({});
                if (i + 1 < frame.commands.size() &&
                    CoversTargetOpaquely(frame, frame.commands[i + 1]))
                    break;
                // A clear ignores the clip; a fill that replaces the pixels keeps to it.
                const SDL_Color color = ToSdl(c.color);
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
                SDL_RenderFillRect(renderer_, &region);
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
                break;
            }
            case Command::Kind::Geometry:
                if (Empty(Intersection(frame.footprints[i].box, region))) break;
                if (RunRecordedGeometry(frame, c)) frame.footprints[i].approximate = true;
                break;
        }
    }
    region_ = nullptr;
}

Vector2 SdlDrawDevice::TextureSize(TextureId id) const {
    if (!Find(id)) return {};
    const Slot& s = slots_[size_t(id.id) - 1];
    return {float(s.width), float(s.height)};
}

int SdlDrawDevice::textureCount() const {
    return int(slots_.size() - freeSlots_.size());
}

void SdlDrawDevice::DrawGeometry(TextureId texture, std::span<const Vertex> vertices,
                                 std::span<const int> indices) {
    if (vertices.empty()) return;
    // Whatever lies wholly outside the target draws nothing: most of a tall field, say.
    const auto [x0, y0, x1, y1] = Bounds(vertices);
    if (x1 <= 0 || y1 <= 0 || x0 >= float(width_) || y0 >= float(height_)) return;
    if (!recording_) return RunGeometry(texture, vertices, indices);
    Command c{Command::Kind::Geometry, texture, {}, {}};
    c.firstVertex = uint32_t(frameNow_.vertices.size());
    c.vertexCount = uint32_t(vertices.size());
    c.firstIndex = uint32_t(frameNow_.indices.size());
    c.indexCount = uint32_t(indices.size());
    frameNow_.vertices.insert(frameNow_.vertices.end(), vertices.begin(), vertices.end());
    frameNow_.indices.insert(frameNow_.indices.end(), indices.begin(), indices.end());
    frameNow_.commands.push_back(c);
}

void SdlDrawDevice::RunGeometry(TextureId texture, std::span<const Vertex> vertices,
                                std::span<const int> indices) {
    if (TryDrawRect(texture, vertices, indices)) return;
    // A batch of quads (particles, say) draws quad by quad, each upright one as a blit.
    if (IsQuadBatch(vertices, indices)) {
        for (size_t q = 0; q < vertices.size() / 4; ++q) {
            int local[6];
            for (size_t k = 0; k < 6; ++k) local[k] = indices[q * 6 + k] - int(q * 4);
            RunGeometry(texture, vertices.subspan(q * 4, 4), local);
        }
        return;
    }
    scratch_.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        // SDL drops the whole call when one uv strays past 0..1, even by a rounding error.
        scratch_[i] = {{v.position.x, v.position.y},
                       ToSdl(v.color),
                       {std::clamp(v.uv.x, 0.0f, 1.0f), std::clamp(v.uv.y, 0.0f, 1.0f)}};
    }
    SDL_RenderGeometry(renderer_, Find(texture), scratch_.data(), int(scratch_.size()),
                       indices.empty() ? nullptr : indices.data(), int(indices.size()));
}

namespace {
// Marks a scalable copy's key: untinted, and never run-length encoded, so that it can be
// blitted with a tint and a stretch.
constexpr uint32_t kScalable = 1u << 24;

/// The smallest size on the ladder (every size up to 16, then steps of an eighth) that is at
/// least `n`: a copy of that size shrinks to any size between it and the step below it with
/// no visible loss.
int LadderSize(int n) {
    if (n <= 16) return n;
    float size = 16;
    while (int(std::ceil(size)) < n) size *= 1.125f;
    return int(std::ceil(size));
}
}  // namespace

const SdlDrawDevice::Copy* SdlDrawDevice::MakeCopy(TextureId source, const SDL_Rect& part,
                                                   int width, int height, SDL_Color tint, int flip,
                                                   bool wantSurface) {
    const uint32_t rgb = uint32_t(tint.r) | uint32_t(tint.g) << 8 | uint32_t(tint.b) << 16;
    const CopyKey key{source.id, part.x, part.y, part.w, part.h, width, height, rgb, flip};
    if (!refining_ && copies_.find(key) == copies_.end()) {
        Slot& slot = slots_[size_t(source.id) - 1];
        if (slot.lastMiss != frame_) {
            slot.missedTheFrameBefore = slot.lastMiss != 0 && slot.lastMiss + 1 == frame_;
            slot.lastMiss = frame_;
        }
        if (slot.missedTheFrameBefore) return nullptr;
    }
    return FindOrMakeCopy(key, part, wantSurface);
}

const SdlDrawDevice::Copy* SdlDrawDevice::ScalableCopy(TextureId source, const SDL_Rect& part,
                                                       int width, int height, int flip,
                                                       bool wantSurface) {
    const CopyKey key{source.id,          part.x,    part.y, part.w, part.h, LadderSize(width),
                      LadderSize(height), kScalable, flip};
    return FindOrMakeCopy(key, part, wantSurface);
}

const SdlDrawDevice::Copy* SdlDrawDevice::FindOrMakeCopy(const CopyKey& key, const SDL_Rect& part,
                                                         bool wantSurface) {
    const int width = key.width, height = key.height, flip = key.flip;
    const bool scalable = key.tint & kScalable;
    const uint32_t rgb = scalable ? 0xffffff : key.tint;
    const SDL_Color tint{uint8_t(rgb & 0xff), uint8_t(rgb >> 8 & 0xff), uint8_t(rgb >> 16), 255};
    auto it = copies_.find(key);
    if (it == copies_.end()) {
        const Image& full = slots_[size_t(key.source) - 1].image;
        if (full.empty()) return nullptr;
        // Sizes that keep changing (a growing pop, say) would fill the cache: copies not
        // drawn in this frame make room, and when this frame's alone fill it, the draw goes
        // without a copy rather than rebuilding copies every frame.
        const size_t pixels = size_t(width) * size_t(height);
        if (copyPixels_ + pixels > kCopyPixelBudget) DropStaleCopies();
        if (copyPixels_ + pixels > kCopyPixelBudget) return nullptr;
        Image piece(part.w, part.h);
        const bool flipX = flip & SDL_FLIP_HORIZONTAL, flipY = flip & SDL_FLIP_VERTICAL;
        for (int y = 0; y < part.h; ++y) {
            const uint32_t* row =
                &full.pixels[size_t(part.y + (flipY ? part.h - 1 - y : y)) * size_t(full.width) +
                             size_t(part.x)];
            uint32_t* out = &piece.pixels[size_t(y) * size_t(part.w)];
            if (flipX)
                std::reverse_copy(row, row + part.w, out);
            else
                std::copy(row, row + part.w, out);
        }
        Image sized =
            width == part.w && height == part.h ? std::move(piece) : Resized(piece, width, height);
        if (rgb != 0xffffff) {
            for (uint32_t& p : sized.pixels)
                p = PackRgba(uint8_t(PixelR(p) * tint.r / 255), uint8_t(PixelG(p) * tint.g / 255),
                             uint8_t(PixelB(p) * tint.b / 255), PixelA(p));
        }
        Copy copy;
        copy.image = std::move(sized);
        copyPixels_ += pixels;
        it = copies_.emplace(key, std::move(copy)).first;
    }
    Copy& copy = it->second;
    copy.lastFrame = frame_;
    if (wantSurface && !copy.surface && direct_) {
        // With alpha whatever the target's format (a window's surface may have none), and the
        // format SDL's blitters are fastest from.
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface) {
            SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, copy.image.pixels.data(),
                              width * 4, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch);
            if (scalable) {
                SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
            } else if (slots_[size_t(key.source) - 1].opaque) {
                // Nothing shows through an opaque picture: its rows are copied as they are.
                SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
            } else {
                SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
                // Run-length encoding copies opaque runs and skips clear ones instead of
                // blending every pixel; a ball is mostly one or the other.
                SDL_SetSurfaceRLE(surface, 1);
            }
            copy.surface = surface;
        }
    }
    if (!wantSurface && !copy.texture) copy.texture = CreateTexture(copy.image);
    return &copy;
}

void SdlDrawDevice::DropCopies(int source) {
    for (auto it = copies_.begin(); it != copies_.end();) {
        if (source != 0 && it->first.source != source) {
            ++it;
            continue;
        }
        it = EraseCopy(it);
    }
}

std::map<SdlDrawDevice::CopyKey, SdlDrawDevice::Copy>::iterator SdlDrawDevice::EraseCopy(
    std::map<CopyKey, Copy>::iterator it) {
    if (it->second.surface) SDL_FreeSurface(it->second.surface);
    copyPixels_ -= it->second.image.pixels.size();
    const TextureId texture = it->second.texture;
    it = copies_.erase(it);
    FreeTexture(texture);
    return it;
}

void SdlDrawDevice::DropStaleCopies() {
    for (auto it = copies_.begin(); it != copies_.end();)
        it = it->second.lastFrame == frame_ ? std::next(it) : EraseCopy(it);
}

namespace {
bool Contains(const SDL_Rect& outer, const SDL_FRect& inner) {
    return inner.x >= float(outer.x) && inner.y >= float(outer.y) &&
           inner.x + inner.w <= float(outer.x + outer.w) &&
           inner.y + inner.h <= float(outer.y + outer.h);
}
}  // namespace

bool SdlDrawDevice::TryDrawRect(TextureId texture, std::span<const Vertex> v,
                                std::span<const int> indices) {
    if (v.size() != 4 || indices.size() != 6) return false;
    // Two triangles over four corners cover the rectangle when each leaves out one corner
    // and the corners they leave out are opposite.
    int missing[2];
    for (int t = 0; t < 2; ++t) {
        int seen = 0;
        for (int k = 0; k < 3; ++k) {
            const int i = indices[size_t(t * 3 + k)];
            if (i < 0 || i > 3 || (seen & (1 << i))) return false;
            seen |= 1 << i;
        }
        missing[t] = __builtin_ctz(~seen & 0xf);
    }
    const Color c = v[0].color;
    for (const Vertex& x : v.subspan(1))
        if (!(x.color == c)) return false;

    const float xa = v[0].position.x, ya = v[0].position.y;
    float xb = xa, yb = ya;
    for (const Vertex& x : v.subspan(1)) {
        if (x.position.x != xa) xb = x.position.x;
        if (x.position.y != ya) yb = x.position.y;
    }
    if (xb == xa || yb == ya) return false;
    int corner[4];  // bit 0: at xb, bit 1: at yb
    int corners = 0;
    for (size_t i = 0; i < 4; ++i) {
        const Vector2 p = v[i].position;
        if ((p.x != xa && p.x != xb) || (p.y != ya && p.y != yb)) return false;
        corner[i] = (p.x == xb ? 1 : 0) | (p.y == yb ? 2 : 0);
        if (corners & (1 << corner[i])) return false;
        corners |= 1 << corner[i];
    }
    if ((corner[missing[0]] ^ corner[missing[1]]) != 3) return false;
    // The texture must run along the axes: u set by x alone, v by y alone.
    float uAt[2] = {0, 0}, vAt[2] = {0, 0};
    for (size_t i = 0; i < 4; ++i) {
        uAt[corner[i] & 1] = v[i].uv.x;
        vAt[corner[i] >> 1] = v[i].uv.y;
    }
    for (size_t i = 0; i < 4; ++i)
        if (v[i].uv.x != uAt[corner[i] & 1] || v[i].uv.y != vAt[corner[i] >> 1]) return false;

    SDL_FRect dst{std::min(xa, xb), std::min(ya, yb), std::fabs(xb - xa), std::fabs(yb - ya)};
    if (software_) {
        // The software renderer truncates; rounding the edges covers the pixels whose
        // centres lie inside, as the triangle path would.
        const float x0 = std::round(dst.x), y0 = std::round(dst.y);
        dst = {x0, y0, std::round(dst.x + dst.w) - x0, std::round(dst.y + dst.h) - y0};
        if (dst.w <= 0 || dst.h <= 0) return true;
    }
    const SDL_Color color = ToSdl(c);
    // A quad of a plain white picture is a fill of its colour, without a copy or a blit.
    if (texture && Find(texture) && slots_[size_t(texture.id) - 1].white) texture = {};
    if (!texture) {
        // An opaque fill replaces what is there, which skips the per-pixel blend.
        if (color.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(renderer_, &dst);
        if (color.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        return true;
    }
    SDL_Texture* sdl = Find(texture);
    if (!sdl) return true;
    const Slot& slot = slots_[size_t(texture.id) - 1];
    // uv of the left and right (top and bottom) edges; reversed means mirrored.
    const bool xLow = xa < xb, yLow = ya < yb;
    const float uLeft = uAt[xLow ? 0 : 1], uRight = uAt[xLow ? 1 : 0];
    const float vTop = vAt[yLow ? 0 : 1], vBottom = vAt[yLow ? 1 : 0];
    int flip = SDL_FLIP_NONE;
    if (uLeft > uRight) flip |= SDL_FLIP_HORIZONTAL;
    if (vTop > vBottom) flip |= SDL_FLIP_VERTICAL;
    const float u0 = std::clamp(std::min(uLeft, uRight), 0.0f, 1.0f),
                u1 = std::clamp(std::max(uLeft, uRight), 0.0f, 1.0f);
    const float v0 = std::clamp(std::min(vTop, vBottom), 0.0f, 1.0f),
                v1 = std::clamp(std::max(vTop, vBottom), 0.0f, 1.0f);
    SDL_Rect src{int(std::lround(u0 * float(slot.width))),
                 int(std::lround(v0 * float(slot.height))), 0, 0};
    src.w = std::max(1, int(std::lround(u1 * float(slot.width))) - src.x);
    src.h = std::max(1, int(std::lround(v1 * float(slot.height))) - src.y);
    src.x = std::min(src.x, slot.width - 1);
    src.y = std::min(src.y, slot.height - 1);
    const int dw = int(dst.w), dh = int(dst.h);
    SDL_Color mod = color;
    const bool tinted = color.r != 255 || color.g != 255 || color.b != 255;
    // A copy as large as the view (a backdrop) pays for itself; a larger one is mostly off it.
    const int maxCopyPixels = std::max(512 * 512, width_ * height_);
    if (software_ && dw * dh <= maxCopyPixels) {
        // The software renderer scales nearest-neighbour and tints per pixel on every draw,
        // both slowly; a copy resized with filtering, tinted and mirrored once blits straight.
        // Opaque draws on a target of our own skip the renderer and blit the copy directly.
        const bool direct = direct_ && color.a == 255;
        if (direct || dw != src.w || dh != src.h || tinted || flip != SDL_FLIP_NONE) {
            if (const Copy* copy = MakeCopy(texture, src, dw, dh, color, flip, direct)) {
                if (direct && copy->surface) {
                    SDL_RenderFlush(renderer_);  // what was drawn before lies underneath
                    SDL_Rect at{int(dst.x), int(dst.y), dw, dh};
                    SDL_BlitSurface(copy->surface, nullptr, direct_, &at);
                    return true;
                }
                if (Find(copy->texture)) {
                    sdl = Find(copy->texture);
                    src = {0, 0, dw, dh};
                    mod.r = mod.g = mod.b = 255;
                    flip = SDL_FLIP_NONE;
                }
            } else if (DrawScaled(texture, src, dst, color, flip)) {
                return true;
            }
        }
    }
    // A stretched blit samples other source pixels when a clip cuts it.
    if (region_ && (src.w != dw || src.h != dh) && !Contains(*region_, dst)) regionCut_ = true;
    SDL_SetTextureColorMod(sdl, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(sdl, mod.a);
    SDL_RenderCopyExF(renderer_, sdl, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
    // Triangles take their colour from the vertices only; leave no tint behind for them.
    SDL_SetTextureColorMod(sdl, 255, 255, 255);
    SDL_SetTextureAlphaMod(sdl, 255);
    return true;
}

bool SdlDrawDevice::DrawScaled(TextureId source, const SDL_Rect& part, const SDL_FRect& dst,
                               SDL_Color color, int flip) {
    const int dw = int(dst.w), dh = int(dst.h);
    const Copy* copy = ScalableCopy(source, part, dw, dh, flip, direct_ != nullptr);
    if (!copy) return false;
    approximated_ = commandApproximated_ = true;
    if (region_ && (dw != copy->image.width || dh != copy->image.height) &&
        !Contains(*region_, dst))
        regionCut_ = true;
    if (direct_ && copy->surface) {
        SDL_RenderFlush(renderer_);  // what was drawn before lies underneath
        SDL_SetSurfaceColorMod(copy->surface, color.r, color.g, color.b);
        SDL_SetSurfaceAlphaMod(copy->surface, color.a);
        SDL_Rect at{int(dst.x), int(dst.y), dw, dh};
        if (dw == copy->image.width && dh == copy->image.height)
            SDL_BlitSurface(copy->surface, nullptr, direct_, &at);
        else
            SDL_BlitScaled(copy->surface, nullptr, direct_, &at);
        return true;
    }
    SDL_Texture* texture = Find(copy->texture);
    if (!texture) return false;
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    return true;
}

void SdlDrawDevice::DrawQuad(TextureId texture, const Vector2 corners[4], Color color, Vector2 uv0,
                             Vector2 uv1) {
    const Vertex v[4] = {{corners[0], color, uv0},
                         {corners[1], color, {uv1.x, uv0.y}},
                         {corners[2], color, uv1},
                         {corners[3], color, {uv0.x, uv1.y}}};
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    DrawGeometry(texture, v, kQuad);
}

void SdlDrawDevice::SetClip(Rect pixels) {
    if (recording_)
        frameNow_.commands.push_back({Command::Kind::Clip, {}, pixels, {}});
    else
        RunClip(pixels);
}

void SdlDrawDevice::RunClip(Rect pixels) {
    if (pixels.width <= 0 || pixels.height <= 0) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        if (direct_) SDL_SetClipRect(direct_, nullptr);
        return;
    }
    const SDL_Rect r = ClipPixels(pixels);
    SDL_RenderSetClipRect(renderer_, &r);
    if (direct_) SDL_SetClipRect(direct_, &r);
}

void SdlDrawDevice::BeginFrame() {
    recording_ = true;
    frameNow_.clear();
}

void SdlDrawDevice::Clear(Color color) {
    if (recording_)
        frameNow_.commands.push_back({Command::Kind::Clear, {}, {}, color});
    else
        RunClear(color);
}

void SdlDrawDevice::RunClear(Color color) {
    RunClip({});
    const SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

void SdlDrawDevice::FillRect(Rect r, Color color) {
    const Vector2 corners[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    DrawQuad({}, corners, color);
}

}  // namespace ark::media
