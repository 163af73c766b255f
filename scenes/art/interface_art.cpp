// Interface pictures (panels, buttons, icons, badges) and the chapter backdrops.
#include "scenes/art/art_kit.h"
#include "scenes/art/art_library.h"

#include <algorithm>
#include <cmath>

namespace ark_art {

using ark::Hex;
using ark::kPi;
using ark::Rect;
using ark::WithAlpha;
namespace sdf = ark::sdf;

namespace {

// Gives the whole picture as a rectangle in pixels, for fills that may touch any part of it.
ark::Rect Whole(const Image& img) {
    return {0, 0, float(img.width), float(img.height)};
}

// Panel geometry in units of the ball size; the corner inset covers shadow, frame and corner.
constexpr float kPanelShadow = 0.06f;
// Together with the shadow and frame sizes this also feeds PanelCornerInset, so a change here
// moves the corner inset as well.
constexpr float kPanelRadius = 0.28f;
constexpr float kPanelFrame = 0.09f;

// Paints from back to front: shadow, dark outline, blue frame, rim, inner outline and paper. Each
// layer covers the middle of the one before, so the order decides which edges stay visible.
Image Panel(int ballPx) {
    Image img = Blank(ballPx * 2.0f, 24);
    Painter p(img);
    // B is half the picture's width, which is the ball size unless the minimum size takes over.
    // PanelCornerInset works out the same value by itself, so the two must change together.
    const float B = img.width / 2.0f;
    const float m = B * kPanelShadow, rad = B * kPanelRadius, frame = B * kPanelFrame;
    // The box leaves m at the sides, m / 2 on top and 1.5 m below, where the shadow falls. In a
    // 200 pixel picture m is 6, the box starts at (6, 3) and is 188 pixels wide and high.
    const Rect box{m, m * 0.5f, img.width - 2 * m, img.height - 2 * m};
    p.FillDistance(
        Whole(img),
        [&](Vector2 q) {
            // Subtracting an offset from the sample point moves the shape the other way round, so
            // the shadow lies m / 2 lower than the box.
            return sdf::RoundedBox(q - Vector2{0, m * 0.5f}, box, rad);
        },
        Hex(0x101840, 0.45f), m * 0.8f);
    p.FillRoundedRect(box, rad, Hex(0x1C2F7A));
    // The frame is inset by 0.02 B and its radius shrinks by the same amount below, which keeps
    // the dark outline equally thick around the corners.
    const Rect frameBox{box.x + B * 0.02f, box.y + B * 0.02f, box.width - B * 0.04f,
                        box.height - B * 0.04f};
    p.FillRoundedRect(
        frameBox, rad - B * 0.02f,
        Paint::Linear({0, box.y}, {0, box.y + box.height},
                      {{0.0f, Hex(0x9AD4FF)}, {0.25f, Hex(0x4C8CF0)}, {1.0f, Hex(0x2F62D0)}}));
    // A bright rim along the frame's top, fading out before the stretchable middle.
    p.FillDistance(
        Whole(img),
        [&](Vector2 q) {
            // Adding to a distance shrinks the shape, so this term makes the rim thinner than the
            // stroke width alone suggests.
            return sdf::Stroke(sdf::RoundedBox(q, frameBox, rad - B * 0.02f), B * 0.025f) +
                   B * 0.008f;
        },
        Paint::Linear(
            {0, frameBox.y}, {0, frameBox.y + rad},
            {{0.0f, WithAlpha(Color::White(), 0.8f)}, {1.0f, WithAlpha(Color::White(), 0.0f)}}));
    // The cream area starts one frame width inside the box; its radius is reduced by that width
    // too, so the corner curves share a centre.
    const Rect inner{box.x + frame, box.y + frame, box.width - 2 * frame, box.height - 2 * frame};
    // A slightly larger dark shape under the paper leaves a fine line between it and the frame.
    p.FillRoundedRect({inner.x - B * 0.015f, inner.y - B * 0.015f, inner.width + B * 0.03f,
                       inner.height + B * 0.03f},
                      rad - frame + B * 0.015f, Hex(0x23408E));
    p.FillRoundedRect(inner, rad - frame,
                      Paint::Linear({0, inner.y}, {0, inner.y + inner.height},
                                    {{0.0f, Hex(0xFFFBF0)}, {1.0f, Hex(0xF4E6C8)}}));
    // A faint inner shade along the top edge, kept inside the corner inset.
    p.SetBlend(ark::Blend::Atop);
    // Atop keeps the alpha already in the picture, so this shade tints painted pixels and adds no
    // cover of its own.
    p.FillRect({inner.x, inner.y, inner.width, B * 0.08f},
               Paint::Linear({0, inner.y}, {0, inner.y + B * 0.08f},
                             {{0.0f, Hex(0x8A6A30, 0.18f)}, {1.0f, Hex(0x8A6A30, 0.0f)}}));
    // The blend mode stays set on the painter, so it goes back to Over for whatever is painted
    // next.
    p.SetBlend(ark::Blend::Over);
    return img;
}

/// A pill-shaped green button; pressed, the face sinks onto its lip.
Image Button(int ballPx, bool pressed) {
    const int w = std::max(24, int(std::lround(ballPx * 2.4f)));
    const int h = std::max(10, ballPx);
    Image img(w, h);
    Painter p(img);
    const float H = float(h);
    // The lip is the strip of darker green that shows under the raised face; the sizes below make
    // room for it.
    const float lip = H * 0.09f, m = H * 0.04f;
    // A pressed face moves down by 0.8 of the lip. At a height of 100 pixels the lip is 9, so the
    // face sinks 7.2 and 1.8 pixels of lip remain in view.
    const float sink = pressed ? lip * 0.8f : 0.0f;
    const Rect outer{m, m, w - 2 * m, H - 2 * m - lip * 0.3f};
    const float rad = outer.height * 0.5f;
    p.FillDistance(
        Whole(img),
        [&](Vector2 q) {
            // The same outline shifted down by half a lip gives the shadow; it does not depend on
            // the pressed state.
            return sdf::RoundedBox(q - Vector2{0, lip * 0.5f}, outer, rad);
        },
        Hex(0x0A2810, 0.35f), m);
    p.FillRoundedRect(outer, rad, Hex(0x145A22));
    const float ow = std::max(1.0f, H * 0.035f);
    // The face gives up one lip of height, so even when sunk it stays within the outline.
    const Rect face{outer.x + ow, outer.y + ow + sink, outer.width - 2 * ow,
                    outer.height - 2 * ow - lip};
    // Subtracting sink cancels the shift contained in face.y, so the lip stays put while only the
    // face moves. At height 100 its top is at 16.5 in both states.
    p.FillRoundedRect({face.x, face.y + lip - sink, face.width, face.height}, face.height * 0.5f,
                      Hex(0x1F8A32));
    // The pressed face uses darker greens, and its gloss below is weaker too.
    const Color top = pressed ? Hex(0x6CD44C) : Hex(0x8CEC5E);
    const Color bottom = pressed ? Hex(0x28952F) : Hex(0x33B13C);
    p.FillRoundedRect(
        face, face.height * 0.5f,
        Paint::Linear({0, face.y}, {0, face.y + face.height}, {{0.0f, top}, {1.0f, bottom}}));
    // The gloss band over the upper half.
    const Rect gloss{face.x + face.height * 0.3f, face.y + face.height * 0.08f,
                     face.width - face.height * 0.6f, face.height * 0.38f};
    // The gloss is measured from the face, so it sinks along with it when the button is pressed.
    p.FillRoundedRect(gloss, gloss.height * 0.5f,
                      Paint::Linear({0, gloss.y}, {0, gloss.y + gloss.height},
                                    {{0.0f, WithAlpha(Color::White(), pressed ? 0.3f : 0.5f)},
                                     {1.0f, WithAlpha(Color::White(), 0.05f)}}));
    return img;
}

// The full and empty stars share centre, radius and outline width, so one can replace the other
// without a visible jump.
Image StarIcon(int ballPx, bool full) {
    Image img = Blank(float(ballPx), 12);
    Painter p(img);
    const float S = float(img.width);
    // The centre sits a little low because a five-pointed star standing on two points reaches a
    // full radius upwards but only about 0.81 of it downwards.
    const Vector2 c{S * 0.5f, S * 0.52f};
    const float ow = std::max(1.0f, S * 0.045f);
    if (full) {
        // These points serve only the shadow, which is sampled 0.03 S lower and must be painted
        // before the star itself.
        const auto pts = ark::StarPoints(c, S * 0.44f, S * 0.22f, 5);
        p.FillDistance(
            Whole(img),
            [&](Vector2 q) {
                return sdf::Polygon(q - Vector2{0, S * 0.03f}, pts);
            },
            Hex(0x401800, 0.35f), S * 0.04f);
        Star(p, c, S * 0.47f, Hex(0xFFF27A), Hex(0xFF9A10), Hex(0x8A3A00), ow);
        p.FillCircle({c.x - S * 0.09f, c.y - S * 0.12f}, S * 0.04f,
                     WithAlpha(Color::White(), 0.85f));
    } else {
        Star(p, c, S * 0.47f, Hex(0x6C7090), Hex(0x44475E), Hex(0x24263A), ow);
        // An inner shadow along the top makes it read as an empty socket.
        const auto pts =
            ark::StarPoints(c, S * 0.47f - ow - S * 0.03f, (S * 0.47f - ow) * 0.46f, 5);
        // The shape below covers everything outside a star, so Atop is needed to hold it to the
        // pixels of the star just painted. With Over it would darken the rest of the picture.
        p.SetBlend(ark::Blend::Atop);
        p.FillDistance(
            Whole(img),
            [&](Vector2 q) {
                // The negated distance turns the star inside out. As the star is moved down by
                // 0.04 S, the outside overlaps the painted star mainly along its upper edges.
                return -(sdf::Polygon(q - Vector2{0, S * 0.04f}, pts) + S * 0.02f);
            },
            Hex(0x101220, 0.45f), S * 0.03f);
        p.SetBlend(ark::Blend::Over);
    }
    return img;
}

// Draws a padlock around c, scaled by s, into a picture the caller owns. Lock fills a picture of
// its own with it, and LevelButton puts it on top of a grey ball.
void LockShape(Painter& p, Vector2 c, float s) {
    // Shackle: a half ring on two legs.
    const float sw = s * 0.13f;
    const Vector2 sc{c.x, c.y - s * 0.12f};
    const float sr = s * 0.24f;
    // Distance to the shackle's outline: a circle above sc.y and two straight legs below. On the
    // line q.y = sc.y both branches give the same value, so no seam shows.
    auto shackle = [&](Vector2 q) {
        float d;
        if (q.y < sc.y)
            d = std::fabs(Vector2::Distance(q, sc) - sr);
        else
            d = std::min(sdf::Segment(q, {sc.x - sr, sc.y}, {sc.x - sr, sc.y + s * 0.2f}),
                         sdf::Segment(q, {sc.x + sr, sc.y}, {sc.x + sr, sc.y + s * 0.2f}));
        // Taking off half the thickness turns the centre line into a band of width sw.
        return d - sw * 0.5f;
    };
    const float ow = std::max(1.0f, s * 0.04f);
    const ark::Rect all{c.x - s, c.y - s, 2 * s, 2 * s};
    // The same shape grown by ow goes first, and what the metal pass leaves uncovered becomes the
    // outline.
    p.FillDistance(
        all, [&](Vector2 q) { return shackle(q) - ow; }, Hex(0x2A2A3A));
    p.FillDistance(all, shackle,
                   Paint::Linear({c.x - sr, 0}, {c.x + sr, 0},
                                 {{0.0f, Hex(0xE8ECF4)}, {1.0f, Hex(0x8A92A4)}}));
    // The body must follow the shackle: the legs end 0.08 s below the centre while the body starts
    // 0.04 s above it, so it hides their ends.
    const Rect body{c.x - s * 0.36f, c.y - s * 0.04f, s * 0.72f, s * 0.5f};
    p.FillRoundedRect({body.x - ow, body.y - ow, body.width + 2 * ow, body.height + 2 * ow},
                      s * 0.1f + ow, Hex(0x5A3200));
    p.FillRoundedRect(body, s * 0.1f,
                      Paint::Linear({0, body.y}, {0, body.y + body.height},
                                    {{0.0f, Hex(0xFFE070)}, {1.0f, Hex(0xE09010)}}));
    p.FillRoundedRect({body.x + s * 0.06f, body.y + s * 0.04f, body.width - s * 0.12f, s * 0.1f},
                      s * 0.05f, WithAlpha(Color::White(), 0.4f));
    // The keyhole is a disc with a narrow triangle hanging from its centre; both use the outline's
    // brown and so merge into one shape.
    const Vector2 kh{c.x, c.y + s * 0.17f};
    p.FillCircle(kh, s * 0.07f, Hex(0x5A3200));
    const Vector2 slot[3] = {
        {kh.x - s * 0.035f, kh.y}, {kh.x + s * 0.035f, kh.y}, {kh.x, kh.y + s * 0.15f}};
    p.FillPolygon(slot, Hex(0x5A3200));
}

Image Lock(int ballPx) {
    Image img = Blank(ballPx * 0.8f, 10);
    Painter p(img);
    const float S = float(img.width);
    // The full picture width is passed as the scale, of which the body takes 0.72.
    LockShape(p, {S * 0.5f, S * 0.5f}, S);
    return img;
}

// Two hearts make the picture: a dark one and a smaller shaded one over it, with the difference
// showing as the outline.
Image Heart(int ballPx) {
    Image img = Blank(ballPx * 0.8f, 10);
    Painter p(img);
    const float S = float(img.width);
    const Vector2 c{S * 0.5f, S * 0.5f};
    const auto pts = HeartPoints(c, S * 0.84f);
    // The outline grows with the picture but never falls below one pixel, so it survives at small
    // sizes.
    const float ow = std::max(1.0f, S * 0.045f);
    p.FillDistance(
        Whole(img), [&](Vector2 q) { return sdf::Polygon(q, pts) + ow * 0.0f; }, Hex(0x6A0620));
    const auto body = HeartPoints(c, S * 0.84f - 2 * ow);
    p.FillDistance(
        Whole(img), [&](Vector2 q) { return sdf::Polygon(q, body); },
        Paint::Radial({c.x - S * 0.12f, c.y - S * 0.15f}, S * 0.55f,
                      {{0.0f, Hex(0xFF7A92)}, {0.6f, Hex(0xF2304E)}, {1.0f, Hex(0xB01030)}}));
    p.FillEllipse({c.x - S * 0.18f, c.y - S * 0.15f}, {S * 0.1f, S * 0.06f},
                  WithAlpha(Color::White(), 0.75f), -0.6f);
    return img;
}

Image Coin(int ballPx) {
    Image img = Blank(ballPx * 0.8f, 10);
    Painter p(img);
    // The radius stops one pixel short of the edge, which leaves room for the smoothed border.
    const float S = float(img.width), R = S * 0.5f - 1.0f;
    const Vector2 c{S * 0.5f, S * 0.5f};
    p.FillCircle(c, R, Hex(0x8A4A00));
    // The face sits 0.015 S above the coin's centre, so the dark edge is 0.02 S thick on top and
    // 0.05 S below, which suggests thickness.
    p.FillCircle(
        {c.x, c.y - S * 0.015f}, R - S * 0.035f,
        Paint::Linear({0, c.y - R}, {0, c.y + R}, {{0.0f, Hex(0xFFD640)}, {1.0f, Hex(0xD88A10)}}));
    // This gradient runs from dark to light, the reverse of the rim's, so the inner disc looks
    // sunken.
    p.FillCircle(
        {c.x, c.y - S * 0.015f}, R * 0.74f,
        Paint::Linear({0, c.y - R}, {0, c.y + R}, {{0.0f, Hex(0xF0A020)}, {1.0f, Hex(0xFFE070)}}));
    Star(p, {c.x, c.y - S * 0.01f}, R * 0.56f, Hex(0xFFF6B0), Hex(0xF8B828), Hex(0xB06A06, 0.8f),
         std::max(1.0f, S * 0.02f));
    // The highlight comes last so that it lies over the star as well as the metal.
    Highlight(p, c, R, 0.35f);
    return img;
}

Image Gem(int ballPx) {
    Image img = Blank(ballPx * 0.8f, 10);
    Painter p(img);
    const float S = float(img.width);
    // The three heights divide the stone: the crown lies between top and girdle, the pavilion
    // between girdle and bottom.
    const float cx = S * 0.5f, top = S * 0.16f, girdle = S * 0.38f, bottom = S * 0.88f;
    const float wTop = S * 0.22f, wMid = S * 0.44f;
    const Vector2 outline[5] = {
        {cx - wTop, top}, {cx + wTop, top}, {cx + wMid, girdle}, {cx, bottom}, {cx - wMid, girdle}};
    const float ow = std::max(1.0f, S * 0.04f);
    // Growing the outline by ow before the facets are painted leaves a dark border around them.
    p.FillDistance(
        Whole(img), [&](Vector2 q) { return sdf::Polygon(q, outline) - ow; }, Hex(0x0A2A6A));
    // Facets, each a flat shade: the crown catches the light, the pavilion darkens downwards.
    struct Facet {
        std::vector<Vector2> pts;
        Color color;
    };
    // t1 and t2 split the girdle line. Neighbouring facets reuse the same corner points, so the
    // six of them fill the outline without gaps or steps.
    const Vector2 tl{cx - wTop, top}, tr{cx + wTop, top}, ml{cx - wMid, girdle},
        mr{cx + wMid, girdle}, bt{cx, bottom}, t1{cx - wTop * 0.35f, girdle},
        t2{cx + wTop * 0.35f, girdle};
    const Facet facets[] = {
        {{tl, tr, t2, t1}, Hex(0x9AF0FF)}, {{tl, t1, ml}, Hex(0x6ADCFF)},
        {{tr, mr, t2}, Hex(0x38B8F4)},     {{ml, t1, bt}, Hex(0x2A9CE8)},
        {{t1, t2, bt}, Hex(0x1E7CD8)},     {{t2, mr, bt}, Hex(0x1558B8)},
    };
    // Each facet is grown by 0.35 pixels. Without it two half-covered edges would meet along every
    // seam and let the dark outline colour shine through.
    for (const Facet& f : facets)
        p.FillDistance(
            Whole(img), [&](Vector2 q) { return sdf::Polygon(q, f.pts) - 0.35f; }, f.color);
    p.FillDistance(
        Whole(img),
        [&](Vector2 q) {
            // Taking the smallest distance joins the five lines into a single shape, so the
            // translucent white is laid down once and does not brighten where lines meet.
            return std::min({sdf::Segment(q, ml, mr), sdf::Segment(q, t1, bt),
                             sdf::Segment(q, t2, bt), sdf::Segment(q, tl, t1),
                             sdf::Segment(q, tr, t2)}) -
                   std::max(0.5f, S * 0.008f);
        },
        Hex(0xFFFFFF, 0.35f));
    const auto glint =
        ark::StarPoints({cx - wTop * 0.4f, top + S * 0.08f}, S * 0.09f, S * 0.02f, 4);
    p.FillPolygon(glint, WithAlpha(Color::White(), 0.95f));
    return img;
}

/// A round lamp: a silver bezel around a glowing glass in the power-up's colour.
Image Lamp(int ballPx, const std::string& kind) {
    Image img = Blank(float(ballPx), 12);
    Painter p(img);
    const float S = float(img.width), R = S * 0.5f - 1.0f;
    const Vector2 c{S * 0.5f, S * 0.5f};
    // Orange serves FIRE and is also what remains when kind matches none of the tests below.
    Color glass = Hex(0xFF7A1A);
    if (kind == "GROW") glass = Hex(0x3CCB3A);
    if (kind == "WATER") glass = Hex(0x2E8CFF);
    if (kind == "TRIPLE") glass = Hex(0xB04CF0);
    p.FillCircle(c, R, Hex(0x2A2C40));
    // White at the top and grey at the bottom make the ring look like rounded metal lit from
    // above.
    p.FillCircle(
        c, R - S * 0.03f,
        Paint::Linear({0, c.y - R}, {0, c.y + R},
                      {{0.0f, Hex(0xFFFFFF)}, {0.5f, Hex(0xB8C0D0)}, {1.0f, Hex(0x6A7088)}}));
    const float gr = R * 0.76f;
    p.FillCircle(c, gr + S * 0.015f, Hex(0x2A2C40));
    // The light centre lies below the middle of the glass, so the upper edge comes out darkest and
    // the lamp seems to glow from within.
    p.FillCircle(c, gr,
                 Paint::Radial({c.x, c.y + gr * 0.1f}, gr * 1.05f,
                               {{0.0f, ark::Lighten(glass, 0.7f)},
                                {0.55f, glass},
                                {1.0f, ark::Darken(glass, 0.45f)}}));
    const float icon = S * 0.46f;
    // The tests compare the exact upper-case text, so any other kind gives a lamp without an icon.
    if (kind == "FIRE") Flame(p, {c.x, c.y + S * 0.02f}, icon);
    if (kind == "GROW") Leaf(p, c, icon, 0.6f, Hex(0xE0FFB0), Hex(0x3A8A1A, 0.8f));
    if (kind == "WATER") Drop(p, c, icon, Hex(0xCFF2FF));
    if (kind == "TRIPLE") {
        const int colors[3] = {2, 0, 4};
        for (int i = 0; i < 3; ++i) {
            // The balls stand at 0, 120 and 240 degrees clockwise from the top. Their centres are
            // about 0.21 S apart and their radii add up to 0.24 S, so later balls overlap earlier
            // ones slightly.
            const float a = 2 * kPi * i / 3;
            Ball(p, {c.x + S * 0.12f * std::sin(a), c.y - S * 0.12f * std::cos(a) + S * 0.01f},
                 S * 0.12f, BallFamily(colors[i]), 0.5f);
        }
    }
    // Painted after the icon, the highlight makes the icon appear to lie behind the glass.
    Highlight(p, c, gr, 0.45f);
    return img;
}

/// A rounded square booster badge with its icon.
Image Booster(int ballPx, const std::string& kind) {
    Image img = Blank(float(ballPx), 12);
    Painter p(img);
    const float S = float(img.width);
    const Vector2 c{S * 0.5f, S * 0.5f};
    const float m = S * 0.04f;
    // The box is 0.03 S shorter than it is wide, which leaves space for the shadow that drops by
    // the same amount.
    const Rect box{m, m, S - 2 * m, S - 2 * m - S * 0.03f};
    const float rad = S * 0.22f;
    p.FillDistance(
        Whole(img),
        [&](Vector2 q) {
            return sdf::RoundedBox(q - Vector2{0, S * 0.03f}, box, rad);
        },
        Hex(0x100830, 0.4f), m);
    p.FillRoundedRect(box, rad, Hex(0x2A1060));
    const float ow = std::max(1.0f, S * 0.03f);
    const Rect face{box.x + ow, box.y + ow, box.width - 2 * ow, box.height - 2 * ow};
    p.FillRoundedRect(
        face, rad - ow,
        Paint::Linear({0, face.y}, {0, face.y + face.height},
                      {{0.0f, Hex(0xB58CFF)}, {0.5f, Hex(0x7A4CE8)}, {1.0f, Hex(0x5028C0)}}));
    p.FillRoundedRect(
        {face.x + S * 0.08f, face.y + S * 0.03f, face.width - S * 0.16f, face.height * 0.32f},
        S * 0.1f,
        Paint::Linear(
            {0, face.y}, {0, face.y + face.height * 0.35f},
            {{0.0f, WithAlpha(Color::White(), 0.45f)}, {1.0f, WithAlpha(Color::White(), 0.03f)}}));
    const Vector2 ic{c.x, c.y - S * 0.01f};
    // Exactly one branch runs. A kind that matches none of the names leaves the badge without an
    // icon.
    if (kind == "line") {
        // A ball and its long aiming line ending in an arrow.
        const Vector2 from{ic.x - S * 0.2f, ic.y + S * 0.22f}, to{ic.x + S * 0.2f, ic.y - S * 0.2f};
        const Vector2 dir = (to - from).normalized();
        // The dots are centred 0.1 S to 0.4 S from the ball's centre. The line is about 0.58 S
        // long and the arrow head begins at 0.5 S, so the last dot does not touch it.
        for (int i = 1; i <= 4; ++i)
            p.FillCircle(from + dir * (S * 0.1f * i), S * 0.035f, Color::White());
        const Vector2 side{-dir.y, dir.x};
        const Vector2 head[3] = {to + dir * (S * 0.06f),
                                 to - dir * (S * 0.08f) + side * (S * 0.08f),
                                 to - dir * (S * 0.08f) - side * (S * 0.08f)};
        // Taking a constant off the distance grows the triangle a little and rounds its corners.
        p.FillDistance(
            Whole(img), [&](Vector2 q) { return sdf::Polygon(q, head) - S * 0.015f; },
            Color::White());
        // Painted last, the ball of radius 0.12 S hides most of the first dot, so the line seems
        // to start from behind it.
        Ball(p, from, S * 0.12f, BallFamily(2), 0.5f);
    } else if (kind == "colorball") {
        const float r = S * 0.26f;
        Image& t = p.target();
        for (int y = 0; y < t.height; ++y) {
            for (int x = 0; x < t.width; ++x) {
                const Vector2 q{x + 0.5f, y + 0.5f};
                const float d = Vector2::Distance(q, ic);
                // Cover falls from 1 to 0 over one pixel around the radius, the usual smooth edge
                // for a hand-written pixel loop.
                const float cover = 0.5f - (d - r);
                if (cover <= 0) continue;
                // The hue follows the angle and gains half a turn between centre and rim, which
                // bends the colour sectors into a spiral. The value passed to Hue runs from -0.5
                // to about 1.
                p.BlendPixel(
                    x, y, std::min(cover, 1.0f),
                    Hue(std::atan2(q.y - ic.y, q.x - ic.x) / (2 * kPi) + 0.5f * d / r, 0.8f));
            }
        }
        // Shading and outline follow the colour loop, as they lie on top of the colours it blends
        // in.
        ShadeSphere(p, ic, r, 1.0f, 0.6f);
        p.StrokeCircle(ic, r, std::max(1.0f, S * 0.02f), Hex(0x2A1060, 0.8f));
    } else if (kind == "ice") {
        p.FillCircle(ic, S * 0.3f,
                     Paint::Radial(ic, S * 0.3f,
                                   {{0.0f, Hex(0xBFF4FF, 0.8f)}, {1.0f, Hex(0x5AC8FF, 0.0f)}}));
        // The wider dark flake goes first, and the narrower white one leaves it visible as an
        // outline against the pale glow.
        Snowflake(p, ic, S * 0.28f, Hex(0x1A4A9A), std::max(1.5f, S * 0.07f));
        Snowflake(p, ic, S * 0.26f, Hex(0xFFFFFF), std::max(1.0f, S * 0.04f));
    } else if (kind == "rocket") {
        Rocket(p, ic, S * 0.62f, kPi * 0.25f);
    }
    return img;
}

Image PathDot(int ballPx) {
    Image img = Blank(ballPx * 0.3f, 8);
    Painter p(img);
    const float S = float(img.width), R = S * 0.5f;
    const Vector2 c{R, R};
    // The offset of 0.05 S equals 0.1 R, so with its radius of 0.9 R the shadow just touches the
    // picture's lower edge.
    p.FillCircle({c.x, c.y + S * 0.05f}, R * 0.9f, Hex(0x202040, 0.35f));
    p.FillCircle(c, R * 0.8f, Hex(0x6A6A90));
    // The dark ring left around the white disc is 0.08 S thick, but at least one pixel.
    p.FillCircle(
        c, R * 0.8f - std::max(1.0f, S * 0.08f),
        Paint::Linear({0, c.y - R}, {0, c.y + R}, {{0.0f, Hex(0xFFFFFF)}, {1.0f, Hex(0xDDE2F0)}}));
    return img;
}

// Both states share the shadow, rim and ball size, so unlocking a level changes only the colours
// and the lock, not the outline.
Image LevelButton(int ballPx, bool locked) {
    Image img = Blank(ballPx * 1.2f, 14);
    Painter p(img);
    const float S = float(img.width);
    // The centre is raised to 0.48 S for the shadow's sake: the button ends at 0.92 S and its
    // shadow at 0.96 S, leaving a little room for the soft edge.
    const Vector2 c{S * 0.5f, S * 0.48f};
    const float R = S * 0.44f;
    p.FillDistance(
        Whole(img),
        [&](Vector2 q) {
            return sdf::Circle(q, {c.x, c.y + S * 0.04f}, R);
        },
        Hex(0x101030, 0.45f), S * 0.04f);
    p.FillCircle(c, R, Hex(0x1C2A6A));
    p.FillCircle(
        c, R - S * 0.025f,
        Paint::Linear({0, c.y - R}, {0, c.y + R}, {{0.0f, Hex(0xFFFFFF)}, {1.0f, Hex(0xC8D4EC)}}));
    const float ir = R * 0.78f;
    p.FillCircle(c, ir + S * 0.015f, Hex(0x1C2A6A));
    if (locked) {
        // The grey ball comes first because the lock is drawn over its middle.
        Ball(p, c, ir, {Hex(0x9AA2B4), Hex(0x4A5064), Hex(0xE4E8F0)}, 0.45f);
        LockShape(p, {c.x, c.y + S * 0.01f}, S * 0.5f);
    } else {
        Ball(p, c, ir, {Hex(0x3C9CFF), Hex(0x0E2F9A), Hex(0xB4E2FF)}, 0.5f);
    }
    return img;
}

Image AimDot(int ballPx) {
    Image img = Blank(ballPx * 0.2f, 6);
    Painter p(img);
    const float R = img.width * 0.5f;
    // The gradient's centre lies up and to the left of the disc's, so a plain dot looks like a
    // small lit ball.
    p.FillCircle(
        {R, R}, R - 0.5f,
        Paint::Radial({R * 0.8f, R * 0.8f}, R,
                      {{0.0f, Color::White()}, {0.7f, Hex(0xF0F0F0)}, {1.0f, Hex(0xA0A0A0)}}));
    return img;
}

// ---- backdrops ------------------------------------------------------------------------------

constexpr int kBackdropW = kBackdropWidth, kBackdropH = kBackdropHeight;

// Merges five circles, given in units of s around c, into one outline. Being a single fill,
// overlapping puffs do not add up their alpha.
void Cloud(Painter& p, Vector2 c, float s, float alpha) {
    const Vector2 parts[5] = {
        {-0.5f, 0.1f}, {-0.15f, -0.2f}, {0.25f, -0.1f}, {0.55f, 0.12f}, {0.0f, 0.15f}};
    const float radii[5] = {0.32f, 0.42f, 0.38f, 0.28f, 0.35f};
    p.FillDistance(
        {c.x - s, c.y - s, 2 * s, 2 * s},
        [&](Vector2 q) {
            // The start value is larger than the distances met here, so the first circle replaces
            // it.
            float d = 1e9f;
            for (int i = 0; i < 5; ++i)
                d = std::min(d, sdf::Circle(q, c + parts[i] * s, radii[i] * s));
            // The maximum of two distances is the overlap of their shapes: it cuts the puffs off
            // at 0.3 s below the centre and gives the cloud a flat base.
            return std::max(d, q.y - (c.y + s * 0.3f));
        },
        Paint::Linear(
            {0, c.y - s * 0.6f}, {0, c.y + s * 0.3f},
            {{0.0f, WithAlpha(Color::White(), alpha)}, {1.0f, WithAlpha(Hex(0xE4F2FF), alpha)}}),
        s * 0.06f);
}

/// A silhouette whose top follows a sum of sines, filled down to the bottom.
template <class Top>
void Hills(Painter& p, Top&& top, const Paint& paint) {
    // Since y grows downwards, top(x) - y is negative below the crest and that side is filled. It
    // is a height difference, not the shortest distance, so steep slopes get a harder edge than
    // gentle ones.
    const Image& img = p.target();
    p.FillDistance(
        Whole(img), [&](Vector2 q) { return top(q.x) - q.y; }, paint);
}

// Works from far to near: gradient, sun, clouds, then two rows of hills. Positions are fractions
// of W and H, so the composition follows the backdrop size.
Image Sky() {
    Image img(kBackdropW, kBackdropH);
    Painter p(img);
    const float W = kBackdropW, H = kBackdropH;
    p.FillRect(
        Whole(img),
        Paint::Linear({0, 0}, {0, H},
                      {{0.0f, Hex(0x4EB2FF)}, {0.55f, Hex(0x9ED8FF)}, {1.0f, Hex(0xFFEFD8)}}));
    // The glow fades to zero alpha at the circle's own radius, so the disc has no visible border.
    p.FillCircle({W * 0.82f, H * 0.12f}, W * 0.45f,
                 Paint::Radial({W * 0.82f, H * 0.12f}, W * 0.45f,
                               {{0.0f, Hex(0xFFFBE0, 0.9f)},
                                {0.2f, Hex(0xFFF3C0, 0.5f)},
                                {1.0f, Hex(0xFFFFFF, 0.0f)}}));
    // Alpha falls from cloud to cloud down the sky, which makes the lower ones look further off.
    Cloud(p, {W * 0.22f, H * 0.16f}, W * 0.22f, 0.85f);
    Cloud(p, {W * 0.78f, H * 0.34f}, W * 0.17f, 0.7f);
    Cloud(p, {W * 0.3f, H * 0.52f}, W * 0.14f, 0.55f);
    Cloud(p, {W * 0.85f, H * 0.66f}, W * 0.2f, 0.5f);
    Hills(
        p, [&](float x) { return H * 0.86f - H * 0.04f * std::sin(x / W * 5.0f + 1.0f); },
        Paint::Linear({0, H * 0.8f}, {0, H}, {{0.0f, Hex(0xB8E6C0)}, {1.0f, Hex(0x8AD0A0)}}));
    Hills(
        p, [&](float x) { return H * 0.92f - H * 0.03f * std::sin(x / W * 8.0f + 3.0f); },
        Paint::Linear({0, H * 0.88f}, {0, H}, {{0.0f, Hex(0x9ADA8E)}, {1.0f, Hex(0x6CC070)}}));
    return img;
}

Image Sea() {
    Image img(kBackdropW, kBackdropH);
    Painter p(img);
    const float W = kBackdropW, H = kBackdropH;
    p.FillRect(
        Whole(img),
        Paint::Linear({0, 0}, {0, H},
                      {{0.0f, Hex(0x5CE0F0)}, {0.45f, Hex(0x1E96D8)}, {1.0f, Hex(0x0C4C9A)}}));
    // Light shafts from the surface.
    for (int i = 0; i < 5; ++i) {
        const float x = W * (0.1f + 0.2f * i);
        const Vector2 ray[4] = {{x - W * 0.03f, -1},
                                {x + W * 0.05f, -1},
                                {x + W * 0.2f, H * 0.75f},
                                {x - W * 0.02f, H * 0.75f}};
        // The gradient reaches zero at 0.75 H, where the polygon ends, so each shaft dissolves
        // without a lower edge.
        p.FillDistance(
            Whole(img), [&](Vector2 q) { return sdf::Polygon(q, ray); },
            Paint::Linear({0, 0}, {0, H * 0.75f},
                          {{0.0f, Hex(0xFFFFFF, 0.16f)}, {1.0f, Hex(0xFFFFFF, 0.0f)}}),
            W * 0.03f);
    }
    // Bubbles and seaweed draw from this one generator in turn, so changing the number of bubbles
    // also moves the weeds.
    Rng rng(3);
    for (int i = 0; i < 26; ++i) {
        // Braces guarantee that x is drawn before y. With parentheses C++ leaves the order of the
        // two draws open.
        const Vector2 at{W * rng.Range(0.03f, 0.97f), H * rng.Range(0.1f, 0.85f)};
        const float r = W * rng.Range(0.006f, 0.022f);
        p.StrokeCircle(at, r, std::max(1.0f, r * 0.25f), Hex(0xDFF8FF, 0.45f));
        p.FillCircle({at.x - r * 0.35f, at.y - r * 0.35f}, r * 0.25f, Hex(0xFFFFFF, 0.5f));
    }
    for (int i = 0; i < 7; ++i) {
        // Swaying seaweed: a thick wavy stroke from the floor.
        const float x0 = W * (0.05f + 0.15f * i) + W * rng.Range(-0.03f, 0.03f);
        const float hgt = H * rng.Range(0.12f, 0.24f);
        std::vector<Vector2> pts;
        // Eleven points climb from the floor at t = 0 to the tip at t = 1; adding i to the phase
        // gives each plant its own bend.
        for (int k = 0; k <= 10; ++k) {
            const float t = k / 10.0f;
            pts.push_back({x0 + W * 0.025f * std::sin(t * 6.0f + i), H - t * hgt});
        }
        p.Polyline(pts, W * 0.022f, Hex(0x1E8A6A, 0.75f));
    }
    // The sand is painted after the weeds and so buries their lower ends.
    Hills(
        p, [&](float x) { return H * 0.93f - H * 0.025f * std::sin(x / W * 6.0f + 0.5f); },
        Paint::Linear({0, H * 0.9f}, {0, H}, {{0.0f, Hex(0xF0DC9A)}, {1.0f, Hex(0xC8A860)}}));
    return img;
}

Image Forest() {
    Image img(kBackdropW, kBackdropH);
    Painter p(img);
    const float W = kBackdropW, H = kBackdropH;
    p.FillRect(
        Whole(img),
        Paint::Linear({0, 0}, {0, H},
                      {{0.0f, Hex(0xBFEFFF)}, {0.45f, Hex(0xDDF6C8)}, {1.0f, Hex(0xA8DC88)}}));
    p.FillCircle({W * 0.2f, H * 0.1f}, W * 0.35f,
                 Paint::Radial({W * 0.2f, H * 0.1f}, W * 0.35f,
                               {{0.0f, Hex(0xFFFBE0, 0.85f)}, {1.0f, Hex(0xFFFFFF, 0.0f)}}));
    Hills(
        p, [&](float x) { return H * 0.62f - H * 0.06f * std::sin(x / W * 4.0f + 0.3f); },
        Hex(0x9CD68A));
    // Round trees on the middle hills, lighter (further away) first.
    Rng rng(5);
    // base is the foot of the trunk and s the scale. The trunk goes up 0.5 s, where the two lower
    // crown circles, painted later, cover its end.
    auto tree = [&](Vector2 base, float s, Color crown) {
        p.FillRoundedRect({base.x - s * 0.07f, base.y - s * 0.5f, s * 0.14f, s * 0.5f}, s * 0.05f,
                          ark::Darken(crown, 0.45f));
        // The crown tops out at 1.37 s above the foot, inside the box of 2 s. A taller crown would
        // need a larger box or be cut off.
        p.FillDistance(
            {base.x - s, base.y - 2 * s, 2 * s, 2 * s},
            [&](Vector2 q) {
                return std::min(
                    {sdf::Circle(q, {base.x, base.y - s * 0.95f}, s * 0.42f),
                     sdf::Circle(q, {base.x - s * 0.25f, base.y - s * 0.65f}, s * 0.3f),
                     sdf::Circle(q, {base.x + s * 0.25f, base.y - s * 0.65f}, s * 0.3f)});
            },
            Paint::Linear({base.x - s * 0.4f, base.y - s * 1.4f},
                          {base.x + s * 0.4f, base.y - s * 0.4f},
                          {{0.0f, ark::Lighten(crown, 0.25f)}, {1.0f, crown}}));
    };
    for (int i = 0; i < 7; ++i) {
        const float x = W * (0.07f + 0.145f * i) + W * rng.Range(-0.02f, 0.02f);
        // The foot repeats the hill's sine but lies 0.04 H lower, which places the trees on the
        // slope. If the hill's wave changes, this copy must follow.
        tree({x, H * 0.66f - H * 0.06f * std::sin(x / W * 4.0f + 0.3f)}, W * rng.Range(0.1f, 0.14f),
             Hex(0x7CC46A));
    }
    Hills(
        p, [&](float x) { return H * 0.8f - H * 0.05f * std::sin(x / W * 5.0f + 2.0f); },
        Hex(0x6CBA5A));
    for (int i = 0; i < 5; ++i) {
        const float x = W * (0.12f + 0.2f * i) + W * rng.Range(-0.03f, 0.03f);
        // The near row uses the second hill's wave in the same way, 0.04 H below its crest, with
        // larger and darker trees.
        tree({x, H * 0.84f - H * 0.05f * std::sin(x / W * 5.0f + 2.0f)},
             W * rng.Range(0.15f, 0.19f), Hex(0x3E9A4A));
    }
    Hills(
        p, [&](float x) { return H * 0.93f - H * 0.025f * std::sin(x / W * 7.0f + 1.0f); },
        Paint::Linear({0, H * 0.9f}, {0, H}, {{0.0f, Hex(0x4CAA48)}, {1.0f, Hex(0x2E8A3A)}}));
    // The light spots come last so that they float in front of trees and hills.
    for (int i = 0; i < 16; ++i) {
        const Vector2 at{W * rng.Range(0.05f, 0.95f), H * rng.Range(0.2f, 0.9f)};
        p.FillCircle(at, W * 0.018f,
                     Paint::Radial(at, W * 0.018f,
                                   {{0.0f, Hex(0xFFFDC0, 0.8f)}, {1.0f, Hex(0xFFF080, 0.0f)}}));
    }
    return img;
}

/// A backdrop: the sky's gradient from top to bottom, then what draw(p, W, H) paints over it.
template <class Draw>
Image Backdrop(std::vector<ark::GradientStop> sky, Draw&& draw) {
    Image img(kBackdropW, kBackdropH);
    Painter p(img);
    const float W = kBackdropW, H = kBackdropH;
    // sky is the function's own copy, so its stops can be moved into the gradient; it must not be
    // read afterwards.
    p.FillRect(Whole(img), Paint::Linear({0, 0}, {0, H}, std::move(sky)));
    // draw runs here, before the function returns, and paints straight into img through p. It must
    // not keep the painter, which ends with this call.
    draw(p, W, H);
    return img;
}

Image Dunes() {
    return Backdrop(
        {{0.0f, Hex(0xFF9E6A)},
         {0.4f, Hex(0xFFCB8A)},
         {0.7f, Hex(0xFFE6B0)},
         {1.0f, Hex(0xF4C878)}},
        [](Painter& p, float W, float H) {
            // A low evening sun with a wide glow.
            p.FillCircle({W * 0.3f, H * 0.42f}, W * 0.6f,
                         Paint::Radial({W * 0.3f, H * 0.42f}, W * 0.6f,
                                       {{0.0f, Hex(0xFFF6D0, 0.8f)}, {1.0f, Hex(0xFFE0A0, 0.0f)}}));
            // The disc shares its centre with the glow, so the two must move together.
            p.FillCircle({W * 0.3f, H * 0.42f}, W * 0.12f, Hex(0xFFF2C4));
            Cloud(p, {W * 0.72f, H * 0.18f}, W * 0.16f, 0.45f);
            Cloud(p, {W * 0.2f, H * 0.08f}, W * 0.12f, 0.35f);
            // Dunes, far to near: smooth crests, each lit from the sun's side.
            const Color crests[3] = {Hex(0xF2B872), Hex(0xE89E58), Hex(0xD88440)};
            const float tops[3] = {0.55f, 0.7f, 0.86f};
            for (int i = 0; i < 3; ++i) {
                // Nearer dunes swing higher: the amplitude goes from 0.03 H over 0.045 H to 0.06
                // H.
                const float base = H * tops[i], amp = H * (0.03f + 0.015f * i);
                Hills(
                    p,
                    [&](float x) {
                        // The two waves together rise at most 1.4 amp above base. The front dune
                        // therefore stays below 0.776 H and cannot cover the palms' feet.
                        return base - amp * std::sin(x / W * (3.0f + i) + 1.3f * i) -
                               amp * 0.4f * std::sin(x / W * 9.0f + i);
                    },
                    Paint::Linear({0, base - amp}, {0, H},
                                  {{0.0f, ark::Lighten(crests[i], 0.15f)}, {1.0f, crests[i]}}));
            }
            // Palms by an oasis on the middle dune.
            auto palm = [&](Vector2 base, float s) {
                std::vector<Vector2> trunk;
                for (int k = 0; k <= 8; ++k) {
                    const float t = k / 8.0f;
                    // The lean grows with the square of the height: halfway up the trunk is 0.0625
                    // s to the right, at the tip 0.25 s.
                    trunk.push_back({base.x + s * 0.25f * t * t, base.y - s * t});
                }
                p.Polyline(trunk, s * 0.07f, Hex(0x8A5A32));
                const Vector2 top = trunk.back();
                // Five leaves fan out from -2.6 to -0.4 radians in steps of 0.55, from left over
                // the top to the right; each is placed around the tip in its own direction.
                for (int k = 0; k < 5; ++k)
                    Leaf(p,
                         {top.x + s * 0.22f * std::cos(-2.6f + k * 0.55f),
                          top.y + s * 0.12f * std::sin(-2.6f + k * 0.55f) + s * 0.06f},
                         s * 0.5f, -2.6f + k * 0.55f, Hex(0x3E9A4A), Hex(0x2E7A3A));
            };
            // A flat pool between the palms, seen from the side.
            p.FillRoundedRect({W * 0.58f, H * 0.725f, W * 0.26f, H * 0.022f}, H * 0.011f,
                              Hex(0x5CC6E0, 0.9f));
            // The palms follow the pool, so their trunks stand in front of the water.
            palm({W * 0.62f, H * 0.73f}, W * 0.2f);
            palm({W * 0.8f, H * 0.74f}, W * 0.16f);
        });
}

Image Snowfield() {
    return Backdrop(
        {{0.0f, Hex(0x7CA8E8)}, {0.5f, Hex(0xC4DCF8)}, {1.0f, Hex(0xF2F8FF)}},
        [](Painter& p, float W, float H) {
            // Mountains with snowy caps: a sharp ridge, its cap the part above a wavy snow line.
            auto ridge = [&](float base, float height, float phase, float freq) {
                // The inner lambda outlives this call, so it copies base, height, phase and freq;
                // references to these parameters would dangle.
                return [=](float x) {
                    const float t = std::fabs(std::sin(x / W * freq + phase));
                    // The squared sine runs from 0 to 1, so the ridge stands between 0.35 and 1
                    // times height above base. The far ridge thus moves between 0.5125 H and 0.35
                    // H.
                    return base - height * (0.35f + 0.65f * t * t);
                };
            };
            const auto far = ridge(H * 0.6f, H * 0.25f, 0.4f, 2.6f);
            Hills(p, far,
                  Paint::Linear({0, H * 0.3f}, {0, H * 0.6f},
                                {{0.0f, Hex(0x9AB4D8)}, {1.0f, Hex(0x7C98C4)}}));
            p.FillDistance(
                Whole(p.target()),
                [&](Vector2 q) {
                    const float snowLine = H * 0.44f + H * 0.015f * std::sin(q.x / W * 19.0f);
                    // A pixel must lie below the ridge and above the snow line to be filled. Where
                    // the ridge dips under the line, no pixel meets both and the valley stays
                    // bare.
                    return std::max(far(q.x) - q.y, q.y - snowLine);
                },
                Hex(0xF6FAFF, 0.95f));
            // The near ridge is painted over the foot of the far one, and its cap follows by the
            // same method with a lower snow line.
            const auto near = ridge(H * 0.78f, H * 0.22f, 1.7f, 3.4f);
            Hills(p, near,
                  Paint::Linear({0, H * 0.55f}, {0, H * 0.8f},
                                {{0.0f, Hex(0x6E88B8)}, {1.0f, Hex(0x56709E)}}));
            p.FillDistance(
                Whole(p.target()),
                [&](Vector2 q) {
                    const float snowLine =
                        H * 0.66f + H * 0.012f * std::sin(q.x / W * 23.0f + 1.0f);
                    return std::max(near(q.x) - q.y, q.y - snowLine);
                },
                Hex(0xFFFFFF, 0.95f));
            Hills(
                p, [&](float x) { return H * 0.9f - H * 0.03f * std::sin(x / W * 5.0f + 0.7f); },
                Paint::Linear({0, H * 0.86f}, {0, H},
                              {{0.0f, Hex(0xFFFFFF)}, {1.0f, Hex(0xD8E8F8)}}));
            // Fir trees in the snow and flakes in the air.
            for (int i = 0; i < 6; ++i) {
                // y repeats the wave of the snow hill above, so the firs stand exactly on its
                // crest; both formulas have to change together.
                const float x = W * (0.08f + 0.17f * i),
                            y = H * 0.9f - H * 0.03f * std::sin(x / W * 5.0f + 0.7f);
                // The remainder cycles the size through 0.07, 0.09 and 0.11 W, so neighbours
                // differ without a random draw.
                const float s = W * (0.07f + 0.02f * (i % 3));
                const Vector2 tree[3] = {{x, y - s * 2.2f}, {x + s * 0.7f, y}, {x - s * 0.7f, y}};
                // The box reaches 0.2 s above the tip and 0.1 s below the foot, leaving the
                // smoothed edges some room.
                p.FillDistance(
                    {x - s, y - s * 2.4f, 2 * s, s * 2.5f},
                    [&](Vector2 q) { return sdf::Polygon(q, tree); },
                    Paint::Linear({x, y - s * 2.2f}, {x, y},
                                  {{0.0f, Hex(0x3E8A6A)}, {1.0f, Hex(0x24664E)}}));
            }
            Rng rng(11);
            for (int i = 0; i < 30; ++i)
                Snowflake(p, {W * rng.Range(0.03f, 0.97f), H * rng.Range(0.03f, 0.85f)},
                          W * rng.Range(0.008f, 0.02f), Hex(0xFFFFFF, 0.8f), 1.2f);
        });
}

Image Night() {
    return Backdrop(
        {{0.0f, Hex(0x1A1C4E)},
         {0.5f, Hex(0x3A3C8A)},
         {0.8f, Hex(0x6A5AA8)},
         {1.0f, Hex(0x2A2C60)}},
        [](Painter& p, float W, float H) {
            // A soft band of light across the sky, then the stars and the moon.
            for (int i = 0; i < 3; ++i) {
                const float y0 = H * (0.22f + 0.06f * i);
                p.FillDistance(
                    Whole(p.target()),
                    [&](Vector2 q) {
                        // Distance is measured from a wavy centre line, which gives a band 0.05 H
                        // thick; the wide softness then blurs its borders. Adding i shifts each
                        // band's wave against the others.
                        return std::fabs(q.y - (y0 + H * 0.05f * std::sin(q.x / W * 4.0f + i))) -
                               H * 0.025f;
                    },
                    Hex(i == 1 ? 0x8AF0C8 : 0x7AB8F8, 0.16f), H * 0.04f);
            }
            // Small stars and the four larger ones below share this generator, so changing the
            // first loop moves the large stars too.
            Rng rng(17);
            for (int i = 0; i < 60; ++i) {
                const Vector2 at{W * rng.Range(0.0f, 1.0f), H * rng.Range(0.0f, 0.7f)};
                const float r = W * rng.Range(0.002f, 0.007f);
                // The fill is 2.5 times the drawn radius because the outer part is only a fading
                // halo around the bright core.
                p.FillCircle(at, r * 2.5f,
                             Paint::Radial(at, r * 2.5f,
                                           {{0.0f, Hex(0xFFFFFF, 0.9f)},
                                            {0.4f, Hex(0xFFF8E0, 0.5f)},
                                            {1.0f, Hex(0xFFFFFF, 0.0f)}}));
            }
            for (int i = 0; i < 4; ++i) {
                const Vector2 at{W * rng.Range(0.1f, 0.9f), H * rng.Range(0.05f, 0.55f)};
                // The outline is switched off by both a transparent colour and a zero width.
                Star(p, at, W * 0.018f, Hex(0xFFF6C0), Hex(0xFFD860), Hex(0xFFFFFF, 0.0f), 0.0f);
            }
            const Vector2 moon{W * 0.76f, H * 0.12f};
            // Glow and crescent come after the stars, so the crescent hides those behind it while
            // the glow only tints them.
            p.FillCircle(moon, W * 0.3f,
                         Paint::Radial(moon, W * 0.3f,
                                       {{0.0f, Hex(0xFFF8D8, 0.5f)}, {1.0f, Hex(0xFFF8D8, 0.0f)}}));
            p.FillDistance(
                Whole(p.target()),
                [&](Vector2 q) {
                    // Keeps what lies inside the moon and outside a smaller disc shifted right and
                    // up. The lit part is left at the lower left, about 0.064 W thick at its
                    // widest.
                    return std::max(
                        sdf::Circle(q, moon, W * 0.09f),
                        -sdf::Circle(q, {moon.x + W * 0.045f, moon.y - W * 0.02f}, W * 0.075f));
                },
                Hex(0xFFF4C8));
            // Dark islands on a calm sea that mirrors the light.
            Hills(
                p,
                [&](float x) {
                    // Clamping the sine at zero flattens the land between the islands to 0.8 H.
                    // The sea starts at 0.82 H, so a thin dark strip of coast stays visible there.
                    return H * 0.8f - H * 0.06f * std::max(0.0f, std::sin(x / W * 5.0f + 0.6f));
                },
                Hex(0x1E1E48));
            Hills(
                p, [&](float) { return H * 0.82f; },
                Paint::Linear({0, H * 0.82f}, {0, H},
                              {{0.0f, Hex(0x3C3A80)}, {1.0f, Hex(0x16163C)}}));
            // Nine strips centred under the moon widen and fade towards the viewer: half-widths go
            // from 0.05 W to 0.146 W while alpha drops from 0.45 to 0.13.
            for (int i = 0; i < 9; ++i) {
                const float y = H * (0.84f + 0.016f * i), w = W * (0.05f + 0.012f * i);
                p.FillRoundedRect({moon.x - w, y, 2 * w, H * 0.005f}, H * 0.0025f,
                                  Hex(0xFFF4C8, 0.45f - 0.04f * i));
            }
        });
}

}  // namespace

// Repeats the size and minimum that Panel gives to Blank, so it needs no picture. A ball of 50
// pixels gives B = 50 and 50 * 0.45 = 22.5, hence an inset of 23.
int PanelCornerInset(int ballPixelSize) {
    const float B = std::max(24.0f, ballPixelSize * 2.0f) / 2.0f;
    // The result is rounded up and 0.02 is added to the fractions, so no part of the rounded
    // corner falls into the stretched middle.
    return int(std::ceil(B * (kPanelShadow + kPanelRadius + kPanelFrame + 0.02f)));
}

// Appends to the list without clearing it and draws nothing yet. Each function receives the ball
// size when it is called.
void AddInterfaceArt(std::vector<Entry>& out) {
    out.push_back({"ui_panel", Panel});
    out.push_back({"ui_button", [](int px) { return Button(px, false); }});
    out.push_back({"ui_button_pressed", [](int px) { return Button(px, true); }});
    out.push_back({"ui_star_empty", [](int px) { return StarIcon(px, false); }});
    out.push_back({"ui_star_full", [](int px) { return StarIcon(px, true); }});
    out.push_back({"ui_lock", Lock});
    out.push_back({"ui_heart", Heart});
    out.push_back({"ui_coin", Coin});
    out.push_back({"ui_gem", Gem});
    // The text doubles as the name's ending and as the kind that Lamp compares, so its spelling
    // must match there. Each lambda owns a string copy, as it is used after the loop has ended.
    for (const char* kind : {"FIRE", "GROW", "WATER", "TRIPLE"})
        out.push_back({std::string("ui_lamp_") + kind,
                       [k = std::string(kind)](int px) { return Lamp(px, k); }});
    // The same scheme with lower-case names; these must match the branches in Booster.
    for (const char* kind : {"line", "colorball", "ice", "rocket"})
        out.push_back({std::string("ui_boost_") + kind,
                       [k = std::string(kind)](int px) { return Booster(px, k); }});
    out.push_back({"ui_map_path_dot", PathDot});
    out.push_back({"ui_level_button", [](int px) { return LevelButton(px, false); }});
    out.push_back({"ui_level_button_locked", [](int px) { return LevelButton(px, true); }});
    out.push_back({"ui_aim_dot", AimDot});
    // The backdrops have a fixed size of their own, so the ball size is accepted but ignored.
    out.push_back({"bg_1", [](int) { return Sky(); }});
    out.push_back({"bg_2", [](int) { return Sea(); }});
    out.push_back({"bg_3", [](int) { return Forest(); }});
    out.push_back({"bg_4", [](int) { return Dunes(); }});
    out.push_back({"bg_5", [](int) { return Snowfield(); }});
    out.push_back({"bg_6", [](int) { return Night(); }});
}

}  // namespace ark_art
