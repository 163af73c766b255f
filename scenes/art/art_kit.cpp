/*
 * Draws the reusable pieces of the game's pictures, from glossy balls to flames, rockets and
 * stars. Outlines are mostly signed distances, negative inside, filled back to front so that later
 * calls cover earlier ones. Image y grows downwards, so up is negative y. Turned shapes are
 * described upright around the origin: ToLocal brings a pixel into that frame, and ToWorld takes
 * points and gradient ends back out.
 */
#include "scenes/art/art_kit.h"

#include <algorithm>
#include <cmath>

namespace ark_art {

using ark::Hex;
using ark::kPi;
namespace sdf = ark::sdf;

const Family& BallFamily(int colorIndex) {
    // Saturated, bright and far apart in hue, with warm shadows on the warm colours so yellow
    // and orange shade to amber instead of olive.
    static const Family kFamilies[6] = {
        {Hex(0x2F8CFF), Hex(0x0A2A9A), Hex(0xA8DCFF)},  // BLUE
        {Hex(0x3FCC35), Hex(0x07652A), Hex(0xC4F98E)},  // GREEN
        {Hex(0xF4323B), Hex(0x8C0726), Hex(0xFFA08E)},  // RED
        {Hex(0xA94CEB), Hex(0x3E108A), Hex(0xE8B8FF)},  // VIOLET
        {Hex(0xFFD21C), Hex(0xD06A06), Hex(0xFFF8B8)},  // YELLOW
        {Hex(0xFF8416), Hex(0xA8300A), Hex(0xFFD796)},  // ORANGE
    };
    // Out-of-range indices take the nearest end: -1 gives blue and 9 gives orange.
    return kFamilies[std::clamp(colorIndex, 0, 5)];
}

Image Blank(float size, int min) {
    const int s = std::max(min, int(std::lround(size)));
    return Image(s, s);
}

// Undoes the turn that ToWorld applies, so the signs in the two must change together. A positive
// angle turns clockwise on screen: after a quarter turn the upright tip (0, -1) sits at (1, 0),
// and this brings it back.
Vector2 ToLocal(Vector2 p, Vector2 c, float angle) {
    const float cs = std::cos(angle), sn = std::sin(angle);
    const Vector2 d = p - c;
    return {cs * d.x + sn * d.y, -sn * d.x + cs * d.y};
}

namespace {

Vector2 ToWorld(Vector2 local, Vector2 c, float angle) {
    const float cs = std::cos(angle), sn = std::sin(angle);
    return {c.x + cs * local.x - sn * local.y, c.y + sn * local.x + cs * local.y};
}

ark::Rect Around(Vector2 c, float r) {
    return {c.x - r - 1, c.y - r - 1, 2 * r + 2, 2 * r + 2};
}

float Dot3(ark::Vector3 a, ark::Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

}  // namespace

void Ball(Painter& p, Vector2 c, float r, const Family& f, float gloss) {
    ark::SphereLook look;
    look.shadowColor = f.shadow;
    look.litColor = f.light;
    look.shadow = 0.47f;
    look.lit = 0.38f;
    look.rim = 0.55f;
    look.gloss = 0.0f;
    look.specular = 0.7f;
    look.shininess = 90.0f;
    p.GlossySphere(c, r, f.base, look);
    if (gloss <= 0.0f) return;
    // A crisp window reflection near the top, fading downwards, reads as polished candy.
    const Vector2 gc{c.x - r * 0.1f, c.y - r * 0.5f};
    const Vector2 gr{r * 0.56f, r * 0.3f};
    p.FillDistance(
        Around(gc, gr.x), [&](Vector2 q) { return sdf::Ellipse(q, gc, gr, -0.2f); },
        Paint::Linear({gc.x, gc.y - gr.y}, {gc.x, gc.y + gr.y},
                      {{0.0f, ark::WithAlpha(Color::White(), std::min(1.0f, gloss * 1.5f))},
                       {0.85f, ark::WithAlpha(Color::White(), 0.0f)}}),
        std::max(r * 0.05f, 1.0f));
    // Light coming back from below along the lower-right edge.
    // It is a crescent: the ball minus a copy shifted towards the light.
    const Vector2 shifted{c.x - r * 0.14f, c.y - r * 0.16f};
    // Atop confines the crescent's soft edge to pixels already painted, so no halo forms outside
    // the ball.
    p.SetBlend(ark::Blend::Atop);
    p.FillDistance(
        Around(c, r),
        [&](Vector2 q) {
            // With r = 100 the ball's edge is taken at 93, while the copy, moved about 21 to the
            // upper left, ends at 79 on the lower right. That leaves a crescent about 14 wide.
            return sdf::Subtract(sdf::Circle(q, c, r * 0.93f), sdf::Circle(q, shifted, r));
        },
        ark::WithAlpha(f.light, gloss * 0.6f), std::max(r * 0.1f, 1.0f));
    p.SetBlend(ark::Blend::Over);
}

void ShadeSphere(Painter& p, Vector2 c, float r, float strength, float gloss) {
    const ark::Vector3 light = ark::Vector3{-0.45f, -0.62f, 0.64f}.normalized();
    const ark::Blend saved = p.blend();
    p.SetBlend(ark::Blend::Atop);
    Image& img = p.target();
    const int x0 = std::max(0, int(c.x - r - 1)), x1 = std::min(img.width, int(c.x + r + 2));
    const int y0 = std::max(0, int(c.y - r - 1)), y1 = std::min(img.height, int(c.y + r + 2));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            Vector2 d = (Vector2{x + 0.5f, y + 0.5f} - c) / r;
            const float len = d.magnitude();
            if (len > 1.0f + 1.0f / r) continue;
            // Pixels up to one outside the edge still count, so the ball's soft border is shaded
            // too. Pulling them in to 0.999 gives them a depth nz of about 0.045, nearly side-on.
            if (len > 0.999f) d = d / len * 0.999f;
            const float nz = std::sqrt(std::max(0.0f, 1.0f - d.sqrMagnitude()));
            const float lambert = Dot3({d.x, d.y, nz}, light);
            const float rim = std::pow(1.0f - nz, 2.0f);
            // Below 0.35 the pixel is in shade. At strength 1 the lower-right edge has lambert
            // near -0.74 and rim near 0.91, which asks for 0.81 and is capped at 0.75, so the
            // pattern beneath still shows.
            if (lambert < 0.35f) {
                p.BlendPixel(
                    x, y, 1.0f,
                    {0.05f, 0.0f, 0.12f,
                     std::min(0.75f, ((0.35f - lambert) * 0.45f + rim * 0.35f) * strength)});
            } else {
                p.BlendPixel(x, y, 1.0f, {1, 1, 1, (lambert - 0.35f) * 0.35f * strength});
                if (rim > 0) p.BlendPixel(x, y, 1.0f, {0.05f, 0.0f, 0.12f, rim * 0.3f * strength});
            }
        }
    }
    // The caller's blend mode returns before the highlight, which is therefore drawn in that mode
    // and not in Atop.
    p.SetBlend(saved);
    if (gloss > 0) Highlight(p, c, r, gloss);
}

// Lays a wide window that fades to nothing downwards, then a small hot spot to its upper left at
// one and a half times the alpha: 0.6 gives 0.9, and from about 0.67 it is fully opaque.
void Highlight(Painter& p, Vector2 c, float r, float alpha) {
    const Vector2 gc{c.x - r * 0.08f, c.y - r * 0.5f};
    const Vector2 gr{r * 0.6f, r * 0.34f};
    const float feather = std::max(r * 0.12f, 1.0f);
    p.FillDistance(
        Around(gc, gr.x), [&](Vector2 q) { return sdf::Ellipse(q, gc, gr, -0.18f); },
        Paint::Linear({gc.x, gc.y - gr.y}, {gc.x, gc.y + gr.y},
                      {{0.0f, ark::WithAlpha(Color::White(), alpha)},
                       {1.0f, ark::WithAlpha(Color::White(), 0.0f)}}),
        feather);
    const Vector2 hot{c.x - r * 0.36f, c.y - r * 0.4f};
    p.FillDistance(
        Around(hot, r * 0.2f), [&](Vector2 q) { return sdf::Circle(q, hot, r * 0.07f); },
        ark::WithAlpha(Color::White(), std::min(1.0f, alpha * 1.5f)), std::max(r * 0.07f, 1.0f));
}

// Walks an ellipse from the top and narrows it by |sin(t/2)| to the power sharp, which is 0 at the
// tip and 1 at the bottom. A sharp of 0 leaves a plain ellipse; larger values pinch the tip and
// move the widest part lower. Dividing by maxX keeps the width at w in each case.
std::vector<Vector2> Teardrop(Vector2 c, float w, float h, float sharp) {
    constexpr int kSteps = 48;
    std::vector<float> xs(kSteps), ys(kSteps);
    float maxX = 0;
    for (int i = 0; i < kSteps; ++i) {
        const float t = 2.0f * kPi * i / kSteps;
        xs[i] = std::sin(t) * std::pow(std::fabs(std::sin(t * 0.5f)), sharp);
        ys[i] = -std::cos(t);
        maxX = std::max(maxX, std::fabs(xs[i]));
    }
    std::vector<Vector2> out;
    for (int i = 0; i < kSteps; ++i)
        out.push_back({c.x + xs[i] / maxX * w * 0.5f, c.y + ys[i] * h * 0.5f});
    return out;
}

// Samples a heart curve in its own units, then scales and centres it by its measured bounds. Raw x
// runs from -16 to 16, so size 64 gives k = 2. Raw y runs from about -12 to 17, so its middle is
// not 0 and has to be subtracted.
std::vector<Vector2> HeartPoints(Vector2 c, float size) {
    constexpr int kSteps = 72;
    std::vector<Vector2> raw;
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (int i = 0; i < kSteps; ++i) {
        const float t = 2.0f * kPi * i / kSteps;
        const float s = std::sin(t);
        const Vector2 q{16 * s * s * s, -(13 * std::cos(t) - 5 * std::cos(2 * t) -
                                          2 * std::cos(3 * t) - std::cos(4 * t))};
        raw.push_back(q);
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    const float k = size / (x1 - x0);
    std::vector<Vector2> out;
    for (const Vector2& q : raw)
        out.push_back({c.x + (q.x - (x0 + x1) * 0.5f) * k, c.y + (q.y - (y0 + y1) * 0.5f) * k});
    return out;
}

void Flame(Painter& p, Vector2 c, float h, float alpha) {
    // All layers stand on this line: with h = 100 the inner one is 44 tall and centred 22 above
    // it.
    const float bottom = c.y + h * 0.5f;
    struct Layer {
        float w, h, sharp;
        Color lo, hi;
    };
    const Layer layers[3] = {
        {0.66f, 1.0f, 1.8f, Hex(0xE8260E), Hex(0xFF7A1A)},
        {0.46f, 0.72f, 1.6f, Hex(0xFF8A12), Hex(0xFFC62E)},
        {0.26f, 0.44f, 1.3f, Hex(0xFFE45C), Hex(0xFFFBE0)},
    };
    for (const Layer& l : layers) {
        const float lh = l.h * h;
        const Vector2 lc{c.x, bottom - lh * 0.5f};
        // A slight sideways lean of the tip makes the flame look alive rather than symmetric.
        std::vector<Vector2> pts = Teardrop(lc, l.w * h, lh, l.sharp);
        for (Vector2& q : pts) {
            const float up = std::clamp((bottom - q.y) / lh, 0.0f, 1.0f);
            // The shift is 0 at the foot and about 0.036 h at the tip, so 3.6 pixels for h = 100.
            // It scales with h and not with the layer's height, so the three tips lean by the same
            // amount.
            q.x += std::sin(up * 2.6f) * up * up * h * 0.07f;
        }
        p.FillDistance(
            {lc.x - h, lc.y - lh, 2 * h, 2 * lh}, [&](Vector2 q) { return sdf::Polygon(q, pts); },
            Paint::Linear(
                {lc.x, bottom}, {lc.x, bottom - lh},
                {{0.0f, ark::WithAlpha(l.hi, alpha)}, {1.0f, ark::WithAlpha(l.lo, alpha)}}),
            h * 0.018f);
    }
}

void Leaf(Painter& p, Vector2 c, float len, float angle, Color body, Color vein) {
    const float w = len * 0.48f;
    // The blade is the overlap of two circles of radius R centred d to either side. R makes them
    // cross half a length above and below c: len = 100 gives w = 48, R = 64.1 and d = 40.1, and
    // the square root of 64.1² - 40.1² is 50.
    const float R = (len * len / (2 * w) + w * 0.5f) * 0.5f;
    const float d = R - w * 0.5f;
    auto shape = [&](Vector2 q) {
        const Vector2 l = ToLocal(q, c, angle);
        return std::max(sdf::Circle(l, {d, 0}, R), sdf::Circle(l, {-d, 0}, R));
    };
    // The stem first, so the blade covers its root.
    p.Line(ToWorld({0, len * 0.42f}, c, angle), ToWorld({0, len * 0.6f}, c, angle), len * 0.06f,
           ark::Darken(body, 0.35f));
    p.FillDistance(
        Around(c, len * 0.55f), shape,
        Paint::Linear(
            ToWorld({-w * 0.5f, -len * 0.3f}, c, angle), ToWorld({w * 0.5f, len * 0.3f}, c, angle),
            {{0.0f, ark::Lighten(body, 0.3f)}, {0.55f, body}, {1.0f, ark::Darken(body, 0.3f)}}));
    auto veins = [&](Vector2 q) {
        const Vector2 l = ToLocal(q, c, angle);
        float v = sdf::Segment(l, {0, len * 0.45f}, {0, -len * 0.4f}) - len * 0.018f;
        // Side veins leave the midrib in pairs and rise towards the tip: for len = 100 the middle
        // pair starts 8 below the centre and ends 6 above it, 14.4 to each side.
        for (float y : {-0.18f, 0.02f, 0.2f}) {
            const float y0 = y * len;
            v = std::min(v, sdf::Segment(l, {0, y0 + len * 0.06f}, {w * 0.3f, y0 - len * 0.08f}) -
                                len * 0.012f);
            v = std::min(v, sdf::Segment(l, {0, y0 + len * 0.06f}, {-w * 0.3f, y0 - len * 0.08f}) -
                                len * 0.012f);
        }
        return std::max(v, shape(q));
    };
    p.FillDistance(Around(c, len * 0.55f), veins, vein);
}

void Drop(Painter& p, Vector2 c, float h, Color body) {
    const std::vector<Vector2> pts = Teardrop(c, h * 0.68f, h, 1.0f);
    // Subtracting this from the distance grows the drop on every side: by 4.5 pixels at h = 100,
    // and by 1 pixel once h falls below about 22.
    const float outline = std::max(h * 0.045f, 1.0f);
    p.FillDistance(
        Around(c, h * 0.6f), [&](Vector2 q) { return sdf::Polygon(q, pts) - outline; },
        ark::Darken(body, 0.45f));
    p.FillDistance(
        Around(c, h * 0.6f), [&](Vector2 q) { return sdf::Polygon(q, pts); },
        Paint::Linear(
            {c.x, c.y - h * 0.5f}, {c.x, c.y + h * 0.5f},
            {{0.0f, ark::Lighten(body, 0.55f)}, {0.6f, body}, {1.0f, ark::Darken(body, 0.2f)}}));
    const Vector2 hc{c.x - h * 0.12f, c.y + h * 0.08f};
    p.FillEllipse(hc, {h * 0.07f, h * 0.14f}, ark::WithAlpha(Color::White(), 0.75f), 0.35f);
}

void Rocket(Painter& p, Vector2 c, float len, float angle) {
    const float L = len;
    auto local = [&](Vector2 q) { return ToLocal(q, c, angle); };
    const ark::Rect box = Around(c, L * 0.62f);
    // Exhaust flame under the body.
    std::vector<Vector2> flame = Teardrop({0, 0}, L * 0.2f, L * 0.34f, 1.4f);
    // Turns the teardrop over so that its tip points away from the nose. The tip ends 0.59 L
    // behind the centre, and the round end at 0.25 L is hidden by the body painted later, which
    // reaches 0.4 L.
    for (Vector2& q : flame) q = ToWorld({q.x, L * 0.42f - q.y}, c, angle);
    p.FillDistance(
        box, [&](Vector2 q) { return sdf::Polygon(q, flame); },
        Paint::Linear(ToWorld({0, L * 0.3f}, c, angle), ToWorld({0, L * 0.6f}, c, angle),
                      {{0.0f, Hex(0xFFF2A0)}, {0.5f, Hex(0xFFA020)}, {1.0f, Hex(0xFF4010, 0.0f)}}),
        L * 0.02f);
    const Color red = Hex(0xF23A3A), redDark = Hex(0x9A1424);
    const Color outline = Hex(0x3A2440);
    const float ow = std::max(L * 0.03f, 1.0f);
    auto fins = [&](Vector2 q) {
        const Vector2 l = local(q);
        const Vector2 left[3] = {
            {-L * 0.13f, L * 0.02f}, {-L * 0.3f, L * 0.36f}, {-L * 0.1f, L * 0.3f}};
        const Vector2 right[3] = {
            {L * 0.13f, L * 0.02f}, {L * 0.3f, L * 0.36f}, {L * 0.1f, L * 0.3f}};
        return std::min(sdf::Polygon(l, left), sdf::Polygon(l, right)) - L * 0.02f;
    };
    auto body = [&](Vector2 q) { return sdf::Ellipse(local(q), {0, 0}, {L * 0.17f, L * 0.4f}); };
    // Fins and body are joined before growing, so one outline runs around the whole silhouette;
    // both must then be painted over it, the body last.
    p.FillDistance(
        box, [&](Vector2 q) { return std::min(fins(q), body(q)) - ow; }, outline);
    p.FillDistance(box, fins,
                   Paint::Linear(ToWorld({-L * 0.3f, 0}, c, angle),
                                 ToWorld({L * 0.3f, 0}, c, angle), {{0.0f, red}, {1.0f, redDark}}));
    p.FillDistance(
        box, body,
        Paint::Linear(ToWorld({-L * 0.17f, 0}, c, angle), ToWorld({L * 0.17f, 0}, c, angle),
                      {{0.0f, Hex(0xFFFFFF)}, {0.5f, Hex(0xE4E8F0)}, {1.0f, Hex(0x9AA4B8)}}));
    // The nose cap is the body above a line.
    p.FillDistance(
        box, [&](Vector2 q) { return std::max(body(q), local(q).y + L * 0.2f); },
        Paint::Linear(ToWorld({-L * 0.17f, 0}, c, angle), ToWorld({L * 0.17f, 0}, c, angle),
                      {{0.0f, Hex(0xFF6A5A)}, {1.0f, redDark}}));
    const Vector2 win = ToWorld({0, -L * 0.04f}, c, angle);
    p.FillCircle(win, L * 0.095f, outline);
    p.FillCircle(win, L * 0.075f,
                 Paint::Linear({win.x - L * 0.07f, win.y - L * 0.07f},
                               {win.x + L * 0.07f, win.y + L * 0.07f},
                               {{0.0f, Hex(0x9FE8FF)}, {1.0f, Hex(0x1F70D0)}}));
    p.FillCircle({win.x - L * 0.025f, win.y - L * 0.025f}, L * 0.022f,
                 ark::WithAlpha(Color::White(), 0.9f));
}

void Snowflake(Painter& p, Vector2 c, float r, Color color, float width) {
    std::vector<std::pair<Vector2, Vector2>> segs;
    for (int i = 0; i < 6; ++i) {
        const float a = kPi / 3 * i;
        const Vector2 dir{std::sin(a), -std::cos(a)};
        const Vector2 side{-dir.y, dir.x};
        segs.push_back({c, c + dir * r});
        for (float at : {0.5f, 0.78f}) {
            const Vector2 base = c + dir * (r * at);
            const float b = r * (at < 0.6f ? 0.26f : 0.17f);
            // dir + side has length 1.41, and 0.7 times that is about 1, so a twig is about b long
            // at 45 degrees: for r = 100, 26 long at the half-way point and 17 long at 78.
            segs.push_back({base, base + (dir + side) * (b * 0.7f)});
            segs.push_back({base, base + (dir - side) * (b * 0.7f)});
        }
    }
    p.FillDistance(
        Around(c, r + width),
        [&](Vector2 q) {
            float d = 1e9f;
            for (const auto& s : segs) d = std::min(d, sdf::Segment(q, s.first, s.second));
            return d - width * 0.5f;
        },
        color);
}

void Star(Painter& p, Vector2 c, float r, Color top, Color bottom, Color outline, float outlineW) {
    const float round = r * 0.07f;
    // Leaves room for rounding and outline so that the tips end at r: r = 100 with an outline of 6
    // gives 7 for the rounding and 87 for the body.
    const float body = r - outlineW - round;
    const std::vector<Vector2> pts = ark::StarPoints(c, body, body * 0.48f, 5);
    auto shape = [&](Vector2 q) { return sdf::Polygon(q, pts) - round; };
    if (outlineW > 0)
        p.FillDistance(
            Around(c, r), [&](Vector2 q) { return shape(q) - outlineW; }, outline);
    p.FillDistance(Around(c, r), shape,
                   Paint::Linear({c.x, c.y - r}, {c.x, c.y + r}, {{0.0f, top}, {1.0f, bottom}}));
    // Each arm is split into a lit and a shaded half along its ridge, like a cut gem.
    const ark::Blend saved = p.blend();
    p.SetBlend(ark::Blend::Atop);
    Image& img = p.target();
    for (int y = std::max(0, int(c.y - r)); y < std::min(img.height, int(c.y + r + 1)); ++y) {
        for (int x = std::max(0, int(c.x - r)); x < std::min(img.width, int(c.x + r + 1)); ++x) {
            const Vector2 q{x + 0.5f, y + 0.5f};
            const float cover = 0.5f - shape(q);
            if (cover <= 0) continue;
            // Angle clockwise from straight up, in fifths of a turn, of which only the fraction is
            // kept. At 18 degrees right of the top ridge it is 0.25, shaded; at 18 degrees left it
            // is -0.25, which wraps to 0.75, lit.
            float a = std::atan2(q.x - c.x, -(q.y - c.y)) / (2 * kPi / 5);
            a -= std::floor(a);
            const bool lit = a > 0.5f;
            p.BlendPixel(x, y, std::min(cover, 1.0f),
                         lit ? Color{1, 1, 1, 0.22f} : Color{0.3f, 0.1f, 0.0f, 0.12f});
        }
    }
    p.SetBlend(saved);
}

Color Hue(float turns, float saturation, float value) {
    float h = (turns - std::floor(turns)) * 6.0f;
    // The remainder catches a tiny negative turn whose wrapped value rounds up to 1: h is then 6
    // and falls into sector 0, like a turn of 0.
    const int i = int(h) % 6;
    const float f = h - std::floor(h);
    // pv is the lowest channel, while qv falls and tv rises across a sector. With the default
    // saturation and value, 1.25 turns give h = 1.5, so sector 1 with f = 0.5 and the colour (0.5,
    // 1, 0).
    const float pv = value * (1 - saturation), qv = value * (1 - saturation * f),
                tv = value * (1 - saturation * (1 - f));
    switch (i) {
        case 0:
            return {value, tv, pv, 1};
        case 1:
            return {qv, value, pv, 1};
        case 2:
            return {pv, value, tv, 1};
        case 3:
            return {pv, qv, value, 1};
        case 4:
            return {tv, pv, value, 1};
        default:
            return {value, pv, qv, 1};
    }
}

}  // namespace ark_art
