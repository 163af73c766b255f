/*
 * Paints the pictures of the map and the splash in code. RegisterMapArt gives the texture registry
 * a name and a painting function for each picture, and the work in Digit, Avatar, Logo and
 * HardRing is done only when the registry calls that function. MapArtNames returns the same names
 * as a list, so a picture added to one of the two must be added to the other. Each painter starts
 * from a fresh image and lays its shapes from back to front, so the order of the calls decides
 * what stays visible.
 */
#include "scenes/map_art.h"

#include "platform/image.h"
#include "platform/painter.h"
#include "platform/textures.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace scenes {
namespace {

using ark::Hex;
using ark::Image;
using ark::Painter;
using ark::Vector2;

// Strokes of each digit in a 6 x 8 grid (y down), drawn as round-capped polylines.
const std::array<std::vector<std::vector<Vector2>>, 10> kDigitStrokes = {{
    {{{3, 1}, {1.4f, 2}, {1, 4}, {1.4f, 6}, {3, 7}, {4.6f, 6}, {5, 4}, {4.6f, 2}, {3, 1}}},
    {{{1.8f, 2.4f}, {3.4f, 1}, {3.4f, 7}}, {{2, 7}, {4.8f, 7}}},
    {{{1.2f, 2.4f}, {2.4f, 1.1f}, {3.8f, 1.1f}, {4.8f, 2.2f}, {4.6f, 3.6f}, {1.2f, 7}, {5, 7}}},
    {{{1.2f, 1.6f},
      {2.6f, 1},
      {4.2f, 1.3f},
      {4.6f, 2.6f},
      {3.2f, 3.8f},
      {4.8f, 5},
      {4.4f, 6.6f},
      {2.6f, 7},
      {1.1f, 6.3f}}},
    {{{4, 7}, {4, 1}, {1, 5.2f}, {5.2f, 5.2f}}},
    {{{4.8f, 1},
      {1.6f, 1},
      {1.3f, 3.7f},
      {3.2f, 3.3f},
      {4.8f, 4.6f},
      {4.4f, 6.6f},
      {2.6f, 7},
      {1.1f, 6.3f}}},
    {{{4.4f, 1.2f},
      {2.6f, 1.2f},
      {1.3f, 3},
      {1.2f, 5.5f},
      {2.4f, 7},
      {4, 6.9f},
      {4.9f, 5.6f},
      {4.3f, 4.1f},
      {2.6f, 3.9f},
      {1.3f, 4.8f}}},
    {{{1, 1}, {5, 1}, {2.6f, 7}}},
    {{{3, 1},
      {1.6f, 1.8f},
      {1.8f, 3.3f},
      {3, 3.9f},
      {4.3f, 4.6f},
      {4.6f, 6.2f},
      {3, 7},
      {1.4f, 6.2f},
      {1.7f, 4.6f},
      {3, 3.9f},
      {4.2f, 3.3f},
      {4.4f, 1.8f},
      {3, 1}}},
    {{{4.7f, 3.2f},
      {3.4f, 4.1f},
      {1.7f, 3.8f},
      {1.1f, 2.4f},
      {2, 1.1f},
      {3.6f, 1},
      {4.7f, 2.2f},
      {4.7f, 4.6f},
      {3.4f, 6.8f},
      {1.6f, 6.9f}}},
}};

// The 6 x 8 grid is scaled by 10, which makes a 60 x 80 image. The digit indexes the stroke table
// without a check, so it must lie between 0 and 9.
Image Digit(int d) {
    constexpr int kScale = 10;
    Image img(6 * kScale, 8 * kScale);
    Painter p(img);
    // The rim pass covers every stroke before the white pass begins. The 1 has two strokes that
    // meet at its foot; painting rim and white stroke by stroke would lay the second rim across
    // the first white line. The rim is 22 wide and the white 12, which leaves 5 dark pixels on
    // each side.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& stroke : kDigitStrokes[static_cast<size_t>(d)]) {
            std::vector<Vector2> points;
            for (Vector2 v : stroke) points.push_back(v * kScale);
            // A dark rim first, then the white stroke over it.
            p.Polyline(points, pass == 0 ? 2.2f * kScale : 1.2f * kScale,
                       pass == 0 ? Hex(0x1d2550) : Hex(0xffffff));
        }
    return img;
}

// The order matters here: the face covers the top of the coat, and the cap goes over the face. The
// image is 160 x 200, the same proportion as the 1.3 x 1.625 sprite of the map's avatar, so it is
// not stretched.
Image Avatar() {
    Image img(160, 200);
    Painter p(img);
    p.FillEllipse({80, 188}, {48, 10}, Hex(0x000000, 0.25f));  // shadow
    p.FillRoundedRect({34, 112, 92, 74}, 30, Hex(0x2f6fd6));   // coat
    p.FillRoundedRect({46, 120, 68, 12}, 6, Hex(0xffffff, 0.8f));
    p.FillCircle({80, 84}, 44, Hex(0xffd9b0));  // face
    p.FillCircle({64, 82}, 7, Hex(0x1d2550));   // eyes
    p.FillCircle({96, 82}, 7, Hex(0x1d2550));
    p.FillCircle({66, 80}, 2.5f, Hex(0xffffff));
    p.FillCircle({98, 80}, 2.5f, Hex(0xffffff));
    p.FillCircle({56, 98}, 7, Hex(0xff8a8a, 0.6f));  // cheeks
    p.FillCircle({104, 98}, 7, Hex(0xff8a8a, 0.6f));
    p.Line({70, 104}, {90, 104}, 4, Hex(0x8a3b3b));
    p.FillRoundedRect({34, 34, 92, 28}, 12, Hex(0xffffff));  // sailor's cap
    p.FillRoundedRect({28, 54, 104, 12}, 6, Hex(0x1d2550));
    p.FillCircle({80, 30}, 9, Hex(0xe84545));
    return img;
}

Image Logo() {
    Image img(512, 512);
    Painter p(img);
    const Vector2 bubbles[] = {{256, 120}, {190, 170}, {322, 168}, {150, 100}, {360, 92}};
    const uint32_t colours[] = {0x3f8cff, 0x4cd964, 0xff5a5a, 0xffcc33, 0xb36bff};
    // The first bubble is the big one, in the middle above the ark; the two arrays are read in
    // step and must stay equally long.
    for (int i = 0; i < 5; ++i) {
        const float r = i == 0 ? 62.0f : 44.0f;
        p.GlossySphere(bubbles[i], r, Hex(colours[i]));
    }
    // The hull and its cabin.
    const std::vector<Vector2> hull = {{70, 300}, {442, 300}, {390, 400}, {122, 400}};
    p.FillPolygon(hull, Hex(0x8b5a2b));
    p.FillRect({70, 300, 372, 18}, Hex(0xa86f3a));
    // The cabin reaches down to y 306 while the hull begins at 300, so no gap shows between them.
    p.FillRoundedRect({170, 236, 172, 70}, 14, Hex(0xf2d7a6));
    // The portholes land at x 206, 256 and 306, centred on the picture's middle.
    for (int w = 0; w < 3; ++w) p.FillCircle({206.0f + 50 * w, 270}, 13, Hex(0x3f8cff));
    // The wave it rides.
    std::vector<Vector2> wave;
    // The crest runs between y 396 and 424. A step of 16 divides 512 evenly, so the last point
    // falls exactly on the right edge.
    for (int x = 0; x <= 512; x += 16)
        wave.push_back({float(x), 410 + 14 * std::sin(float(x) * 0.035f)});
    // The two bottom corners close the outline, so the fill covers everything below the crest.
    wave.push_back({512, 512});
    wave.push_back({0, 512});
    p.FillPolygon(wave, Hex(0x2a9df4, 0.9f));
    return img;
}

Image HardRing(bool locked) {
    Image img(160, 160);
    Painter p(img);
    const ark::Color ring = locked ? Hex(0x8a8a9a) : Hex(0xff4d4d);
    p.StrokeCircle({80, 80}, 70, 14, ring);
    // Eight studs stand 45 degrees apart on a circle of radius 78; i = 2, for example, gives the
    // point (80, 158).
    for (int i = 0; i < 8; ++i) {
        const float a = float(i) * 3.14159265f / 4;
        const Vector2 tip{80 + 78 * std::cos(a), 80 + 78 * std::sin(a)};
        p.FillCircle(tip, 9, locked ? Hex(0x6f6f80) : Hex(0xffb020));
    }
    return img;
}

}  // namespace

void RegisterMapArt() {
    // Painting them all was most of the splash's start; the splash shows one of them.
    auto add = [](std::string name, std::function<Image()> paint) {
        // The name is looked up before it is moved into the registry, since nothing may read it
        // afterwards.
        if (!ark::Textures::Has(name))
            ark::Textures::RegisterPainter(std::move(name), std::move(paint));
    };
    // The digit is captured by value because the painter can run long after this loop has ended.
    for (int d = 0; d < 10; ++d) add("map_digit_" + std::to_string(d), [d] { return Digit(d); });
    add("map_avatar", Avatar);
    add("map_logo", Logo);
    add("map_hard", [] { return HardRing(false); });
    add("map_hard_locked", [] { return HardRing(true); });
}

std::vector<std::string> MapArtNames() {
    std::vector<std::string> names;
    for (int d = 0; d < 10; ++d) names.push_back("map_digit_" + std::to_string(d));
    for (const char* name : {"map_avatar", "map_logo", "map_hard", "map_hard_locked"})
        names.emplace_back(name);
    return names;
}

}  // namespace scenes
