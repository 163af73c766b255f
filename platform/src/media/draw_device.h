#pragma once
// The one drawing primitive every renderer of the media layer uses: textured, coloured
// triangles in output pixels (origin top left), on SDL's renderer underneath.
#include "platform/image.h"
#include "platform/math.h"

#include <span>
#include <string>

namespace ark::media {

struct TextureId {
    int id = 0;  // 0: no texture (plain colour)
    explicit operator bool() const { return id != 0; }
    bool operator==(const TextureId&) const = default;
};

struct Vertex {
    Vector2 position;  // output pixels, origin top left
    Color color;       // multiplies the texture
    Vector2 uv;        // 0..1 over the texture
};

class DrawDevice {
  public:
    virtual ~DrawDevice() = default;
    /// The device of the open display, or nullptr when nothing is open.
    static DrawDevice* Current();
    static void SetCurrent(DrawDevice* device);

    /// A texture registered by name (see Textures), uploaded on first use; none if unknown.
    virtual TextureId Texture(const std::string& name) = 0;
    /// Uploads a picture made at run time (text, generated shapes). Keep the id; free it when
    /// the picture changes.
    virtual TextureId CreateTexture(const Image& image) = 0;
    virtual void FreeTexture(TextureId id) = 0;
    virtual Vector2 TextureSize(TextureId id) const = 0;
    virtual void DrawGeometry(TextureId texture, std::span<const Vertex> vertices,
                              std::span<const int> indices) = 0;
    /// Limits drawing to a rectangle of output pixels; an empty rect lifts the limit.
    virtual void SetClip(Rect pixels) = 0;
    /// The size of the logical output in pixels (the view, before letterboxing).
    virtual Vector2 OutputSize() const = 0;
};

}  // namespace ark::media
