// Effect pictures: bursts, swirls, fire, water, leaves, sparks, the target star and particles.
#include "scenes/art/art_kit.h"

#include <algorithm>
#include <cmath>

namespace ark_art {

using ark::Hex;
using ark::kPi;
using ark::WithAlpha;
namespace sdf = ark::sdf;

namespace {

// Spans the picture in pixel units from its top left corner; the distance fills take it as the
// area to work through.
ark::Rect Whole(const Image& img) {
    return {0, 0, float(img.width), float(img.height)};
}

/// A ring of droplets flying outwards; `colorAt` gives each part's colour by its angle (turns).
template <class ColorAt>
Image Burst(int ballPx, ColorAt&& colorAt) {
    Image img = Blank(ballPx * 2.0f, 16);
    Painter p(img);
    const float S = float(img.width), half = S * 0.5f;
    const Vector2 c{half, half};
    Image& target = p.target();
    // A thin shock ring that is brightest on its outer edge.
    for (int y = 0; y < target.height; ++y) {
        for (int x = 0; x < target.width; ++x) {
            const Vector2 q{x + 0.5f, y + 0.5f};
            // Distance is scaled so that 0 is the centre and 1 the middle of each side; the
            // corners lie beyond 1.
            const float d = Vector2::Distance(q, c) / half;
            // The band peaks at 0.6 and reaches zero at 0.53 and 0.67. At d = 0.635 it is 0.5, so
            // the squared, outer-side alpha becomes 0.25 * 1 * 0.85, about 0.21.
            const float band = 1.0f - std::fabs(d - 0.6f) / 0.07f;
            if (band <= 0) continue;
            // Zero points straight up and turns grow clockwise: 0.25 is right and -0.25 is left.
            // colorAt therefore also receives negative turns, down to -0.5.
            const float a = std::atan2(q.x - c.x, -(q.y - c.y)) / (2 * kPi);
            const float outer = d > 0.6f ? 1.0f : 0.55f;
            p.BlendPixel(x, y, 1.0f, WithAlpha(colorAt(a), band * band * outer * 0.85f));
        }
    }
    // The seed is constant, so the white and the rainbow burst scatter their droplets alike. An
    // added or removed draw shifts the values of everything drawn after it.
    Rng rng(99);
    const int drops = 12;
    for (int i = 0; i < drops; ++i) {
        // Droplets sit 30 degrees apart and stray by at most 6 degrees, so two neighbours keep at
        // least 18 degrees between them.
        const float turn = (i + rng.Range(-0.2f, 0.2f)) / drops;
        const float a = 2 * kPi * turn;
        // This uses the same angle convention as the ring above, so a droplet and the ring behind
        // it get matching colours.
        const Vector2 dir{std::sin(a), -std::cos(a)};
        const float dist = half * rng.Range(0.72f, 0.86f);
        const float len = half * rng.Range(0.1f, 0.17f), w = len * 0.42f;
        const Vector2 at = c + dir * dist;
        // Droplets are stretched along their flight and rounder at the front.
        p.FillDistance(
            Whole(img),
            [&](Vector2 q) {
                // In the droplet's own frame the y axis runs along the flight, which is why the
                // length goes into the second radius.
                const Vector2 l = ToLocal(q, at, a);
                return sdf::Ellipse(l, {0, 0}, {w * 0.5f, len * 0.5f});
            },
            colorAt(turn));
        p.FillCircle(at + dir * (len * 0.1f) + Vector2{-dir.y, dir.x} * (w * 0.12f), w * 0.16f,
                     WithAlpha(Color::White(), 0.9f));
        // 0.26 radians is about 15 degrees, half the droplet spacing, so the small drops land in
        // the gaps between the large ones.
        const Vector2 small = c + Vector2{std::sin(a + 0.26f), -std::cos(a + 0.26f)} *
                                      (half * rng.Range(0.5f, 0.92f));
        p.FillCircle(small, half * rng.Range(0.025f, 0.045f),
                     WithAlpha(colorAt(turn + 0.02f), 0.85f));
    }
    return img;
}

// Works pixel by pixel in polar form: the angle and the logarithm of the radius choose the place
// within an arm, and the radius alone sets the fade.
Image BlackholeSwirl(int ballPx) {
    Image img = Blank(ballPx * 2.0f, 16);
    Painter p(img);
    const float half = img.width * 0.5f;
    const Vector2 c{half, half};
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const Vector2 q{x + 0.5f, y + 0.5f};
            const float rn = Vector2::Distance(q, c) / half;
            // Besides saving work, this keeps 1 - rn positive; pow with a fractional exponent has
            // no real result for a negative base.
            if (rn >= 1.0f) continue;
            const float theta = std::atan2(q.y - c.y, q.x - c.x);
            // The factor 4 gives four arms and must stay a whole number, or a seam appears where
            // atan2 jumps from pi to -pi. Adding 0.06 keeps the logarithm finite at the centre.
            const float arm = 0.5f + 0.5f * std::cos(4.0f * (theta + 3.2f * std::log(rn + 0.06f)));
            const float fade = std::pow(1.0f - rn, 0.8f) * Mathf::Clamp01(rn / 0.1f);
            // The power narrows the arms: halfway between crest and gap, 0.5 drops to about 0.18.
            const float sharp = std::pow(arm, 2.5f);
            const Color col = ark::Mix(Hex(0x6A20D8), Hex(0xF0C0FF), sharp * (1.0f - rn * 0.7f));
            p.BlendPixel(x, y, 1.0f, WithAlpha(col, (0.15f + 0.85f * sharp) * fade));
        }
    }
    // Drawn last, the dark core covers the middle, where the fade above has left the arms nearly
    // transparent.
    p.FillCircle(
        c, half * 0.1f,
        Paint::Radial(c, half * 0.1f, {{0.0f, Hex(0x000000)}, {1.0f, Hex(0x12052A, 0.0f)}}));
    return img;
}

Image FireEffect(int ballPx) {
    // The picture is taller than wide to give the flame room: a ball of 40 pixels gives 40 by 56.
    const int w = std::max(8, ballPx), h = std::max(12, int(std::lround(ballPx * 1.4f)));
    Image img(w, h);
    Painter p(img);
    const Vector2 c{w * 0.5f, h * 0.5f};
    // The glow goes in before the flame so that it stays behind it.
    p.FillEllipse({c.x, c.y + h * 0.16f}, {w * 0.48f, h * 0.34f},
                  Paint::Radial({c.x, c.y + h * 0.2f}, w * 0.5f,
                                {{0.0f, Hex(0xFFB020, 0.45f)}, {1.0f, Hex(0xFF5010, 0.0f)}}));
    Flame(p, {c.x, c.y + h * 0.02f}, h * 0.94f);
    return img;
}

Image WaterWave(int ballPx) {
    const int w = std::max(16, ballPx * 2), h = std::max(8, ballPx);
    Image img(w, h);
    Painter p(img);
    const float W = float(w), H = float(h);
    // Gives the water line's y for an x, and the body, foam and drops all share it. Both sine
    // terms vanish at x = 0 and x = W, so the wave ends at 0.42 H on both sides.
    auto crest = [&](float x) {
        const float u = x / W;
        return H * (0.42f - 0.16f * std::sin(u * 2 * kPi * 1.0f + 0.6f) * std::sin(u * kPi) -
                    0.05f * std::sin(u * 2 * kPi * 3.0f));
    };
    // Water body below the crest, fading towards the bottom and the sides.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float top = crest(x + 0.5f);
            // A pixel whose centre lies exactly on the crest gets half cover, which smooths the
            // edge over one pixel.
            const float cover = Mathf::Clamp01(y + 0.5f - top + 0.5f);
            if (cover <= 0) continue;
            // The added 1 keeps depth below 1 even in the bottom row, so the pow below never gets
            // a negative base.
            const float depth = (y + 0.5f - top) / (H - top + 1.0f);
            const float side = std::sin(kPi * (x + 0.5f) / W);
            const Color col = ark::Mix(Hex(0x6FE0FF), Hex(0x1A6AE0), depth);
            p.BlendPixel(x, y, cover,
                         WithAlpha(col, 0.9f * std::pow(1.0f - depth, 1.3f) * std::sqrt(side)));
        }
    }
    // Foam along the crest.
    p.FillDistance(
        Whole(img),
        [&](Vector2 q) {
            // The foam's half-width shrinks with the side factor, from 0.045 H in the middle to
            // nothing at the picture's edges.
            const float d = std::fabs(q.y - crest(q.x) - H * 0.02f);
            const float side = std::sin(kPi * q.x / W);
            return d - H * 0.045f * side;
        },
        WithAlpha(Color::White(), 0.9f));
    Rng rng(7);
    for (int i = 0; i < 9; ++i) {
        const float x = W * rng.Range(0.15f, 0.85f);
        const float y = crest(x) - H * rng.Range(0.06f, 0.22f);
        p.FillCircle({x, y}, H * rng.Range(0.025f, 0.05f), Hex(0xDFF8FF, 0.9f));
    }
    return img;
}

Image LeafEffect(int ballPx) {
    Image img = Blank(ballPx * 0.5f, 8);
    Painter p(img);
    const float S = float(img.width);
    Leaf(p, {S * 0.5f, S * 0.5f}, S * 0.82f, 0.7f, Hex(0x6CD83A), Hex(0x2C7A1A, 0.8f));
    return img;
}

Image Spark(int ballPx) {
    Image img = Blank(ballPx * 0.5f, 8);
    Painter p(img);
    const float S = float(img.width), half = S * 0.5f;
    const Vector2 c{half, half};
    p.FillCircle(c, half,
                 Paint::Radial(c, half,
                               {{0.0f, WithAlpha(Color::White(), 0.6f)},
                                {0.35f, WithAlpha(Color::White(), 0.18f)},
                                {1.0f, WithAlpha(Color::White(), 0.0f)}}));
    // The inner radius is small against the outer one, which turns the four points into thin rays.
    const auto rays = ark::StarPoints(c, half * 0.96f, half * 0.14f, 4);
    p.FillDistance(
        Whole(img), [&](Vector2 q) { return sdf::Polygon(q, rays); }, Color::White(), S * 0.02f);
    // An eighth of a turn places this shorter, fainter star's points midway between the main rays.
    const auto diag = ark::StarPoints(c, half * 0.55f, half * 0.1f, 4, kPi * 0.25f);
    p.FillDistance(
        Whole(img), [&](Vector2 q) { return sdf::Polygon(q, diag); },
        WithAlpha(Color::White(), 0.7f), S * 0.02f);
    return img;
}

Image TargetStar(int ballPx) {
    Image img = Blank(float(ballPx), 12);
    Painter p(img);
    const float S = float(img.width);
    const Vector2 c{S * 0.5f, S * 0.5f};
    // The glow reaches zero alpha exactly at the picture's edge, so no hard border shows around
    // the star.
    p.FillCircle(c, S * 0.5f,
                 Paint::Radial(c, S * 0.5f,
                               {{0.0f, Hex(0xFFF2A0, 0.6f)},
                                {0.6f, Hex(0xFFD040, 0.2f)},
                                {1.0f, Hex(0xFFC020, 0.0f)}}));
    Star(p, {c.x, c.y + S * 0.02f}, S * 0.44f, Hex(0xFFF080), Hex(0xFFA010), Hex(0xB05A00),
         std::max(1.0f, S * 0.035f));
    p.FillCircle({c.x - S * 0.1f, c.y - S * 0.1f}, S * 0.035f, WithAlpha(Color::White(), 0.9f));
    return img;
}

Image Particle(int ballPx) {
    Image img = Blank(ballPx * 0.25f, 8);
    Painter p(img);
    const float half = img.width * 0.5f;
    const Vector2 c{half, half};
    p.FillCircle(c, half,
                 Paint::Radial(c, half,
                               {{0.0f, Color::White()},
                                {0.4f, WithAlpha(Color::White(), 0.75f)},
                                {1.0f, WithAlpha(Color::White(), 0.0f)}}));
    return img;
}

}  // namespace

// Pairs each name with a function that draws the picture for a ball size in pixels. Nothing is
// drawn here; the work happens when an entry's function is called.
void AddEffectArt(std::vector<Entry>& out) {
    out.push_back(
        {"fx_burst", [](int px) { return Burst(px, [](float) { return Color::White(); }); }});
    // The colour function takes the angle in turns as its hue, so one trip around the ring runs
    // once through the colours.
    out.push_back({"fx_rainbow_burst", [](int px) {
                       return Burst(px, [](float turn) { return Hue(turn, 0.8f, 1.0f); });
                   }});
    out.push_back({"fx_blackhole_swirl", BlackholeSwirl});
    out.push_back({"fx_fire", FireEffect});
    out.push_back({"fx_water_wave", WaterWave});
    out.push_back({"fx_leaf", LeafEffect});
    out.push_back({"fx_spark", Spark});
    out.push_back({"fx_star", TargetStar});
    out.push_back({"fx_particle", Particle});
}

}  // namespace ark_art
