// Balls, colour-blind symbols, pets, shells, stone, centre ball, black hole and power-up balls.
#include "scenes/art/art_kit.h"
#include "scenes/art/art_library.h"

#include <algorithm>
#include <cmath>

namespace ark_art {

using ark::Hex;
using ark::kPi;
using ark::WithAlpha;
namespace sdf = ark::sdf;

namespace {

struct Frame {
    Image img;
    Vector2 c;
    float S, R;  ///< Picture size and the radius of a ball that fills it.
};

// The painters below start from this frame and derive their measurements from S and R, which keeps
// the proportions the same at different ball sizes. The centre uses S on both axes, so the picture
// has to be square. A picture 100 pixels wide gives c = (50, 50) and R = 49.
Frame BallFrame(int ballPx, float scale = 1.0f) {
    Frame f;
    f.img = Blank(ballPx * scale, 8);
    f.S = float(f.img.width);
    f.c = {f.S * 0.5f, f.S * 0.5f};
    f.R = f.S * 0.5f - 1.0f;
    return f;
}

ark::Rect Whole(const Image& img) {
    return {0, 0, float(img.width), float(img.height)};
}

/// Distance to an arc of a circle between angles a0..a1 (radians, clockwise from "up"), with
/// round ends.
float ArcDistance(Vector2 q, Vector2 c, float r, float a0, float a1) {
    // Swapping the usual atan2 arguments and negating y puts 0 at "up" and makes angles grow
    // clockwise, since y points down in the picture.
    float a = std::atan2(q.x - c.x, -(q.y - c.y));
    const float mid = (a0 + a1) * 0.5f, half = (a1 - a0) * 0.5f;
    float rel = a - mid;
    // Wraps rel into -pi..pi, so arcs that cross "down" work. For an arc from 0.75 pi to 1.5 pi,
    // mid is 1.125 pi and half 0.375 pi; a point at -0.75 pi has rel = -1.875 pi, which becomes
    // 0.125 pi and counts as inside the arc.
    rel -= 2 * kPi * std::floor((rel + kPi) / (2 * kPi));
    // The result is never negative, even on the arc itself. Callers subtract half a line width to
    // turn it into a stroke with an inside.
    if (std::fabs(rel) <= half) return std::fabs(Vector2::Distance(q, c) - r);
    auto at = [&](float ang) { return Vector2{c.x + r * std::sin(ang), c.y - r * std::cos(ang)}; };
    return std::min(Vector2::Distance(q, at(a0)), Vector2::Distance(q, at(a1)));
}

// ---- balls and symbols ----------------------------------------------------------------------

Image ColorBall(int ballPx, int color) {
    Frame f = BallFrame(ballPx);
    Painter p(f.img);
    Ball(p, f.c, f.R, BallFamily(color));
    return f.img;
}

/// The shape of each colour's symbol as a signed distance, k = symbol radius.
float SymbolShape(int color, Vector2 q, Vector2 c, float k) {
    // The cases follow the index order of kColorNames. Subtracting a constant from a polygon's
    // distance grows the shape by that amount and rounds its corners, so the drawn symbol is a
    // little larger than its corner points suggest.
    switch (color) {
        case 0:
            return sdf::Circle(q, c, k * 0.92f);
        case 1: {
            const auto pts = ark::RegularPolygon({c.x, c.y + k * 0.14f}, k * 1.05f, 3);
            return sdf::Polygon(q, pts) - k * 0.1f;
        }
        case 2:
            return sdf::RoundedBox(q, {c.x - k * 0.78f, c.y - k * 0.78f, k * 1.56f, k * 1.56f},
                                   k * 0.18f);
        case 3: {
            const Vector2 pts[4] = {{c.x, c.y - k * 1.12f},
                                    {c.x + k * 0.82f, c.y},
                                    {c.x, c.y + k * 1.12f},
                                    {c.x - k * 0.82f, c.y}};
            return sdf::Polygon(q, pts) - k * 0.06f;
        }
        case 4: {
            const auto pts = ark::StarPoints({c.x, c.y + k * 0.06f}, k * 1.12f, k * 0.5f, 5);
            return sdf::Polygon(q, pts) - k * 0.06f;
        }
        default: {
            const float arm = k * 0.27f;
            const float a = sdf::RoundedBox(q, {c.x - k, c.y - arm, 2 * k, 2 * arm}, arm * 0.6f);
            const float b = sdf::RoundedBox(q, {c.x - arm, c.y - k, 2 * arm, 2 * k}, arm * 0.6f);
            // The smaller of two distances is the union of the two bars, which makes the cross one
            // shape with no seam in the middle.
            return std::min(a, b);
        }
    }
}

Image Symbol(int ballPx, int color) {
    Frame f = BallFrame(ballPx);
    Painter p(f.img);
    // With S = 100, k is 24 and the outline 4.5. The tallest shape, the diamond, then reaches 1.18
    // * 24 + 4.5 = 32.8 pixels from the centre, well inside the ball's radius of 49. The 1.5-pixel
    // minimum for the outline takes over below about S = 33.
    const float k = f.S * 0.24f;
    const float outline = std::max(1.5f, f.S * 0.045f);
    const Vector2 sc{f.c.x, f.c.y + f.S * 0.03f};
    // The same shape is painted three times and the order matters: a shadow shifted down by 0.03
    // S, the dark shape grown by the outline width, then the white shape at its true size, which
    // leaves only the outline showing around it.
    p.FillDistance(
        Whole(f.img), [&](Vector2 q) { return SymbolShape(color, q, sc, k) - outline; },
        Color{0, 0, 0.1f, 0.35f}, f.S * 0.04f);
    p.FillDistance(
        Whole(f.img), [&](Vector2 q) { return SymbolShape(color, q, f.c, k) - outline; },
        Hex(0x1C1830, 0.92f));
    p.FillDistance(
        Whole(f.img), [&](Vector2 q) { return SymbolShape(color, q, f.c, k); },
        Paint::Linear({0, f.c.y - k}, {0, f.c.y + k},
                      {{0.0f, Hex(0xFFFFFF)}, {1.0f, Hex(0xDDE4EE)}}));
    return f.img;
}

// ---- pets -----------------------------------------------------------------------------------

enum class Animal { Bear, Bunny, Cat, Mouse };

// Paints from back to front: the tinted inside of the bubble, the animal, then the rim and
// reflections, so that the face appears to sit behind the glass. The colour indexes kAnimals
// directly and must be 0..5. Four animals serve six colours, so the bear and the cat each appear
// twice and differ by colour.
Image Pet(int ballPx, int color) {
    static const Animal kAnimals[6] = {Animal::Bear,  Animal::Bunny, Animal::Cat,
                                       Animal::Mouse, Animal::Bear,  Animal::Cat};
    const Animal animal = kAnimals[color];
    const Family& fam = BallFamily(color);
    Frame f = BallFrame(ballPx);
    Painter p(f.img);
    const float S = f.S, R = f.R;
    const Vector2 c = f.c;

    // The bubble's tinted inside, lighter towards the light.
    p.FillCircle(c, R,
                 Paint::Radial({c.x - R * 0.25f, c.y - R * 0.3f}, R * 1.3f,
                               {{0.0f, WithAlpha(fam.light, 0.45f)},
                                {0.6f, WithAlpha(ark::Mix(fam.base, fam.light, 0.3f), 0.45f)},
                                {1.0f, WithAlpha(fam.base, 0.75f)}}));

    // The face is measured in fh, its half width, and sits 0.075 S below the centre to leave room
    // for ears. The bunny's are the tallest: they end about 1.64 fh above hc, which is 0.44 S -
    // 0.075 S, or roughly 0.37 S above the bubble's centre and still inside it.
    const float fh = S * 0.27f;
    const Vector2 hc{c.x, c.y + S * 0.075f};
    const Color fur = ark::Mix(fam.base, fam.light, 0.22f);
    const Color furDark = ark::Mix(fam.base, fam.shadow, 0.45f);
    const Color line = ark::Darken(fam.shadow, 0.35f);
    const Color inner = Hex(0xFFB3C8);
    const Color muzzle = ark::Mix(fam.light, Color::White(), 0.6f);
    const float ow = std::max(1.0f, S * 0.018f);

    // Ears and head as one silhouette, outlined, then filled with a soft top-lit gradient.
    auto ears = [&](Vector2 q) -> float {
        // Starts larger than any real distance, so the first ear always replaces it. The loop
        // mirrors one ear through side, including the tilt of the bunny's ears.
        float d = 1e9f;
        for (float side : {-1.0f, 1.0f}) {
            switch (animal) {
                case Animal::Bear:
                    d = std::min(d, sdf::Circle(q, {hc.x + side * fh * 0.72f, hc.y - fh * 0.72f},
                                                fh * 0.33f));
                    break;
                case Animal::Mouse:
                    d = std::min(d, sdf::Circle(q, {hc.x + side * fh * 0.82f, hc.y - fh * 0.62f},
                                                fh * 0.46f));
                    break;
                case Animal::Bunny:
                    d = std::min(d, sdf::Ellipse(q, {hc.x + side * fh * 0.4f, hc.y - fh * 1.08f},
                                                 {fh * 0.2f, fh * 0.56f}, side * 0.16f));
                    break;
                case Animal::Cat: {
                    const Vector2 tri[3] = {{hc.x + side * fh * 0.98f, hc.y - fh * 0.12f},
                                            {hc.x + side * fh * 0.82f, hc.y - fh * 1.12f},
                                            {hc.x + side * fh * 0.12f, hc.y - fh * 0.78f}};
                    d = std::min(d, sdf::Polygon(q, tri) - fh * 0.08f);
                    break;
                }
            }
        }
        return d;
    };
    auto head = [&](Vector2 q) { return sdf::Ellipse(q, hc, {fh * 1.0f, fh * 0.9f}); };
    // Ears and head are joined before outlining. Outlining them separately would leave a dark line
    // where an ear meets the head.
    auto silhouette = [&](Vector2 q) { return std::min(ears(q), head(q)); };
    const Paint furPaint = Paint::Linear({0, hc.y - fh * 1.4f}, {0, hc.y + fh},
                                         {{0.0f, ark::Lighten(fur, 0.25f)}, {1.0f, furDark}});
    // The silhouette grown by ow goes down first and the fur covers all but its outer ow pixels,
    // so swapping these two fills would hide the fur.
    p.FillDistance(
        Whole(f.img), [&](Vector2 q) { return silhouette(q) - ow; }, line);
    p.FillDistance(Whole(f.img), silhouette, furPaint);
    // Inner ears.
    p.FillDistance(
        Whole(f.img),
        [&](Vector2 q) {
            float d = 1e9f;
            for (float side : {-1.0f, 1.0f}) {
                switch (animal) {
                    case Animal::Bear:
                        d = std::min(d,
                                     sdf::Circle(q, {hc.x + side * fh * 0.72f, hc.y - fh * 0.74f},
                                                 fh * 0.17f));
                        break;
                    case Animal::Mouse:
                        d = std::min(d,
                                     sdf::Circle(q, {hc.x + side * fh * 0.84f, hc.y - fh * 0.64f},
                                                 fh * 0.28f));
                        break;
                    case Animal::Bunny:
                        d = std::min(d,
                                     sdf::Ellipse(q, {hc.x + side * fh * 0.4f, hc.y - fh * 1.05f},
                                                  {fh * 0.09f, fh * 0.38f}, side * 0.16f));
                        break;
                    case Animal::Cat: {
                        const Vector2 tri[3] = {{hc.x + side * fh * 0.84f, hc.y - fh * 0.3f},
                                                {hc.x + side * fh * 0.76f, hc.y - fh * 0.92f},
                                                {hc.x + side * fh * 0.32f, hc.y - fh * 0.7f}};
                        d = std::min(d, sdf::Polygon(q, tri) - fh * 0.04f);
                        break;
                    }
                }
            }
            // Taking the larger of d and the negated head distance cuts the head out of the inner
            // ears. The pink therefore stops at the head's edge, although it is painted after the
            // fur.
            return std::max(d, -head(q));
        },
        WithAlpha(inner, 0.9f));

    // Muzzle, cheeks, eyes, nose and a small smile.
    const Vector2 mz{hc.x, hc.y + fh * 0.4f};
    p.FillEllipse(mz, {fh * 0.46f, fh * 0.32f}, WithAlpha(muzzle, 0.95f));
    for (float side : {-1.0f, 1.0f}) {
        p.FillDistance(
            Whole(f.img),
            [&](Vector2 q) {
                return sdf::Ellipse(q, {hc.x + side * fh * 0.64f, hc.y + fh * 0.3f},
                                    {fh * 0.15f, fh * 0.1f});
            },
            Hex(0xFF6F9A, 0.6f), fh * 0.06f);
        // The glints come after the eye they lie on. Their minimum radii of 0.8 and 0.5 pixels
        // keep them visible on small balls: the larger one is held at 0.8 once fh drops below
        // about 12 pixels, or S below about 46.
        const Vector2 eye{hc.x + side * fh * 0.37f, hc.y - fh * 0.06f};
        p.FillEllipse(eye, {fh * 0.14f, fh * 0.18f}, Hex(0x231634));
        p.FillCircle({eye.x - fh * 0.04f, eye.y - fh * 0.07f}, std::max(fh * 0.065f, 0.8f),
                     Color::White());
        p.FillCircle({eye.x + fh * 0.05f, eye.y + fh * 0.06f}, std::max(fh * 0.03f, 0.5f),
                     WithAlpha(Color::White(), 0.8f));
    }
    const Vector2 nose{hc.x, hc.y + fh * 0.25f};
    p.FillEllipse(nose, {fh * 0.13f, fh * 0.085f}, Hex(0x3A2030));
    p.FillCircle({nose.x - fh * 0.04f, nose.y - fh * 0.03f}, std::max(fh * 0.03f, 0.5f),
                 WithAlpha(Color::White(), 0.7f));
    const float mw = std::max(0.8f, fh * 0.045f);
    // The mouth is a short line down from the nose and two arcs of radius r. The arc centres lie r
    // to the left and right of the line's lower end, so the left arc starts there at 0.5 pi
    // ("right") and the right arc finishes there at 1.5 pi ("left"). Moving the line's end means
    // moving both centres too.
    p.FillDistance(
        Whole(f.img),
        [&](Vector2 q) {
            const float r = fh * 0.12f;
            const float d = std::min(
                {ArcDistance(q, {nose.x - r, nose.y + fh * 0.12f}, r, kPi * 0.5f, kPi * 1.25f),
                 ArcDistance(q, {nose.x + r, nose.y + fh * 0.12f}, r, kPi * 0.75f, kPi * 1.5f),
                 sdf::Segment(q, nose, {nose.x, nose.y + fh * 0.12f})});
            return d - mw * 0.5f;
        },
        Hex(0x3A2030));
    if (animal == Animal::Cat) {
        for (float side : {-1.0f, 1.0f}) {
            for (float dy : {-0.05f, 0.08f}) {
                // The whiskers fan outwards: the two start at heights 0.31 and 0.44 fh below hc
                // and end at 0.19 and about 0.48 fh, because dy counts 2.2 times at the outer end.
                p.Line({hc.x + side * fh * 0.55f, hc.y + fh * (0.36f + dy)},
                       {hc.x + side * fh * 1.05f, hc.y + fh * (0.3f + dy * 2.2f)}, mw * 0.8f,
                       WithAlpha(line, 0.6f));
            }
        }
    }

    // The bubble's front: a light rim, a darker outer edge, and its reflections.
    p.StrokeCircle(
        c, R - S * 0.02f, S * 0.04f,
        Paint::Linear({0, c.y - R}, {0, c.y + R},
                      {{0.0f, WithAlpha(fam.light, 0.85f)}, {1.0f, WithAlpha(fam.base, 0.75f)}}));
    p.StrokeCircle(c, R - S * 0.005f, std::max(1.0f, S * 0.012f), WithAlpha(fam.shadow, 0.7f));
    // The reflection lies at the upper left, from -0.42 pi to -0.14 pi clockwise from "up". The
    // amount subtracted is half the stroke, so the band is 0.056 S wide. A thinner and fainter one
    // follows at the lower right.
    p.FillDistance(
        Whole(f.img),
        [&](Vector2 q) {
            return ArcDistance(q, c, R * 0.8f, -kPi * 0.42f, -kPi * 0.14f) - S * 0.028f;
        },
        WithAlpha(Color::White(), 0.8f));
    p.FillCircle({c.x - R * 0.74f * std::sin(kPi * 0.06f) - R * 0.06f, c.y - R * 0.74f}, S * 0.03f,
                 WithAlpha(Color::White(), 0.8f));
    p.FillDistance(
        Whole(f.img),
        [&](Vector2 q) {
            return ArcDistance(q, c, R * 0.84f, kPi * 0.62f, kPi * 0.8f) - S * 0.016f;
        },
        WithAlpha(Color::White(), 0.45f));
    return f.img;
}

// ---- shells and special balls ---------------------------------------------------------------

/// Jagged cracks spreading from an impact point, as a list of polylines.
std::vector<std::vector<Vector2>> Cracks(Vector2 impact, float R, Vector2 c, int rays,
                                         uint32_t seed) {
    // All variation comes from this generator, so adding, removing or reordering a draw changes
    // every crack after it. Step length and cut-off both scale with R, which lets the pattern grow
    // with the ball.
    Rng rng(seed);
    std::vector<std::vector<Vector2>> out;
    std::vector<Vector2> ringPts;
    for (int i = 0; i < rays; ++i) {
        // Rays are spread evenly and then shifted by up to a quarter of their spacing. With 5 rays
        // that is 72 degrees apart, give or take 18, so neighbours cannot swap places at the
        // start.
        const float a = 2 * kPi * (i + rng.Range(-0.25f, 0.25f)) / rays;
        std::vector<Vector2> line{impact};
        Vector2 q = impact;
        const float len = R * rng.Range(0.7f, 1.1f);
        const int steps = 4;
        for (int s = 1; s <= steps; ++s) {
            const float ang = a + rng.Range(-0.35f, 0.35f);
            q = q + Vector2{std::sin(ang), -std::cos(ang)} * (len / steps);
            // A step that would pass 0.95 R ends the ray without adding the point, which keeps
            // cracks off the rim. A ray cut at its first step holds only the impact point, and
            // DrawCracks draws nothing for it.
            if (Vector2::Distance(q, c) > R * 0.95f) break;
            line.push_back(q);
            // The halfway point of a ray is kept for the cross cracks. A ray that ends earlier
            // adds none, so the pairs below are neighbours in ringPts and not necessarily
            // neighbouring rays.
            if (s == 2) ringPts.push_back(q);
        }
        out.push_back(line);
    }
    // Short cross cracks joining neighbouring rays make it read as shattered glass.
    for (size_t i = 0; i + 1 < ringPts.size(); i += 2) out.push_back({ringPts[i], ringPts[i + 1]});
    return out;
}

// Measures each pixel against every segment and keeps the nearest, so all cracks form one shape.
// Drawn one by one, the translucent colours would add up and show darker or brighter spots where
// cracks meet. The dark copy is shifted by 0.8 w to the lower right and painted first, which gives
// the light lines a shaded edge.
void DrawCracks(Painter& p, const std::vector<std::vector<Vector2>>& cracks, float w, Color light,
                Color dark) {
    const Image& img = p.target();
    const ark::Rect all{0, 0, float(img.width), float(img.height)};
    auto dist = [&](Vector2 q, Vector2 off) {
        float d = 1e9f;
        for (const auto& line : cracks)
            for (size_t i = 1; i < line.size(); ++i)
                d = std::min(d, sdf::Segment(q - off, line[i - 1], line[i]));
        return d;
    };
    p.FillDistance(
        all,
        [&](Vector2 q) {
            return dist(q, {w * 0.8f, w * 0.8f}) - w * 0.5f;
        },
        dark);
    p.FillDistance(
        all,
        [&](Vector2 q) {
            return dist(q, {0, 0}) - w * 0.5f;
        },
        light);
}

Image Shell(int ballPx, int layers) {
    Frame f = BallFrame(ballPx);
    Painter p(f.img);
    const float S = f.S, R = f.R;
    const Vector2 c = f.c;
    // Scales the opacity of the whole body: at the edge it is 0.42 * 1.3, about 0.55, for one
    // layer and 0.62 * 1.3, about 0.81, for two. Values of body above about 0.77 would push the
    // edge past full opacity.
    const float body = layers == 1 ? 0.42f : 0.62f;
    p.FillCircle(c, R,
                 Paint::Radial({c.x - R * 0.2f, c.y - R * 0.25f}, R * 1.15f,
                               {{0.0f, Hex(0xE8FAFF, body * 0.45f)},
                                {0.7f, Hex(0xBDEBFF, body * 0.8f)},
                                {1.0f, Hex(0x7CC8F0, body * 1.3f)}}));
    if (layers == 2) {
        // The second layer: a frosted inner shell with its own edge.
        p.StrokeCircle(c, R * 0.7f, S * 0.03f, Hex(0xFFFFFF, 0.5f));
        p.StrokeCircle(c, R * 0.7f + S * 0.025f, std::max(1.0f, S * 0.012f), Hex(0x3C86B8, 0.45f));
        Rng rng(77);
        for (int i = 0; i < 40; ++i) {
            // The square root spreads the specks evenly over the area; a plain random radius would
            // crowd them at the centre. The largest radius is sqrt(0.85), about 0.92 R.
            const float a = rng.Range(0, 2 * kPi), d = R * std::sqrt(rng.Range(0.0f, 0.85f));
            p.FillCircle({c.x + d * std::sin(a), c.y - d * std::cos(a)},
                         S * rng.Range(0.008f, 0.02f), Hex(0xFFFFFF, rng.Range(0.25f, 0.6f)));
        }
    }
    const float cw = std::max(1.0f, S * (layers == 1 ? 0.02f : 0.026f));
    // The seed and the ray count depend on the layer number, so the two shells crack differently.
    // The cracks go on before the rim and the highlight, which then lie over them.
    DrawCracks(p,
               Cracks({c.x + R * 0.18f, c.y - R * 0.12f}, R, c, layers == 1 ? 5 : 7, 11u * layers),
               cw, Hex(0xFFFFFF, 0.9f), Hex(0x2A6C9C, 0.55f));
    p.StrokeCircle(c, R - S * 0.035f, S * (layers == 1 ? 0.05f : 0.08f),
                   Paint::Linear({0, c.y - R}, {0, c.y + R},
                                 {{0.0f, Hex(0xFFFFFF, 0.75f)}, {1.0f, Hex(0xA8E0FF, 0.6f)}}));
    p.StrokeCircle(c, R - S * 0.004f, std::max(1.0f, S * 0.014f), Hex(0x2A6C9C, 0.65f));
    Highlight(p, c, R, 0.55f);
    return f.img;
}

Image Stone(int ballPx) {
    Frame f = BallFrame(ballPx);
    Painter p(f.img);
    const float S = f.S, R = f.R;
    const Vector2 c = f.c;
    p.FillCircle(c, R, Hex(0x8E949E));
    // Facets: a Voronoi pattern of tilted flat faces, each lit by how it faces the light.
    Rng rng(1234);
    struct Seed {
        Vector2 at;
        float shade;
    };
    std::vector<Seed> seeds;
    for (int i = 0; i < 11; ++i) {
        const float a = 2 * kPi * i / 11 + rng.Range(-0.2f, 0.2f);
        // The first seed sits exactly at the centre and the other ten form a loose ring around it,
        // so one facet faces the viewer. Its shade is fixed to a light value afterwards.
        const float d = i == 0 ? 0.0f : R * rng.Range(0.45f, 0.85f);
        seeds.push_back({{c.x + d * std::sin(a), c.y - d * std::cos(a)}, rng.Range(-1.0f, 1.0f)});
    }
    seeds[0].shade = 0.3f;
    // The loop below visits the whole square with no circle test. Blending atop keeps the facets
    // to pixels the grey disc has already covered; with normal blending they would fill the
    // corners.
    p.SetBlend(ark::Blend::Atop);
    Image& img = f.img;
    const float edge = std::max(1.0f, S * 0.02f);
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const Vector2 q{x + 0.5f, y + 0.5f};
            size_t best = 0, second = 1;
            // These hold squared distances, which are enough for finding the two nearest seeds and
            // are what the edge formula needs.
            float d1 = 1e9f, d2 = 1e9f;
            for (size_t i = 0; i < seeds.size(); ++i) {
                const float d = (q - seeds[i].at).sqrMagnitude();
                if (d < d1) {
                    d2 = d1;
                    second = best;
                    d1 = d;
                    best = i;
                } else if (d < d2) {
                    d2 = d;
                    second = i;
                }
            }
            const float sep = Vector2::Distance(seeds[best].at, seeds[second].at);
            // Distance from the pixel to the line halfway between its two nearest seeds. With
            // seeds 10 apart and a pixel between them, 3 from one and 7 from the other, it is (49
            // - 9) / 20 = 2, matching 5 - 3. Two seeds at the same spot have no such line, and the
            // large value then means no edge and avoids dividing by zero.
            const float toEdge = sep > 0 ? (d2 - d1) / (2 * sep) : 1e9f;
            const float s = seeds[best].shade;
            p.BlendPixel(x, y, 1.0f,
                         s > 0 ? Color{1, 1, 1, s * 0.22f} : Color{0.1f, 0.1f, 0.15f, -s * 0.25f});
            // Each facet paints half of the shared groove, so the full width is edge. With edge =
            // 2, cover is 1 up to half a pixel from the border and reaches 0 at 1.5 pixels.
            const float cover = Mathf::Clamp01(0.5f - (toEdge - edge * 0.5f));
            if (cover > 0) p.BlendPixel(x, y, cover, Hex(0x3A3E48, 0.55f));
        }
    }
    p.SetBlend(ark::Blend::Over);
    // Grain: light and dark specks.
    p.SetBlend(ark::Blend::Atop);
    // The number of specks grows with the picture, 120 at S = 100. They draw from the generator
    // after the facets, so changing their number leaves the facets alone. Positions cover the full
    // square, and atop blending again hides those off the ball.
    for (int i = 0; i < int(S * 1.2f); ++i) {
        const Vector2 at{rng.Range(0, S), rng.Range(0, S)};
        const bool light = rng.Range(0, 1) > 0.5f;
        p.FillCircle(at, std::max(0.6f, S * rng.Range(0.006f, 0.014f)),
                     light ? Hex(0xFFFFFF, 0.25f) : Hex(0x202430, 0.3f));
    }
    p.SetBlend(ark::Blend::Over);
    // The sphere shading follows facets and grain so that it falls across both and makes the flat
    // pattern look round.
    ShadeSphere(p, c, R, 1.0f, 0.3f);
    p.StrokeCircle(c, R - S * 0.006f, std::max(1.0f, S * 0.016f), Hex(0x3A3E48, 0.7f));
    return f.img;
}

Image CenterBall(int ballPx) {
    // The scale of 2 makes S twice the ball width, so every fraction of S here is twice as many
    // pixels as in the other painters.
    Frame f = BallFrame(ballPx, 2.0f);
    Painter p(f.img);
    const float S = f.S, R = f.R;
    const Vector2 c = f.c;
    p.FillCircle(
        c, R,
        Paint::Radial({c.x - R * 0.3f, c.y - R * 0.35f}, R * 1.4f,
                      {{0.0f, Hex(0xFFE86A)}, {0.6f, Hex(0xF8B820)}, {1.0f, Hex(0xC07010)}}));
    // An engraved pattern: a ring of rays, a band of studs and a star at the centre.
    p.SetBlend(ark::Blend::Atop);
    for (int i = 0; i < 16; ++i) {
        const float a = 2 * kPi * i / 16;
        const Vector2 dir{std::sin(a), -std::cos(a)};
        // The rays run from 0.42 R to 0.6 R, just outside the star, which is given a size of 0.38
        // R. Enlarging either one makes them collide.
        p.Line(c + dir * (R * 0.42f), c + dir * (R * 0.6f), S * 0.02f, Hex(0xA05A08, 0.55f));
    }
    p.StrokeCircle(c, R * 0.78f, S * 0.07f, Hex(0xFFF2A8, 0.35f));
    p.StrokeCircle(c, R * 0.78f, S * 0.012f, Hex(0xA05A08, 0.6f));
    for (int i = 0; i < 12; ++i) {
        // The half step places the studs at 15, 45, 75 degrees and so on. Each is a dark disc
        // shifted to the lower right with a light one on top, which makes it look raised.
        const float a = 2 * kPi * (i + 0.5f) / 12;
        const Vector2 at = c + Vector2{std::sin(a), -std::cos(a)} * (R * 0.9f);
        p.FillCircle({at.x + S * 0.006f, at.y + S * 0.008f}, S * 0.022f, Hex(0x8A4A06, 0.6f));
        p.FillCircle(at, S * 0.02f, Hex(0xFFF6C0));
    }
    p.SetBlend(ark::Blend::Over);
    Star(p, {c.x, c.y + S * 0.01f}, R * 0.38f, Hex(0xFFF6B0), Hex(0xF0A018), Hex(0x9A5206, 0.9f),
         std::max(1.0f, S * 0.012f));
    ShadeSphere(p, c, R, 0.9f, 0.5f);
    p.StrokeCircle(c, R - S * 0.004f, std::max(1.0f, S * 0.01f), Hex(0x8A4A06, 0.8f));
    return f.img;
}

Image BlackHole(int ballPx) {
    Frame f = BallFrame(ballPx);
    Painter p(f.img);
    const float R = f.R;
    const Vector2 c = f.c;
    Image& img = f.img;
    const Color deep = Hex(0x12052A), purple = Hex(0x7B2FE0), glow = Hex(0xD08CFF);
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const Vector2 q{x + 0.5f, y + 0.5f};
            const float d = Vector2::Distance(q, c);
            // Edge coverage for smoothing: 1 at half a pixel inside the radius, 0 at half a pixel
            // outside. It exceeds 1 further in, hence the min when blending.
            const float cover = 0.5f - (d - R);
            if (cover <= 0) continue;
            const float rn = d / R;
            const float theta = std::atan2(q.y - c.y, q.x - c.x);
            // Three logarithmic spiral arms that tighten towards the centre.
            const float arm = 0.5f + 0.5f * std::cos(3.0f * (theta + 2.6f * std::log(rn + 0.08f)));
            // The arms fade in from 0.22 R and reach full strength at 0.72 R, leaving the middle
            // dark.
            const float reach = Mathf::Clamp01((rn - 0.22f) / 0.5f);
            Color col = ark::Mix(deep, purple, arm * arm * reach * 0.9f);
            col = ark::Mix(col, glow, std::pow(Mathf::Clamp01((rn - 0.78f) / 0.22f), 2.0f) * 0.85f);
            // The black core with a thin bright edge.
            const float core = Mathf::Clamp01((0.3f - rn) / 0.06f);
            col = ark::Mix(col, Hex(0x000000), core);
            col = ark::Mix(col, glow, std::max(0.0f, 1.0f - std::fabs(rn - 0.31f) / 0.04f) * 0.7f);
            p.BlendPixel(x, y, std::min(cover, 1.0f), col);
        }
    }
    p.StrokeCircle(c, R - f.S * 0.01f, std::max(1.0f, f.S * 0.02f), Hex(0xF0C8FF, 0.8f));
    Highlight(p, c, R, 0.28f);
    return f.img;
}

// ---- power-up balls -------------------------------------------------------------------------

/// A dark soft halo behind an icon so it stands out from the ball under it.
template <class Shape>
void IconShadow(Painter& p, Shape&& shape, float S, Color color) {
    const Image& img = p.target();
    p.FillDistance(
        {0, 0, float(img.width), float(img.height)},
        [&](Vector2 q) { return shape(q) - S * 0.02f; }, color, S * 0.05f);
}

// Each branch paints its own background and then the icon over it. The names must match the list
// in AddBallArt exactly; a kind that matches no branch returns the frame as BallFrame made it.
Image PowerUp(int ballPx, const std::string& kind) {
    Frame f = BallFrame(ballPx);
    Painter p(f.img);
    const float S = f.S, R = f.R;
    const Vector2 c = f.c;
    if (kind == "FIRE") {
        Ball(p, c, R, {Hex(0xE8321C), Hex(0x6A0612), Hex(0xFF9A6A)}, 0.35f);
        const float h = S * 0.64f;
        const Vector2 fc{c.x, c.y + S * 0.02f};
        // This outline only shapes the halo; Flame paints the visible fire. Both use the same
        // centre and height, so change them together.
        const auto outer = Teardrop({fc.x, fc.y}, h * 0.66f, h, 1.8f);
        IconShadow(
            p, [&](Vector2 q) { return sdf::Polygon(q, outer); }, S, Hex(0x4A0408, 0.7f));
        Flame(p, fc, h);
    } else if (kind == "GROW") {
        Ball(p, c, R, {Hex(0x28A83C), Hex(0x0A4A1E), Hex(0x9CEB7A)}, 0.35f);
        const float len = S * 0.64f;
        p.FillDistance(
            Whole(f.img), [&](Vector2 q) { return sdf::Circle(q, c, len * 0.32f); },
            Hex(0x053A14, 0.5f), S * 0.12f);
        Leaf(p, {c.x, c.y + S * 0.02f}, len, 0.6f, Hex(0xA6F04A), Hex(0x3E8A1A, 0.85f));
    } else if (kind == "WATER") {
        Ball(p, c, R, {Hex(0x1E6EF0), Hex(0x081E78), Hex(0x8AC8FF)}, 0.35f);
        const float h = S * 0.6f;
        const auto pts = Teardrop(c, h * 0.68f, h, 1.0f);
        IconShadow(
            p, [&](Vector2 q) { return sdf::Polygon(q, pts); }, S, Hex(0x041040, 0.6f));
        Drop(p, c, h, Hex(0x7CDcFF));
    } else if (kind == "TRIPLE") {
        p.FillCircle(
            c, R, Paint::Radial(c, R, {{0.0f, Hex(0xFFFFFF, 0.15f)}, {1.0f, Hex(0xE0F0FF, 0.5f)}}));
        p.StrokeCircle(c, R - S * 0.015f, S * 0.03f, Hex(0xFFFFFF, 0.8f));
        const float r = S * 0.2f;
        // Indices into the six colours: red, blue and yellow. The first ball is at the top and the
        // others follow clockwise. Centres lie about 0.35 S apart while two radii make 0.4 S, so
        // the balls overlap slightly and later ones cover earlier ones.
        const int colors[3] = {2, 0, 4};
        for (int i = 0; i < 3; ++i) {
            const float a = 2 * kPi * i / 3;
            Ball(p, {c.x + S * 0.2f * std::sin(a), c.y - S * 0.2f * std::cos(a) + S * 0.02f}, r,
                 BallFamily(colors[i]), 0.5f);
        }
        Highlight(p, c, R, 0.35f);
    } else if (kind == "ROCKET") {
        Ball(p, c, R, {Hex(0x3C56C8), Hex(0x0E1650), Hex(0x9AB4FF)}, 0.35f);
        Rocket(p, c, S * 0.7f, kPi * 0.25f);
    } else if (kind == "ACID") {
        Ball(p, c, R, {Hex(0x8EE01A), Hex(0x2A6A06), Hex(0xEAFFA0)}, 0.3f);
        Rng rng(42);
        // Bubbles can reach past the rim: with S = 100 a centre may lie 36.75 pixels out with a
        // radius of 12, and the dark disc beneath adds more, against R = 49. Atop blending trims
        // them to the ball.
        p.SetBlend(ark::Blend::Atop);
        for (int i = 0; i < 9; ++i) {
            const float a = rng.Range(0, 2 * kPi), d = R * rng.Range(0.1f, 0.75f);
            const Vector2 at{c.x + d * std::sin(a), c.y - d * std::cos(a)};
            const float br = S * rng.Range(0.05f, 0.12f);
            p.FillCircle({at.x + S * 0.01f, at.y + S * 0.012f}, br + S * 0.01f,
                         Hex(0x2E7A06, 0.45f));
            p.FillCircle(at, br, Hex(0xD8FF70, 0.6f));
            p.StrokeCircle(at, br, std::max(1.0f, S * 0.015f), Hex(0xF6FFD0, 0.9f));
            p.FillCircle({at.x - br * 0.35f, at.y - br * 0.35f}, br * 0.22f, Hex(0xFFFFFF, 0.9f));
        }
        p.SetBlend(ark::Blend::Over);
        Highlight(p, c, R, 0.4f);
    } else if (kind == "RAINBOW") {
        Image& img = f.img;
        for (int y = 0; y < img.height; ++y) {
            for (int x = 0; x < img.width; ++x) {
                const Vector2 q{x + 0.5f, y + 0.5f};
                const float d = Vector2::Distance(q, c);
                const float cover = 0.5f - (d - R);
                if (cover <= 0) continue;
                // Measured in turns, from -0.5 to 0.5. The value jumps by exactly 1 on the left
                // side, so a seamless rainbow relies on Hue repeating every 1. Adding 0.55 d / R
                // twists the colour bands into a spiral.
                const float theta = std::atan2(q.y - c.y, q.x - c.x) / (2 * kPi);
                const Color col = Hue(theta + 0.55f * d / R, 0.78f, 1.0f);
                p.BlendPixel(x, y, std::min(cover, 1.0f), col);
            }
        }
        ShadeSphere(p, c, R, 1.0f, 0.6f);
    }
    return f.img;
}

}  // namespace

// The order of these calls becomes the order of the names. Loop values are captured by copy
// because the painters run long after the loops have ended. BuildAll calls painters from several
// threads at once, so a painter added here must keep its working state local, as the generators
// above are.
void AddBallArt(std::vector<Entry>& out) {
    for (int i = 0; i < 6; ++i)
        out.push_back(
            {std::string("ball_") + kColorNames[i], [i](int px) { return ColorBall(px, i); }});
    for (int i = 0; i < 6; ++i)
        out.push_back(
            {std::string("symbol_") + kColorNames[i], [i](int px) { return Symbol(px, i); }});
    for (int i = 0; i < 6; ++i)
        out.push_back({std::string("pet_") + kColorNames[i], [i](int px) { return Pet(px, i); }});
    out.push_back({"shell_1", [](int px) { return Shell(px, 1); }});
    out.push_back({"shell_2", [](int px) { return Shell(px, 2); }});
    out.push_back({"stone", Stone});
    out.push_back({"centerball", CenterBall});
    out.push_back({"blackhole", BlackHole});
    for (const char* kind : {"FIRE", "GROW", "WATER", "TRIPLE", "ROCKET", "ACID", "RAINBOW"})
        out.push_back({std::string("powerup_") + kind,
                       [k = std::string(kind)](int px) { return PowerUp(px, k); }});
}

}  // namespace ark_art
