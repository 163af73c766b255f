/*
 * Draws antialiased shapes and images into an RGBA pixel buffer on the CPU. Most shape methods
 * pass FillDistance a padded bounding box, a signed distance function that is negative inside, and
 * a Paint that gives the colour at a point; GlossySphere shades its main body itself. PixelSpan
 * clips a box to the image, and BlendPixel composites one pixel using the current blend mode.
 * Pixels are stored without premultiplied alpha, so code that averages them weights colour by
 * alpha first and divides it out afterwards.
 */
#include "platform/painter.h"

#include <algorithm>
#include <cmath>

namespace ark {

// ---- colour helpers -------------------------------------------------------------------------

Color Mix(Color a, Color b, float t) {
    return Color::Lerp(a, b, Mathf::Clamp01(t));
}

Color Lighten(Color c, float t) {
    Color m = Mix(c, Color::White(), t);
    // Puts back the alpha of c, so only the colour channels move towards white.
    m.a = c.a;
    return m;
}

Color Darken(Color c, float t) {
    Color m = Mix(c, Color::Black(), t);
    m.a = c.a;
    return m;
}

uint32_t ToPixel(Color c) {
    // Adding 0.5 before the truncating cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128. The
    // clamp keeps the value within a byte.
    auto to8 = [](float v) { return uint8_t(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    return PackRgba(to8(c.r), to8(c.g), to8(c.b), to8(c.a));
}

Color FromPixel(uint32_t p) {
    constexpr float k = 1.0f / 255.0f;
    return {PixelR(p) * k, PixelG(p) * k, PixelB(p) * k, PixelA(p) * k};
}

// ---- paints ---------------------------------------------------------------------------------

Paint Paint::Linear(Vector2 from, Vector2 to, std::vector<GradientStop> stops) {
    Paint p;
    // Lookup reads the first stop unconditionally, so an empty list must become a solid clear
    // paint. The stops are inspected here, before the move below empties them.
    p.kind_ = stops.empty() ? Kind::Solid : Kind::Linear;
    p.color_ = stops.empty() ? Color::Clear() : stops.front().color;
    p.a_ = from;
    p.b_ = to;
    p.stops_ = std::move(stops);
    return p;
}

Paint Paint::Radial(Vector2 center, float radius, std::vector<GradientStop> stops) {
    Paint p;
    p.kind_ = stops.empty() ? Kind::Solid : Kind::Radial;
    p.color_ = stops.empty() ? Color::Clear() : stops.front().color;
    p.a_ = center;
    // Keeps the division by radius_ in At finite for a zero or negative radius.
    p.radius_ = std::max(radius, 1e-4f);
    p.stops_ = std::move(stops);
    return p;
}

// Expects at least one stop, in ascending offset order. Values outside the stops take the nearest
// end colour. With stops at 0.2 and 0.6, t = 0.3 blends (0.3 - 0.2) / 0.4 = 25% of the way. Two
// stops at the same offset make a hard edge, where t exactly on it takes the earlier colour.
Color Paint::Lookup(float t) const {
    if (t <= stops_.front().offset) return stops_.front().color;
    for (size_t i = 1; i < stops_.size(); ++i) {
        const GradientStop& hi = stops_[i];
        if (t <= hi.offset) {
            const GradientStop& lo = stops_[i - 1];
            const float span = hi.offset - lo.offset;
            return span > 0 ? Color::Lerp(lo.color, hi.color, (t - lo.offset) / span) : hi.color;
        }
    }
    return stops_.back().color;
}

Color Paint::At(Vector2 p) const {
    switch (kind_) {
        case Kind::Solid:
            return color_;
        case Kind::Linear: {
            const Vector2 axis = b_ - a_;
            const float len2 = axis.sqrMagnitude();
            // Projects the point onto the axis: 0 at a_, 1 at b_, and outside that range beyond
            // the ends, which Lookup clamps. A zero-length axis would divide by zero, so it uses t
            // = 0 everywhere.
            const float t = len2 > 0 ? Vector2::Dot(p - a_, axis) / len2 : 0.0f;
            return Lookup(t);
        }
        case Kind::Radial:
            return Lookup(Vector2::Distance(p, a_) / radius_);
    }
    return color_;
}

// ---- signed distances -----------------------------------------------------------------------

namespace sdf {

float Circle(Vector2 p, Vector2 center, float radius) {
    return Vector2::Distance(p, center) - radius;
}

float Ellipse(Vector2 p, Vector2 center, Vector2 radii, float rotation) {
    Vector2 d = p - center;
    if (rotation != 0.0f) {
        const float c = std::cos(rotation), s = std::sin(rotation);
        // Turns the offset by the opposite angle, into the frame where the radii lie along x and
        // y.
        d = {c * d.x + s * d.y, -s * d.x + c * d.y};
    }
    const float rx = std::max(radii.x, 1e-4f), ry = std::max(radii.y, 1e-4f);
    // The first-order estimate f / |grad f| of f = |d / r| - 1, scaled to pixels.
    const float k0 = std::sqrt((d.x / rx) * (d.x / rx) + (d.y / ry) * (d.y / ry));
    // The size of the gradient, up to the factor k0. With radii 10 and 5 and an offset of (12, 0),
    // k0 is 1.2 and k1 is 0.12, so the result is 1.2 * 0.2 / 0.12 = 2, exact on an axis and
    // approximate elsewhere.
    const float k1 =
        std::sqrt((d.x / (rx * rx)) * (d.x / (rx * rx)) + (d.y / (ry * ry)) * (d.y / (ry * ry)));
    // At the centre k1 is zero and the quotient undefined; the nearest edge there is the smaller
    // radius away.
    if (k1 < 1e-6f) return -std::min(rx, ry);
    return k0 * (k0 - 1.0f) / k1;
}

float RoundedBox(Vector2 p, Rect box, float cornerRadius) {
    const float hx = box.width * 0.5f, hy = box.height * 0.5f;
    // Caps the radius at half the shorter side, so a large value rounds the short ends completely
    // instead of folding the shape over.
    const float r = std::clamp(cornerRadius, 0.0f, std::min(hx, hy));
    const float qx = std::fabs(p.x - (box.x + hx)) - hx + r;
    const float qy = std::fabs(p.y - (box.y + hy)) - hy + r;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    // The root measures the distance outside the inner corner box and the min term the depth
    // within it; at most one is nonzero. At the centre of a 20 by 10 box with square corners, qx =
    // -10 and qy = -5, giving -5.
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float Segment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a, ap = p - a;
    const float len2 = ab.sqrMagnitude();
    // Clamping to the ends is what gives lines round caps. When a equals b the result is the
    // distance to that point.
    const float t = len2 > 0 ? Mathf::Clamp01(Vector2::Dot(ap, ab) / len2) : 0.0f;
    return (ap - ab * t).magnitude();
}

float Polygon(Vector2 p, std::span<const Vector2> v) {
    // Fewer than three points enclose no area; the huge distance leaves such a shape unpainted.
    if (v.size() < 3) return 1e9f;
    float best = (p - v[0]).sqrMagnitude();
    bool inside = false;
    // j trails i by one and starts at the last vertex, so the closing edge is included without
    // repeating the first point.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const Vector2 e = v[j] - v[i];
        const Vector2 w = p - v[i];
        const float len2 = e.sqrMagnitude();
        const float t = len2 > 0 ? Mathf::Clamp01(Vector2::Dot(w, e) / len2) : 0.0f;
        best = std::min(best, (w - e * t).sqrMagnitude());
        // Even-odd crossing test against a ray towards +x.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        // Flips when the edge spans the point's row and passes on the ray's side, for either edge
        // direction. Using >= at one end and < at the other counts a vertex shared by two edges
        // once. Under the even-odd rule, the middle of a self-crossing pentagram is outside.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) inside = !inside;
    }
    const float d = std::sqrt(best);
    return inside ? -d : d;
}

}  // namespace sdf

std::vector<Vector2> StarPoints(Vector2 center, float outer, float inner, int points,
                                float rotation) {
    std::vector<Vector2> out;
    for (int i = 0; i < points * 2; ++i) {
        // Steps half a point at a time, alternating outer and inner radius: 5 points give 10
        // vertices, 36 degrees apart. Since y grows downwards, the minus on the cosine below puts
        // the first tip at the top.
        const float a = rotation + kPi * i / points;
        const float r = (i % 2 == 0) ? outer : inner;
        out.push_back({center.x + r * std::sin(a), center.y - r * std::cos(a)});
    }
    return out;
}

std::vector<Vector2> RegularPolygon(Vector2 center, float radius, int sides, float rotation) {
    std::vector<Vector2> out;
    for (int i = 0; i < sides; ++i) {
        const float a = rotation + 2.0f * kPi * i / sides;
        out.push_back({center.x + radius * std::sin(a), center.y - radius * std::cos(a)});
    }
    return out;
}

// ---- the painter ----------------------------------------------------------------------------

namespace {

Rect Bounds(std::span<const Vector2> pts, float pad) {
    if (pts.empty()) return {};
    float x0 = pts[0].x, y0 = pts[0].y, x1 = x0, y1 = y0;
    for (const Vector2& p : pts) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return {x0 - pad, y0 - pad, x1 - x0 + 2 * pad, y1 - y0 + 2 * pad};
}

Rect Around(Vector2 c, float rx, float ry) {
    // The extra pixel on each side leaves room for the antialiased edge, which reaches past the
    // exact outline.
    return {c.x - rx - 1, c.y - ry - 1, 2 * rx + 2, 2 * ry + 2};
}

}  // namespace

// Yields half-open pixel ranges clipped to the image, and false when nothing is left to draw. A
// box from x = 2.3 with width 4 covers 2 up to but excluding 7, since 6.3 rounds up.
bool Painter::PixelSpan(Rect b, int& x0, int& y0, int& x1, int& y1) const {
    x0 = std::max(0, int(std::floor(b.x)));
    y0 = std::max(0, int(std::floor(b.y)));
    x1 = std::min(img_.width, int(std::ceil(b.x + b.width)));
    y1 = std::min(img_.height, int(std::ceil(b.y + b.height)));
    return x0 < x1 && y0 < y1;
}

void Painter::BlendPixel(int x, int y, float coverage, Color c) {
    // Lets callers such as DrawImage pass positions that hang over the image border.
    if (!img_.Contains(x, y)) return;
    uint32_t& px = img_.pixels[size_t(y) * img_.width + x];
    const float sa = Mathf::Clamp01(coverage) * Mathf::Clamp01(c.a);
    if (sa <= 0.0f) return;
    // A fully opaque source replaces the pixel, which skips the unpacking and the division below.
    if (sa >= 1.0f && blend_ == Blend::Over) {
        px = ToPixel(c);
        return;
    }
    Color d = FromPixel(px);
    switch (blend_) {
        case Blend::Over: {
            // The destination shows through only where the source doesn't cover it. For 0.5 over
            // 0.5, keep is 0.25 and oa is 0.75, so the source supplies two thirds of the colour.
            // Dividing by oa returns to unpremultiplied colour.
            const float keep = d.a * (1.0f - sa);
            const float oa = sa + keep;
            if (oa <= 0.0f) return;
            px = ToPixel({(c.r * sa + d.r * keep) / oa, (c.g * sa + d.g * keep) / oa,
                          (c.b * sa + d.b * keep) / oa, oa});
            break;
        }
        // Keeps the destination alpha, so paint lands only on what is already drawn and can't
        // widen its outline.
        case Blend::Atop:
            if (d.a <= 0.0f) return;
            px = ToPixel({c.r * sa + d.r * (1 - sa), c.g * sa + d.g * (1 - sa),
                          c.b * sa + d.b * (1 - sa), d.a});
            break;
        // Only the source's alpha and coverage matter here; its colour is ignored.
        case Blend::Erase:
            d.a *= 1.0f - sa;
            px = ToPixel(d);
            break;
    }
}

void Painter::Clear(Color c) {
    std::fill(img_.pixels.begin(), img_.pixels.end(), ToPixel(c));
}

void Painter::FillRect(Rect box, const Paint& paint) {
    FillRoundedRect(box, 0.0f, paint);
}

void Painter::FillCircle(Vector2 center, float radius, const Paint& paint) {
    FillDistance(
        Around(center, radius, radius), [&](Vector2 p) { return sdf::Circle(p, center, radius); },
        paint);
}

void Painter::FillEllipse(Vector2 center, Vector2 radii, const Paint& paint, float rotation) {
    // The larger radius in both directions bounds the ellipse at any rotation.
    const float r = std::max(radii.x, radii.y);
    FillDistance(
        Around(center, r, r), [&](Vector2 p) { return sdf::Ellipse(p, center, radii, rotation); },
        paint);
}

void Painter::StrokeCircle(Vector2 center, float radius, float width, const Paint& paint) {
    const float r = radius + width * 0.5f;
    FillDistance(
        Around(center, r, r),
        [&](Vector2 p) { return sdf::Stroke(sdf::Circle(p, center, radius), width); }, paint);
}

void Painter::FillRoundedRect(Rect box, float cornerRadius, const Paint& paint) {
    FillDistance(
        {box.x - 1, box.y - 1, box.width + 2, box.height + 2},
        [&](Vector2 p) { return sdf::RoundedBox(p, box, cornerRadius); }, paint);
}

void Painter::StrokeRoundedRect(Rect box, float cornerRadius, float width, const Paint& paint) {
    const float h = width * 0.5f;
    // Insets the centre line by half the width, so the stroke's outer edge meets the box: a width
    // of 4 on a 20-wide box gives a 16-wide centre line. The corner radius shrinks by the same
    // half width to keep the outer corner at cornerRadius.
    const Rect mid{box.x + h, box.y + h, box.width - width, box.height - width};
    FillDistance(
        {box.x - 1, box.y - 1, box.width + 2, box.height + 2},
        [&](Vector2 p) {
            return sdf::Stroke(sdf::RoundedBox(p, mid, std::max(cornerRadius - h, 0.0f)), width);
        },
        paint);
}

void Painter::FillPolygon(std::span<const Vector2> points, const Paint& paint) {
    FillDistance(
        Bounds(points, 1), [&](Vector2 p) { return sdf::Polygon(p, points); }, paint);
}

void Painter::StrokePolygon(std::span<const Vector2> points, float width, const Paint& paint) {
    FillDistance(
        Bounds(points, width * 0.5f + 1),
        [&](Vector2 p) { return sdf::Stroke(sdf::Polygon(p, points), width); }, paint);
}

void Painter::Line(Vector2 a, Vector2 b, float width, const Paint& paint) {
    const Vector2 ends[2] = {a, b};
    FillDistance(
        Bounds(ends, width * 0.5f + 1),
        [&](Vector2 p) { return sdf::Segment(p, a, b) - width * 0.5f; }, paint);
}

void Painter::Polyline(std::span<const Vector2> points, float width, const Paint& paint) {
    if (points.empty()) return;
    FillDistance(
        Bounds(points, width * 0.5f + 1),
        [&](Vector2 p) {
            // Taking the minimum over all segments treats the line as one shape, so translucent
            // paint isn't laid down twice at the joints. A single point draws a round dot.
            float d = Vector2::Distance(p, points[0]);
            for (size_t i = 1; i < points.size(); ++i)
                d = std::min(d, sdf::Segment(p, points[i - 1], points[i]));
            return d - width * 0.5f;
        },
        paint);
}

void Painter::GlossySphere(Vector2 center, float radius, Color base, const SphereLook& look) {
    const Vector3 light = look.light.normalized();
    // Halfway between the light and a viewer on the +z axis; the highlight peaks where the surface
    // normal matches it.
    const Vector3 half = (light + Vector3{0, 0, 1}).normalized();
    const Vector3 bounceDir = Vector3{0.25f, 0.85f, 0.3f}.normalized();
    // A tint with zero alpha means no tint, and plain darkening is used. Otherwise the strength is
    // doubled and clamped by Mix, so a shadow of 0.5 already reaches the full tint.
    const Color dark = look.shadowColor.a > 0 ? Mix(base, look.shadowColor, look.shadow * 2.0f)
                                              : Darken(base, look.shadow);
    const Color bright =
        look.litColor.a > 0 ? Mix(base, look.litColor, look.lit * 2.0f) : Lighten(base, look.lit);
    const Color rimColor =
        look.shadowColor.a > 0 ? Darken(look.shadowColor, 0.3f) : Darken(base, 0.65f);
    const Color bounceColor = Lighten(base, 0.45f);
    const Color white = WithAlpha(Color::White(), base.a);
    auto dot = [](Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    int x0, y0, x1, y1;
    if (!PixelSpan(Around(center, radius, radius), x0, y0, x1, y1)) return;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Vector2 p{x + 0.5f, y + 0.5f};
            const float dist = Vector2::Distance(p, center);
            // A pixel centre exactly on the outline gets 0.5, one half a pixel inside gets 1, and
            // one half a pixel outside gets nothing.
            const float coverage = 0.5f - (dist - radius);
            if (coverage <= 0.0f) continue;
            Vector2 d = (p - center) / radius;
            const float len = d.magnitude();
            // Antialiased pixels can lie beyond the unit circle, where no surface normal exists,
            // so they are pulled back just inside it.
            if (len > 0.999f) d = d / len * 0.999f;  // edge pixels take the silhouette's shade
            const float nz = std::sqrt(std::max(0.0f, 1.0f - d.sqrMagnitude()));
            const Vector3 n{d.x, d.y, nz};
            const float lambert = dot(n, light);
            // A smooth ramp dark -> base -> bright keeps the base colour across the middle.
            const float t = Mathf::Clamp01(lambert * 0.5f + 0.5f);
            // t is 0 facing away from the light and 1 facing it. At 0.25 the result is 25% from
            // dark to base, at 0.75 it is 25% from base to bright, and both branches meet at the
            // base colour.
            Color c = t < 0.5f ? Mix(dark, base, t * t * 4.0f)
                               : Mix(base, bright, (t - 0.5f) * (t - 0.5f) * 4.0f);
            // nz falls from 1 at the centre towards 0 at the silhouette, so this term grows only
            // near the edge.
            const float rimT = std::pow(1.0f - nz, 2.2f) * look.rim;
            c = Mix(c, rimColor, rimT);
            const float bounce = std::pow(std::max(0.0f, dot(n, bounceDir)), 3.0f) * look.bounce;
            c = Mix(c, bounceColor, bounce * (1.0f - nz * 0.5f));
            const float shine =
                std::pow(std::max(0.0f, dot(n, half)), look.shininess) * look.specular;
            c = Mix(c, white, shine);
            // The tints mixed in above carry their own alpha; restoring the base's keeps the
            // sphere's opacity uniform.
            c.a = base.a;
            BlendPixel(x, y, std::min(coverage, 1.0f), c);
        }
    }
    if (look.gloss > 0.0f) {
        // The soft reflection of a window: a feathered ellipse fading downwards.
        const Vector2 gc{center.x - radius * 0.08f, center.y - radius * 0.5f};
        const Vector2 gr{radius * 0.62f, radius * 0.36f};
        const float feather = std::max(radius * 0.12f, 1.0f);
        const Paint paint = Paint::Linear(
            {gc.x, gc.y - gr.y}, {gc.x, gc.y + gr.y},
            {{0.0f, WithAlpha(Color::White(), look.gloss)}, {1.0f, WithAlpha(Color::White(), 0)}});
        FillDistance(
            Around(gc, gr.x, gr.y), [&](Vector2 p) { return sdf::Ellipse(p, gc, gr, -0.18f); },
            paint, feather);
    }
}

void Painter::DrawImage(const Image& src, int atX, int atY, float opacity) {
    for (int y = 0; y < src.height; ++y) {
        for (int x = 0; x < src.width; ++x) {
            const uint32_t s = src.pixels[size_t(y) * src.width + x];
            if (PixelA(s) == 0) continue;
            // Opacity goes in as coverage, so BlendPixel multiplies it by the pixel's own alpha.
            BlendPixel(atX + x, atY + y, opacity, FromPixel(s));
        }
    }
}

void Painter::DrawImage(const Image& src, Rect dest, float opacity) {
    if (src.empty() || dest.width <= 0 || dest.height <= 0) return;
    int x0, y0, x1, y1;
    if (!PixelSpan(dest, x0, y0, x1, y1)) return;
    const float sx = src.width / dest.width, sy = src.height / dest.height;
    for (int y = y0; y < y1; ++y) {
        // Maps the centre of a destination pixel to source coordinates in which whole numbers are
        // pixel centres. Scaling 2 rows to 4, the first row gives 0.5 * 0.5 - 0.5 = -0.25: row -1
        // with weight 0.25 and row 0 with 0.75.
        const float fy = (y + 0.5f - dest.y) * sy - 0.5f;
        const int iy = int(std::floor(fy));
        const float ty = fy - iy;
        for (int x = x0; x < x1; ++x) {
            const float fx = (x + 0.5f - dest.x) * sx - 0.5f;
            const int ix = int(std::floor(fx));
            const float tx = fx - ix;
            // Samples outside the source count as transparent, so scaled edges stay smooth.
            const uint32_t q[4] = {src.Get(ix, iy), src.Get(ix + 1, iy), src.Get(ix, iy + 1),
                                   src.Get(ix + 1, iy + 1)};
            const float w[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
            float r = 0, g = 0, b = 0, a = 0;
            for (int i = 0; i < 4; ++i) {
                // Weights each neighbour's colour by its alpha, so clear pixels lend no colour;
                // the sum is divided by the total alpha before blending.
                const float pa = PixelA(q[i]) / 255.0f * w[i];
                r += PixelR(q[i]) / 255.0f * pa;
                g += PixelG(q[i]) / 255.0f * pa;
                b += PixelB(q[i]) / 255.0f * pa;
                a += pa;
            }
            if (a <= 1e-5f) continue;
            BlendPixel(x, y, opacity, {r / a, g / a, b / a, a});
        }
    }
}

Image Blurred(const Image& src, int radius, int passes) {
    if (src.empty() || radius <= 0 || passes <= 0) return src;
    const int w = src.width, h = src.height;
    // Premultiplied floats, so transparent neighbours don't darken the colour.
    std::vector<float> buf(size_t(w) * h * 4), tmp(std::max(w, h) * 4);
    for (size_t i = 0; i < src.pixels.size(); ++i) {
        const Color c = FromPixel(src.pixels[i]);
        buf[i * 4 + 0] = c.r * c.a;
        buf[i * 4 + 1] = c.g * c.a;
        buf[i * 4 + 2] = c.b * c.a;
        buf[i * 4 + 3] = c.a;
    }
    const float norm = 1.0f / (2 * radius + 1);
    // One box pass along a line of n pixels, `stride` floats apart; outside counts as clear.
    auto pass = [&](size_t start, int n, size_t stride) {
        // The line is copied first because buf is overwritten in place while the window still
        // needs the original values behind it.
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < 4; ++k) tmp[i * 4 + k] = buf[start + i * stride + k];
        float sum[4] = {0, 0, 0, 0};
        // Primes the window with the first radius pixels; the loop's first step then adds the
        // pixel at index radius.
        for (int i = 0; i < std::min(radius, n); ++i)
            for (int k = 0; k < 4; ++k) sum[k] += tmp[i * 4 + k];
        for (int i = 0; i < n; ++i) {
            // The running sum makes the cost per pixel independent of the radius. With radius 2 at
            // i = 3, pixel 5 enters and pixel 0 leaves, so the window holds 1 to 5.
            const int in = i + radius, out = i - radius - 1;
            for (int k = 0; k < 4; ++k) {
                if (in < n) sum[k] += tmp[in * 4 + k];
                if (out >= 0) sum[k] -= tmp[out * 4 + k];
                // Repeated adding and subtracting can leave the sum slightly below zero, hence the
                // max.
                buf[start + i * stride + k] = std::max(sum[k], 0.0f) * norm;
            }
        }
    };
    // Blurring rows and then columns equals a square box blur; repeating it approaches a Gaussian.
    for (int p = 0; p < passes; ++p) {
        for (int y = 0; y < h; ++y) pass(size_t(y) * w * 4, w, 4);
        for (int x = 0; x < w; ++x) pass(size_t(x) * 4, h, size_t(w) * 4);
    }
    Image out(w, h);
    for (size_t i = 0; i < out.pixels.size(); ++i) {
        const float a = buf[i * 4 + 3];
        if (a <= 1e-5f) continue;
        out.pixels[i] = ToPixel({buf[i * 4] / a, buf[i * 4 + 1] / a, buf[i * 4 + 2] / a, a});
    }
    return out;
}

void Painter::Blur(int radius, int passes) {
    img_ = Blurred(img_, radius, passes);
}

void Painter::DropShadow(Vector2 offset, int blurRadius, Color color) {
    Image shadow(img_.width, img_.height);
    const int dx = int(std::lround(offset.x)), dy = int(std::lround(offset.y));
    for (int y = 0; y < img_.height; ++y) {
        for (int x = 0; x < img_.width; ++x) {
            const uint8_t a = PixelA(img_.Get(x - dx, y - dy));
            // Only the image's alpha shapes the shadow: the alpha is scaled by the shadow colour's
            // own, so 0.5 over a half-clear pixel gives about 0.25.
            if (a) shadow.Set(x, y, ToPixel(WithAlpha(color, color.a * a / 255.0f)));
        }
    }
    shadow = Blurred(shadow, blurRadius);
    // The original is copied before img_ becomes the shadow, then drawn back on top.
    Image top = img_;
    img_ = shadow;
    const Blend saved = blend_;
    // Under Atop the image would be confined to the shadow's alpha, and Erase would cut it out, so
    // Over is forced and the caller's mode restored afterwards.
    blend_ = Blend::Over;
    DrawImage(top, 0, 0);
    blend_ = saved;
}

}  // namespace ark
