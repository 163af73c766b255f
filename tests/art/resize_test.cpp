// The bilinear resize the draw device makes its sized copies with: its quick form must give the
// very pixels of the plain per-pixel form, or every resized picture on screen would change.
#include "platform/image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace ark {
namespace {

/// The resize written out pixel by pixel, with Get's bounds and std::lround.
Image PlainResized(const Image& src, int w, int h) {
    Image out(w, h);
    if (src.empty() || out.empty()) return out;
    const float sx = float(src.width) / w;
    const float sy = float(src.height) / h;
    for (int y = 0; y < h; ++y) {
        const float fy = std::clamp((y + 0.5f) * sy - 0.5f, 0.0f, float(src.height - 1));
        const int y0 = int(fy);
        const int y1 = std::min(y0 + 1, src.height - 1);
        const float ty = fy - y0;
        for (int x = 0; x < w; ++x) {
            const float fx = std::clamp((x + 0.5f) * sx - 0.5f, 0.0f, float(src.width - 1));
            const int x0 = int(fx);
            const int x1 = std::min(x0 + 1, src.width - 1);
            const float tx = fx - x0;
            const uint32_t q[4] = {src.Get(x0, y0), src.Get(x1, y0), src.Get(x0, y1),
                                   src.Get(x1, y1)};
            const float wq[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
            float r = 0, g = 0, b = 0, a = 0;
            for (int i = 0; i < 4; ++i) {
                const float pa = PixelA(q[i]) * wq[i];
                r += PixelR(q[i]) * pa;
                g += PixelG(q[i]) * pa;
                b += PixelB(q[i]) * pa;
                a += pa;
            }
            if (a <= 0.0f) continue;
            auto to8 = [](float v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); };
            out.Set(x, y, PackRgba(to8(r / a), to8(g / a), to8(b / a), to8(a)));
        }
    }
    return out;
}

/// Noise with clear, opaque and half-clear pixels, and runs of one colour where edges meet.
Image Noise(int w, int h, uint32_t seed) {
    Image image(w, h);
    for (uint32_t& p : image.pixels) {
        seed = seed * 1664525u + 1013904223u;
        const uint32_t kind = seed >> 30;
        p = kind == 0 ? 0u : kind == 1 ? (seed | 0xff000000u) : seed;
    }
    return image;
}

TEST(Resize, MatchesThePlainFormPixelForPixel) {
    struct Case {
        int fromW, fromH, toW, toH;
    };
    const Case cases[] = {
        {360, 64, 540, 96},  // the backdrop's one and a half times
        {45, 45, 23, 22},   {10, 45, 495, 23}, {128, 128, 14, 15}, {50, 50, 56, 56},
        {1, 1, 7, 5},       {7, 1, 3, 9},      {16, 26, 16, 13},   {3, 3, 1, 1},
    };
    uint32_t seed = 1;
    for (const Case& c : cases) {
        const Image src = Noise(c.fromW, c.fromH, seed++);
        const Image quick = Resized(src, c.toW, c.toH);
        const Image plain = PlainResized(src, c.toW, c.toH);
        ASSERT_EQ(quick.width, c.toW);
        ASSERT_EQ(quick.height, c.toH);
        size_t differing = 0;
        for (size_t i = 0; i < plain.pixels.size(); ++i)
            differing += quick.pixels[i] != plain.pixels[i];
        EXPECT_EQ(differing, 0u) << c.fromW << "x" << c.fromH << " to " << c.toW << "x" << c.toH;
    }
}

TEST(Resize, EmptyPicturesGiveEmptyOrClearOnes) {
    EXPECT_TRUE(Resized(Image(), 4, 4).pixels == std::vector<uint32_t>(16, 0u));
    EXPECT_TRUE(Resized(Noise(4, 4, 9), 0, 3).empty());
}

}  // namespace
}  // namespace ark
