#pragma once
// An anti-aliased software painter over an ark::Image, used to make the game's pictures at
// start-up without a display.
//
// Every shape is described by a signed distance (in pixels, negative inside); a pixel's coverage
// is clamp(0.5 - distance, 0, 1) at its centre, which equals the covered area for straight edges
// and is very close to it for curves. Shapes combine by combining distances (see ark::sdf), so a
// ring, a crescent or a clipped stroke is one pass and translucent paint never doubles up where
// parts overlap.
//
// Colours are ark::Color in 0..1 taken as display (sRGB-encoded) values; compositing happens on
// those values, as in most 2D renderers, on straight alpha.
#include "platform/image.h"
#include "platform/math.h"

#include <algorithm>
#include <span>
#include <vector>

namespace ark {

// ---- colour helpers -------------------------------------------------------------------------

/// A colour from 0xRRGGBB.
constexpr Color Hex(uint32_t rgb, float a = 1.0f) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
}
Color Mix(Color a, Color b, float t);
/// Moves the colour towards white (t = 1 is white) keeping its alpha.
Color Lighten(Color c, float t);
/// Moves the colour towards black (t = 1 is black) keeping its alpha.
Color Darken(Color c, float t);
constexpr Color WithAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}
uint32_t ToPixel(Color c);
Color FromPixel(uint32_t p);

// ---- paints ---------------------------------------------------------------------------------

struct GradientStop {
    float offset;  ///< 0..1 along the gradient; stops must be in increasing order.
    Color color;
};

/// What fills a shape: one colour, or a linear or radial gradient in image pixel coordinates.
class Paint {
  public:
    Paint(Color c) : color_(c) {}  // NOLINT: a colour is the common paint
    static Paint Linear(Vector2 from, Vector2 to, std::vector<GradientStop> stops);
    /// Offset 0 at `center`, 1 at `radius` from it; the outer stop's colour continues outside.
    static Paint Radial(Vector2 center, float radius, std::vector<GradientStop> stops);

    Color At(Vector2 p) const;
    bool solid() const { return kind_ == Kind::Solid; }

  private:
    enum class Kind { Solid, Linear, Radial };
    Paint() = default;
    Color Lookup(float t) const;

    Kind kind_ = Kind::Solid;
    Color color_;
    Vector2 a_, b_;
    float radius_ = 1.0f;
    std::vector<GradientStop> stops_;
};

// ---- signed distances -----------------------------------------------------------------------

namespace sdf {
float Circle(Vector2 p, Vector2 center, float radius);
/// Close to the true distance (exact on the axes); fine for anti-aliasing.
float Ellipse(Vector2 p, Vector2 center, Vector2 radii, float rotation = 0.0f);
float RoundedBox(Vector2 p, Rect box, float cornerRadius);
/// Unsigned distance to the segment a-b; subtract half a width for a round-capped line.
float Segment(Vector2 p, Vector2 a, Vector2 b);
/// Polygon of any shape (convex or not, e.g. a star); inside by the even-odd rule.
float Polygon(Vector2 p, std::span<const Vector2> points);

inline float Union(float a, float b) {
    return std::min(a, b);
}
inline float Intersect(float a, float b) {
    return std::max(a, b);
}
inline float Subtract(float a, float b) {
    return std::max(a, -b);
}
/// The band of the given width centred on the outline of a shape.
inline float Stroke(float d, float width) {
    return std::fabs(d) - width * 0.5f;
}
}  // namespace sdf

/// Corner points of a star with `points` tips, the first tip at `rotation` radians from "up".
std::vector<Vector2> StarPoints(Vector2 center, float outer, float inner, int points,
                                float rotation = 0.0f);
/// Corners of a regular polygon, the first at `rotation` radians from "up".
std::vector<Vector2> RegularPolygon(Vector2 center, float radius, int sides, float rotation = 0.0f);

// ---- the painter ----------------------------------------------------------------------------

enum class Blend {
    Over,   ///< Paint on top (Porter-Duff "over").
    Atop,   ///< Paint only where the picture already has alpha, keeping its alpha ("atop").
    Erase,  ///< Remove alpha where painted; the paint's alpha sets how much ("destination-out").
};

/// Shading parameters for GlossySphere.
struct SphereLook {
    Vector3 light{-0.45f, -0.62f,
                  0.64f};           ///< Direction towards the light (x right, y down, z out).
    float shadow = 0.45f;           ///< How much darker the side away from the light gets.
    float lit = 0.35f;              ///< How much lighter the lit side gets.
    float rim = 0.45f;              ///< Darkening at the silhouette.
    float specular = 0.9f;          ///< Strength of the small hot spot.
    float shininess = 60.0f;        ///< Tightness of the hot spot.
    float gloss = 0.55f;            ///< Opacity of the soft window reflection at the top.
    float bounce = 0.25f;           ///< Reflected light along the lower edge.
    Color shadowColor{0, 0, 0, 0};  ///< The shadowed side's colour; transparent derives it.
    Color litColor{0, 0, 0, 0};     ///< The lit side's colour; transparent derives it.
};

class Painter {
  public:
    explicit Painter(Image& target) : img_(target) {}

    Image& target() { return img_; }
    void SetBlend(Blend blend) { blend_ = blend; }
    Blend blend() const { return blend_; }

    /// Sets every pixel to the colour, ignoring the blend mode.
    void Clear(Color c = Color::Clear());

    void FillRect(Rect box, const Paint& paint);
    void FillCircle(Vector2 center, float radius, const Paint& paint);
    void FillEllipse(Vector2 center, Vector2 radii, const Paint& paint, float rotation = 0.0f);
    /// A ring whose band of `width` is centred on the circle of `radius`.
    void StrokeCircle(Vector2 center, float radius, float width, const Paint& paint);
    void FillRoundedRect(Rect box, float cornerRadius, const Paint& paint);
    /// The stroke lies inside the box, so a stroked and a filled box of the same size line up.
    void StrokeRoundedRect(Rect box, float cornerRadius, float width, const Paint& paint);
    void FillPolygon(std::span<const Vector2> points, const Paint& paint);
    void StrokePolygon(std::span<const Vector2> points, float width, const Paint& paint);
    /// A thick line with round caps.
    void Line(Vector2 a, Vector2 b, float width, const Paint& paint);
    /// Connected thick lines with round joins and caps, painted in one pass.
    void Polyline(std::span<const Vector2> points, float width, const Paint& paint);

    /// Fills any shape given by a signed distance over the pixels of `bounds` (clipped to the
    /// picture). The building block of all the shapes above. `feather` widens the soft edge
    /// to that many pixels (for glows, shadows and soft highlights).
    ///
    /// The distance must not grow faster than about one pixel per pixel (true for exact
    /// distances and their min, max and abs): whole 8x8 tiles far from the edge are then
    /// skipped or filled without evaluating every pixel.
    template <class Distance>
    void FillDistance(Rect bounds, Distance&& distance, const Paint& paint, float feather = 1.0f) {
        int x0, y0, x1, y1;
        if (!PixelSpan(bounds, x0, y0, x1, y1)) return;
        feather = std::max(feather, 1.0f);
        const float inv = 1.0f / feather;
        constexpr int kTile = 8;
        // Half the tile's diagonal, with slack for distances that are only close to exact.
        const float reach = kTile * 0.7072f * 1.5f + 1.0f + feather * 0.5f;
        for (int ty = y0; ty < y1; ty += kTile) {
            const int tyEnd = std::min(ty + kTile, y1);
            for (int tx = x0; tx < x1; tx += kTile) {
                const int txEnd = std::min(tx + kTile, x1);
                const float dc = float(distance(Vector2{tx + kTile * 0.5f, ty + kTile * 0.5f}));
                if (dc > reach) continue;
                const bool inside = dc < -reach;
                for (int y = ty; y < tyEnd; ++y) {
                    for (int x = tx; x < txEnd; ++x) {
                        const Vector2 p{x + 0.5f, y + 0.5f};
                        const float coverage = inside ? 1.0f : 0.5f - float(distance(p)) * inv;
                        if (coverage > 0.0f)
                            BlendPixel(x, y, std::min(coverage, 1.0f), paint.At(p));
                    }
                }
            }
        }
    }

    /// Paints a shaded sphere: lit/shadowed gradient, darker rim, bounce light, a hot spot and
    /// a soft window reflection.
    void GlossySphere(Vector2 center, float radius, Color base, const SphereLook& look = {});

    /// Composites another picture with its top-left corner at `at` (pixel-aligned).
    void DrawImage(const Image& src, int atX, int atY, float opacity = 1.0f);
    /// Composites another picture scaled into `dest` with bilinear sampling.
    void DrawImage(const Image& src, Rect dest, float opacity = 1.0f);

    /// Blurs the whole picture with `passes` box blurs (three look close to a Gaussian).
    void Blur(int radius, int passes = 3);
    /// Puts a blurred, tinted copy of the picture's current shape under it, shifted by offset.
    void DropShadow(Vector2 offset, int blurRadius, Color color);

    /// Blends one colour into one pixel with the current blend mode; coverage in 0..1.
    void BlendPixel(int x, int y, float coverage, Color c);

  private:
    bool PixelSpan(Rect bounds, int& x0, int& y0, int& x1, int& y1) const;

    Image& img_;
    Blend blend_ = Blend::Over;
};

/// A copy of the picture blurred by `passes` box blurs of `radius` (on premultiplied values).
Image Blurred(const Image& src, int radius, int passes = 3);

}  // namespace ark
