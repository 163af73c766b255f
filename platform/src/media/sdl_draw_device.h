#pragma once
// The draw device on an SDL renderer: every drawing is SDL_RenderGeometry, in logical pixels.
#include "media/draw_device.h"
#include "media/texture_registry.h"

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ark::media {

class SdlDrawDevice final : public DrawDevice {
  public:
    /// `target` is the surface a software renderer draws into when it is ours (headless);
    /// opaque pictures are then blitted onto it directly.
    SdlDrawDevice(SDL_Renderer* renderer, int width, int height, SDL_Surface* target = nullptr);
    ~SdlDrawDevice() override;
    SdlDrawDevice(const SdlDrawDevice&) = delete;
    SdlDrawDevice& operator=(const SdlDrawDevice&) = delete;

    TextureId Texture(const std::string& name) override;
    TextureId CreateTexture(const Image& image) override;
    void FreeTexture(TextureId id) override;
    Vector2 TextureSize(TextureId id) const override;
    void DrawGeometry(TextureId texture, std::span<const Vertex> vertices,
                      std::span<const int> indices) override;
    void SetClip(Rect pixels) override;
    Vector2 OutputSize() const override { return {float(width_), float(height_)}; }

    /// Starts a frame: the drawings until Flush are recorded, and Flush runs them only when
    /// they differ from the last frame's (copies drawn in it are kept when the cache is full).
    void BeginFrame();
    /// The surface a software renderer draws into, for a window whose surface holds the view
    /// pixel for pixel (nullptr otherwise): opaque pictures are then blitted onto it directly,
    /// as onto the off-screen target. Ignored by other renderers.
    void SetDirectTarget(SDL_Surface* target) {
        if (software_) direct_ = target;
    }
    /// Whether the last Flush drew anything: false when its frame matched the one before.
    bool FrameChanged() const { return changed_; }
    /// The next frame is drawn even if it matches the last one (the target was lost).
    void Invalidate() { invalid_ = true; }
    /// Whether a frame that differs from the last in a few places redraws only those places
    /// (on by default; a software target only). Off draws every changed frame in full.
    void SetDrawByRegions(bool on) { byRegions_ = on; }
    /// Whether the last Flush drew only the changed places.
    bool DrewByRegions() const { return drewByRegions_; }
    /// Clears the whole target, letterbox bars included, and lifts the clip.
    void Clear(Color color);
    /// A plain rectangle in logical pixels (opaque colours replace, others blend).
    void FillRect(Rect pixels, Color color);
    /// Draws one textured quad from four corners (top left, top right, bottom right, bottom
    /// left) with uv from `uv0` (top left) to `uv1` (bottom right).
    void DrawQuad(TextureId texture, const Vector2 corners[4], Color color, Vector2 uv0 = {0, 0},
                  Vector2 uv1 = {1, 1});
    int textureCount() const;
    /// Ends a frame begun by BeginFrame and runs every queued drawing, so the target holds the
    /// whole frame.
    void Flush();

  private:
    struct Slot {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        Image image;            // kept by the software renderer for its resized copies
        bool opaque = false;    // every pixel fully opaque
        bool white = false;     // every pixel opaque white: a quad of it is a plain fill
        uint64_t lastMiss = 0;  // the last frame that drew it without a fitting copy
        bool missedTheFrameBefore = false;  // and whether the frame before that did too
    };
    /// A picture (or part of one) resized, tinted and mirrored once for a software renderer,
    /// which would otherwise sample it nearest-neighbour and tint it slowly on every draw.
    struct CopyKey {
        int source;
        int x, y, w, h;     // the part of the source
        int width, height;  // the size drawn
        uint32_t tint;      // red, green, blue multiplied in
        int flip;
        auto operator<=>(const CopyKey&) const = default;
    };
    struct Copy {
        Image image;
        TextureId texture;               // made when drawn through the renderer
        SDL_Surface* surface = nullptr;  // made when blitted onto our own target
        uint64_t lastFrame = 0;
    };
    /// Draws an axis-aligned quad of one colour as a copy or fill, which every renderer
    /// does far faster than triangles; false when the geometry is anything else.
    bool TryDrawRect(TextureId texture, std::span<const Vertex> vertices,
                     std::span<const int> indices);
    /// The copy for a draw. A picture drawn at new sizes or tints frame after frame (a
    /// swelling, fading effect) would rebuild copies every frame: it gets none (nullptr) until
    /// the frame is drawn again unchanged. nullptr too when there is no room.
    const Copy* MakeCopy(TextureId source, const SDL_Rect& part, int width, int height,
                         SDL_Color tint, int flip, bool wantSurface);
    /// An untinted copy at the next size up a ladder of sizes an eighth apart, which a draw
    /// of a size and tint not seen in the last frame is scaled and tinted from as it is drawn.
    const Copy* ScalableCopy(TextureId source, const SDL_Rect& part, int width, int height,
                             int flip, bool wantSurface);
    const Copy* FindOrMakeCopy(const CopyKey& key, const SDL_Rect& part, bool wantSurface);
    /// Draws a quad through a scalable copy; false when there is none.
    bool DrawScaled(TextureId source, const SDL_Rect& part, const SDL_FRect& dst, SDL_Color color,
                    int flip);
    /// Frees the copies made from `source`, or every copy for 0.
    void DropCopies(int source);
    /// Frees the copies not drawn in the current frame.
    void DropStaleCopies();
    std::map<CopyKey, Copy>::iterator EraseCopy(std::map<CopyKey, Copy>::iterator it);
    static constexpr size_t kCopyPixelBudget = size_t(8) << 20;  // 32 MB of copies
    struct Named {
        const TextureEntry* entry = nullptr;
        uint64_t version = 0;
        uint64_t removals = 0;
        TextureId id;
    };
    SDL_Texture* Find(TextureId id) const;
    /// One recorded drawing: geometry, a clip or a clear.
    struct Command {
        enum class Kind : uint8_t { Geometry, Clip, Clear } kind;
        TextureId texture;
        Rect rect;    // the clip
        Color color;  // the clear
        uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        bool operator==(const Command&) const;
    };
    /// A drawing's pixels (clip and the target's edges applied, a pixel of margin), and a
    /// hash of all it draws, clip included, to find it again in the next frame.
    struct Footprint {
        SDL_Rect box{0, 0, 0, 0};
        Rect clip;
        uint64_t hash = 0;
        bool approximate = false;  // drawn from a scalable copy: redrawn exactly later
    };
    struct Recording {
        std::vector<Command> commands;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        std::vector<Footprint> footprints;  // one a command, made when the frame is drawn
        void clear();
        bool operator==(const Recording&) const;
    };
    void RunGeometry(TextureId texture, std::span<const Vertex> vertices,
                     std::span<const int> indices);
    void RunClip(Rect pixels);
    void RunClear(Color color);
    void Replay(Recording& frame);
    /// Runs a recorded drawing; true when it came from a scalable copy.
    bool RunRecordedGeometry(const Recording& frame, const Command& c);
    /// Whether the view fills the whole output (no letterbox bars).
    bool NoBars() const;
    /// Fills in every command's footprint.
    void MeasureFootprints(Recording& frame) const;
    /// Whether two drawings paint the same pixels the same way.
    bool SameDrawing(const Recording& a, size_t i, const Recording& b, size_t j) const;
    /// The rectangles in which `now` differs from `before` (what either drew there that the
    /// other did not); false when they cover most of the target (a full draw is cheaper).
    bool DirtyRegions(const Recording& before, const Recording& now,
                      std::vector<SDL_Rect>& regions);
    /// Redraws every drawing of `frame` that touches `region`, clipped to it.
    void ReplayRegion(Recording& frame, const SDL_Rect& region);
    /// Sets the recorded clip `pixels` within the region being redrawn.
    void RunClipWithin(Rect pixels);
    /// Whether a recorded drawing paints every pixel of the target opaquely, so that a clear
    /// right before it would be painted over unseen.
    bool CoversTargetOpaquely(const Recording& frame, const Command& c) const;
    void DestroyTexture(TextureId id);

    SDL_Renderer* renderer_;
    int width_, height_;
    bool software_ = false;
    Uint32 textureFormat_ = SDL_PIXELFORMAT_RGBA32;
    SDL_Surface* direct_;
    std::map<CopyKey, Copy> copies_;
    bool approximated_ = false;  // a draw of this frame came from a scalable copy
    bool refine_ = false;        // so the next frame is drawn even if unchanged, with copies
    bool refining_ = false;      // this is that frame
    size_t copyPixels_ = 0;
    uint64_t frame_ = 0;
    std::vector<Slot> slots_;  // id = index + 1
    std::vector<int> freeSlots_;
    std::map<std::string, Named, std::less<>> named_;
    std::vector<SDL_Vertex> scratch_;
    bool recording_ = false;
    bool changed_ = false;
    bool invalid_ = true;
    Recording frameNow_, frameBefore_;
    /// Textures made or freed from outside the replay: a frame that reads the same may still
    /// show other pictures.
    uint64_t textureChanges_ = 0, textureChangesBefore_ = 0;
    std::vector<TextureId> pendingFrees_;  // freed while recording, so no id is reused in it
    bool byRegions_ = true;
    bool drewByRegions_ = false;
    /// The last frame that was drawn when each texture slot was made or freed: a drawing of
    /// it in the next frame shows other pixels, whatever its id.
    std::vector<uint64_t> slotChanged_;
    SDL_Surface* lastDirect_ = nullptr;  // where the last frame was drawn
    const SDL_Rect* region_ = nullptr;   // the region being redrawn
    bool regionCut_ = false;             // a resized blit was cut by it: draw in full instead
    bool commandApproximated_ = false;   // the drawing being run came from a scalable copy
    std::vector<SDL_Rect> regions_;
    std::vector<size_t> drawingsBefore_, drawingsNow_;  // the drawings DirtyRegions matches
};

}  // namespace ark::media
