// The pixel primitives under the game's art: PNG writing, anti-aliased shapes and compositing.
#include "platform/painter.h"

#include "platform/image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace ark {
namespace {

// PNG lengths and checksums, and the Adler-32 at the end of a zlib stream, store the high byte
// first: 0, 0, 1, 4 reads as 260. The caller must make sure that four bytes are there. The casts
// keep a high byte of 0x80 or more from being shifted into the sign bit of an int.
uint32_t Be32(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) |
           b[at + 3];
}

// The length and CRC are not kept, because ReadChunks has checked them by the time a chunk is
// stored.
struct PngChunk {
    std::string type;
    std::vector<uint8_t> data;
};

/// Splits a PNG into chunks, failing the test on a bad signature, length or CRC.
std::vector<PngChunk> ReadChunks(const std::vector<uint8_t>& png) {
    static const uint8_t kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<PngChunk> out;
    EXPECT_GE(png.size(), 8u);
    // The size is tested first so that memcmp cannot read past a short buffer.
    if (png.size() < 8 || std::memcmp(png.data(), kSig, 8) != 0) {
        ADD_FAILURE() << "bad PNG signature";
        return out;
    }
    size_t at = 8;
    // Twelve bytes is the smallest chunk: four each for length, type and CRC, with no data.
    while (at + 12 <= png.size()) {
        const uint32_t len = Be32(png, at);
        // The length comes from the bytes under test, so it is checked before anything is sliced
        // with it.
        if (at + 12 + len > png.size()) {
            ADD_FAILURE() << "chunk runs past the end";
            return out;
        }
        PngChunk c{std::string(png.begin() + at + 4, png.begin() + at + 8),
                   std::vector<uint8_t>(png.begin() + at + 8, png.begin() + at + 8 + len)};
        // The CRC covers the type and the data but not the length field. For a 13-byte IHDR that
        // is 17 bytes from at + 4, with the stored value at at + 21.
        EXPECT_EQ(Be32(png, at + 8 + len), Crc32(png.data() + at + 4, len + 4)) << c.type;
        out.push_back(std::move(c));
        at += 12 + len;
    }
    // The loop also ends when fewer than twelve bytes remain, so stray bytes after the last chunk
    // show up here.
    EXPECT_EQ(at, png.size());
    return out;
}

/// Inflates a zlib stream made only of stored blocks (all our writer makes).
std::vector<uint8_t> InflateStored(const std::vector<uint8_t>& z) {
    std::vector<uint8_t> out;
    // Six bytes are the two of the zlib header and the four of the closing checksum.
    EXPECT_GE(z.size(), 6u);
    EXPECT_EQ(z[0] & 0x0f, 8) << "deflate method";
    // The two header bytes, read as one big-endian number, must divide by 31. For 0x78 0x01 that
    // is 30721, or 31 * 991.
    EXPECT_EQ((z[0] * 256 + z[1]) % 31, 0) << "zlib header check bits";
    size_t at = 2;
    for (bool last = false; !last;) {
        // A stored block opens with five bytes: one for the flags, two for the length and two for
        // the length's complement.
        if (at + 5 > z.size()) {
            ADD_FAILURE() << "truncated block";
            return out;
        }
        // Bit 0 marks the final block and the next two bits give the block type, where 0 means
        // stored.
        last = z[at] & 1;
        EXPECT_EQ((z[at] >> 1) & 3, 0) << "only stored blocks expected";
        // Deflate writes its lengths low byte first, unlike the PNG chunk lengths around them, so
        // Be32 does not fit here.
        const uint16_t len = uint16_t(z[at + 1] | (z[at + 2] << 8));
        const uint16_t nlen = uint16_t(z[at + 3] | (z[at + 4] << 8));
        // The ~ operator works on an int, so its result is cut back to 16 bits before comparing. A
        // length of 5 pairs with 0xfffa.
        EXPECT_EQ(uint16_t(~len), nlen);
        at += 5;
        out.insert(out.end(), z.begin() + at, z.begin() + at + len);
        at += len;
    }
    EXPECT_EQ(at + 4, z.size());
    // The checksum is taken over the unpacked bytes, not over the stream that carries them.
    EXPECT_EQ(Be32(z, at), Adler32(out.data(), out.size()));
    return out;
}

TEST(Checksums, MatchPublishedValues) {
    const std::string digits = "123456789", wiki = "Wikipedia";
    EXPECT_EQ(Crc32(reinterpret_cast<const uint8_t*>(digits.data()), digits.size()), 0xCBF43926u);
    EXPECT_EQ(Adler32(reinterpret_cast<const uint8_t*>(wiki.data()), wiki.size()), 0x11E60398u);
    // Running sums over pieces equal the sum over the whole.
    const auto* d = reinterpret_cast<const uint8_t*>(digits.data());
    // Passing an earlier result as the third argument carries the sum on, here from the first four
    // digits to the other five.
    EXPECT_EQ(Crc32(d + 4, 5, Crc32(d, 4)), Crc32(d, 9));
    EXPECT_EQ(Adler32(d + 4, 5, Adler32(d, 4)), Adler32(d, 9));
    // Without reduction the second sum would reach about 5 * 10^12, far beyond 32 bits. The plain
    // loop below reduces after each byte, so it cannot overflow and serves as the reference.
    std::vector<uint8_t> big(200000, 0xff);  // long enough to need the periodic modulo
    uint32_t a = 1, b = 0;
    for (uint8_t v : big) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    EXPECT_EQ(Adler32(big.data(), big.size()), (b << 16) | a);
}

TEST(ImageFormat, PixelBytesAreRgbaInMemory) {
    // The renderer uploads pixels as SDL_PIXELFORMAT_ABGR8888, i.e. R,G,B,A bytes on little endian.
    const uint32_t p = PackRgba(1, 2, 3, 4);
    // Red sits in the lowest byte of the number, which is the first byte in memory on a
    // little-endian machine.
    EXPECT_EQ(p, 0x04030201u);
    EXPECT_EQ(PixelR(p), 1);
    EXPECT_EQ(PixelG(p), 2);
    EXPECT_EQ(PixelB(p), 3);
    EXPECT_EQ(PixelA(p), 4);
    Image img(2, 1);
    img.Set(1, 0, p);
    img.Set(5, 5, p);  // outside: ignored
    EXPECT_EQ(img.Get(1, 0), p);
    // Reading outside the picture gives clear black instead of touching memory beyond the pixels.
    EXPECT_EQ(img.Get(-1, 0), 0u);
}

TEST(PngWriter, RoundTripsHeaderAndPixels) {
    struct Case {
        int w, h;
    };
    // 1x1, odd sizes, and one whose scanlines need several 64 KiB stored blocks.
    for (const Case c : {Case{1, 1}, Case{7, 3}, Case{200, 120}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Image img(c.w, c.h);
        // Each channel follows its own formula, so swapped channels or axes show up. Pixel (3, 2)
        // holds 3, 2, 1, 252.
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                img.Set(x, y, PackRgba(uint8_t(x), uint8_t(y), uint8_t(x ^ y), uint8_t(255 - x)));
        const std::vector<PngChunk> chunks = ReadChunks(EncodePng(img));
        ASSERT_GE(chunks.size(), 3u);
        ASSERT_EQ(chunks.front().type, "IHDR");
        const auto& ihdr = chunks.front().data;
        ASSERT_EQ(ihdr.size(), 13u);
        EXPECT_EQ(Be32(ihdr, 0), uint32_t(c.w));
        EXPECT_EQ(Be32(ihdr, 4), uint32_t(c.h));
        EXPECT_EQ(ihdr[8], 8);   // bits per channel
        EXPECT_EQ(ihdr[9], 6);   // RGBA
        EXPECT_EQ(ihdr[12], 0);  // not interlaced
        EXPECT_EQ(chunks.back().type, "IEND");
        // The IDAT chunks together carry one zlib stream that may be cut at any byte, so they are
        // joined before inflating.
        std::vector<uint8_t> z;
        for (const auto& ch : chunks)
            if (ch.type == "IDAT") z.insert(z.end(), ch.data.begin(), ch.data.end());
        const std::vector<uint8_t> raw = InflateStored(z);
        // Each scanline has one filter byte ahead of its pixels. The 200 by 120 picture gives 120
        // * 801 = 96120 bytes, more than the 65535 one stored block can hold.
        ASSERT_EQ(raw.size(), size_t(c.h) * (c.w * 4 + 1));
        for (int y = 0; y < c.h; ++y) {
            const size_t row = size_t(y) * (c.w * 4 + 1);
            // Filter 0 leaves a scanline as it is, which is why the bytes after it can be compared
            // with the pixels directly.
            ASSERT_EQ(raw[row], 0) << "filter byte";
            for (int x = 0; x < c.w; ++x) {
                const uint32_t p = img.Get(x, y);
                const uint8_t* q = &raw[row + 1 + x * 4];
                // Comparing four bytes at once reports the whole pixel on a mismatch. The extra
                // parentheses keep the macro from splitting its arguments at the commas inside the
                // braces.
                ASSERT_EQ((std::array<uint8_t, 4>{q[0], q[1], q[2], q[3]}),
                          (std::array<uint8_t, 4>{PixelR(p), PixelG(p), PixelB(p), PixelA(p)}))
                    << x << "," << y;
            }
        }
    }
}

TEST(PngWriter, SavesFilesAndRefusesEmptyPictures) {
    const auto path = std::filesystem::temp_directory_path() / "ark_png_writer_test.png";
    Image img(3, 2, PackRgba(10, 20, 30, 255));
    ASSERT_TRUE(SavePng(img, path.string()));
    std::ifstream in(path, std::ios::binary);
    // The empty braces become a default iterator, which marks the end of the stream, so the whole
    // file is read.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes, EncodePng(img));
    std::filesystem::remove(path);
    EXPECT_FALSE(SavePng(Image{}, path.string()));
    // A folder that does not exist must be reported by the return value, not by an exception.
    EXPECT_FALSE(SavePng(img, "/nonexistent-dir/x.png"));
}

// ---- shapes ---------------------------------------------------------------------------------

double AlphaSum(const Image& img) {
    double s = 0;
    // A pixel counts by its alpha, so a half-covered edge pixel adds about a half and a white
    // shape's sum comes close to its area.
    for (uint32_t p : img.pixels) s += PixelA(p) / 255.0;
    return s;
}

TEST(PainterShapes, CircleCoversItsAreaWithSoftEdges) {
    Image img(40, 40);
    Painter p(img);
    p.FillCircle({20, 20}, 12.5f, Color::White());
    EXPECT_EQ(PixelA(img.Get(20, 20)), 255);
    EXPECT_EQ(PixelA(img.Get(2, 2)), 0);
    // The area is about 490.9 pixels and the slack of one percent is about 4.9.
    EXPECT_NEAR(AlphaSum(img), kPi * 12.5 * 12.5, kPi * 12.5 * 12.5 * 0.01);
    int partial = 0;
    for (uint32_t px : img.pixels) partial += PixelA(px) > 0 && PixelA(px) < 255;
    // The circumference is about 78.5 pixels, so a smooth edge passes through well over 40 of
    // them.
    EXPECT_GT(partial, 40) << "the edge must be anti-aliased";
}

TEST(PainterShapes, StarPolygonUsesItsOwnOutlineNotItsHull) {
    Image img(64, 64);
    Painter p(img);
    const auto star = StarPoints({32, 32}, 30, 12, 5);
    p.FillPolygon(star, Color::White());
    EXPECT_EQ(PixelA(img.Get(32, 32)), 255);  // centre
    EXPECT_EQ(PixelA(img.Get(32, 6)), 255);   // inside the top tip
    // Between the top tip and the next one, inside the convex hull but outside the star.
    const float a = 2 * kPi / 10;
    // In this direction the hull ends at 30 * cos 36, about 24.3 from the centre, and the star's
    // notch at 12. A distance of 24 lies between the two and lands on pixel (46, 12).
    EXPECT_EQ(PixelA(img.Get(int(32 + 24 * std::sin(a)), int(32 - 24 * std::cos(a)))), 0);
}

TEST(PainterShapes, LinesHaveRoundCapsAndStrokesStayInsideTheirBox) {
    Image img(40, 40);
    Painter p(img);
    p.Line({10, 20}, {30, 20}, 8, Color::White());
    // The width of 8 gives a cap of radius 4 around (10, 20). This pixel's centre is about 2.5
    // away, while that of (6, 16) below is about 4.9 away, where a square cap would still have
    // covered it.
    EXPECT_EQ(PixelA(img.Get(7, 20)), 255);  // within the cap's radius past the end
    EXPECT_EQ(PixelA(img.Get(6, 16)), 0);    // the cap is round, not square
    EXPECT_EQ(PixelA(img.Get(20, 25)), 0);

    Image box(40, 40);
    Painter q(box);
    q.StrokeRoundedRect({5, 5, 30, 30}, 6, 4, Color::White());
    // The box spans 5 to 35, so row 4 and column 35 are the first ones outside it. A stroke
    // centred on the outline would spill two pixels over and fail here.
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(PixelA(box.Get(i, 4)), 0) << i;
        EXPECT_EQ(PixelA(box.Get(35, i)), 0) << i;
    }
    EXPECT_EQ(PixelA(box.Get(20, 6)), 255);  // the band
    EXPECT_EQ(PixelA(box.Get(20, 20)), 0);   // the hole
}

// ---- paints and compositing -----------------------------------------------------------------

TEST(PainterCompositing, BlendModesOnStraightAlpha) {
    struct Case {
        const char* name;
        Blend blend;
        uint32_t dst;
        Color src;
        uint32_t expected;
    };
    const uint32_t blue = PackRgba(0, 0, 255, 255), clear = 0;
    const Case cases[] = {
        {"half red over blue mixes",
         Blend::Over,
         blue,
         {1, 0, 0, 0.5f},
         PackRgba(128, 0, 128, 255)},
        // Straight alpha: the colour stays pure red, only alpha drops (no premultiplied darkening).
        {"half red over nothing keeps its colour",
         Blend::Over,
         clear,
         {1, 0, 0, 0.5f},
         PackRgba(255, 0, 0, 128)},
        {"atop never paints where nothing is", Blend::Atop, clear, {1, 0, 0, 1}, clear},
        {"atop keeps the picture's alpha",
         Blend::Atop,
         PackRgba(0, 0, 255, 100),
         {1, 0, 0, 1},
         PackRgba(255, 0, 0, 100)},
        {"erase removes alpha, keeps colour",
         Blend::Erase,
         blue,
         {0, 0, 0, 0.5f},
         PackRgba(0, 0, 255, 128)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image img(1, 1, c.dst);
        Painter p(img);
        p.SetBlend(c.blend);
        // Coverage is full, so the colour's own alpha alone decides how strongly it acts.
        p.BlendPixel(0, 0, 1.0f, c.src);
        const uint32_t got = img.Get(0, 0);
        // Half of 255 is 127.5, so each channel may differ by one to allow rounding either way.
        for (auto ch : {PixelR, PixelG, PixelB, PixelA}) EXPECT_NEAR(ch(got), ch(c.expected), 1);
    }
}

TEST(PainterCompositing, GradientsRunBetweenTheirStops) {
    Image img(101, 1);
    Painter p(img);
    // The ends sit on the centres of pixels 0 and 100, which makes those two exactly black and
    // white and puts pixel 50 half way.
    p.FillRect({0, 0, 101, 1},
               Paint::Linear({0.5f, 0}, {100.5f, 0}, {{0, Color::Black()}, {1, Color::White()}}));
    EXPECT_EQ(PixelR(img.Get(0, 0)), 0);
    EXPECT_NEAR(PixelR(img.Get(50, 0)), 128, 2);
    EXPECT_EQ(PixelR(img.Get(100, 0)), 255);

    const Paint radial =
        Paint::Radial({0, 0}, 10, {{0, {1, 0, 0, 1}}, {0.5f, {0, 1, 0, 1}}, {1, {0, 0, 1, 1}}});
    EXPECT_EQ(radial.At({0, 0}), Color(1, 0, 0, 1));
    // Distance 5 of a radius of 10 is position 0.5, right on the middle stop.
    EXPECT_EQ(radial.At({5, 0}), Color(0, 1, 0, 1));
    EXPECT_EQ(radial.At({0, 50}), Color(0, 0, 1, 1)) << "the outer stop continues outside";
}

TEST(PainterCompositing, BlurSpreadsAlphaWithoutDarkFringes) {
    Image img(48, 48);
    Painter p(img);
    // The square keeps 16 pixels clear on each side, room for the blur to spread without losing
    // alpha at the border.
    p.FillRect({16, 16, 16, 16}, Color::White());
    const double before = AlphaSum(img);
    p.Blur(3);
    EXPECT_NEAR(AlphaSum(img), before, before * 0.01)
        << "blurring away from the border keeps coverage";
    EXPECT_GT(PixelA(img.Get(13, 24)), 0) << "alpha spreads outwards";
    EXPECT_LT(PixelA(img.Get(24, 16)), 255) << "the edge softens";
    for (uint32_t px : img.pixels) {
        // At an alpha of 1 or 2 the colour has too little weight to judge, so these pixels are
        // passed over.
        if (PixelA(px) > 2) {
            ASSERT_GE(PixelR(px), 250) << "transparent neighbours must not darken";
        }
    }
}

TEST(PainterCompositing, ScaledDrawingKeepsColourAtTransparentEdges) {
    Image src(4, 4);
    // The pixels around the green square are clear black. Mixing them in without weighting by
    // alpha would darken the enlarged edge.
    Painter(src).FillRect({1, 1, 2, 2}, Color(0, 1, 0, 1));
    const Image big = Resized(src, 16, 16);
    EXPECT_EQ(PixelA(big.Get(8, 8)), 255);
    EXPECT_EQ(PixelA(big.Get(0, 0)), 0);
    Image dst(16, 16);
    Painter(dst).DrawImage(src, Rect{0, 0, 16, 16});
    // Resized and DrawImage are two ways to scale, and both have to keep the colour.
    for (const Image* img : std::initializer_list<const Image*>{&big, &dst}) {
        for (uint32_t px : img->pixels) {
            if (PixelA(px) > 2) {
                ASSERT_EQ(PixelG(px), 255) << "bilinear edges must stay green";
            }
        }
    }
}

TEST(PainterCompositing, DropShadowSitsUnderTheShape) {
    Image img(32, 32);
    Painter p(img);
    p.FillCircle({14, 14}, 6, Color::White());
    p.DropShadow({4, 4}, 2, Color(0, 0, 0, 0.8f));
    EXPECT_EQ(img.Get(14, 14), PackRgba(255, 255, 255, 255)) << "the shape stays on top";
    // The pixel's centre is about 12 from the circle's centre, outside the shape, and about 6.4
    // from the shadow's centre at (18, 18). That is just past the radius of 6, so what shows here
    // is the blurred rim.
    const uint32_t shadow = img.Get(22, 22);
    EXPECT_GT(PixelA(shadow), 0);
    EXPECT_LT(PixelR(shadow), 40);
    EXPECT_EQ(PixelA(img.Get(5, 5)), 0) << "no shadow on the side away from the offset";
}

}  // namespace
}  // namespace ark
