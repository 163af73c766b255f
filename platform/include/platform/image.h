#pragma once
// A CPU-side RGBA picture that the game paints itself and the renderer uploads as a texture.
//
// Pixel format: each pixel is one uint32_t whose value is 0xAABBGGRR (red in the lowest byte),
// straight (not premultiplied) alpha. On a little-endian machine the bytes in memory are R, G, B,
// A, which is SDL_PIXELFORMAT_ABGR8888 (alias SDL_PIXELFORMAT_RGBA32), so the pixel vector can be
// handed to a streaming or static texture with pitch = width * 4 and no conversion.
#include <cstdint>
#include <string>
#include <vector>

namespace ark {

/// Packs 8-bit channels into the image's pixel format (0xAABBGGRR).
constexpr uint32_t PackRgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16) | (uint32_t(a) << 24);
}
constexpr uint8_t PixelR(uint32_t p) {
    return uint8_t(p & 0xff);
}
constexpr uint8_t PixelG(uint32_t p) {
    return uint8_t((p >> 8) & 0xff);
}
constexpr uint8_t PixelB(uint32_t p) {
    return uint8_t((p >> 16) & 0xff);
}
constexpr uint8_t PixelA(uint32_t p) {
    return uint8_t((p >> 24) & 0xff);
}

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  ///< Row-major, top row first, width * height entries.

    Image() = default;
    /// A width x height picture filled with one pixel value (transparent by default).
    Image(int w, int h, uint32_t fill = 0);

    bool empty() const { return width <= 0 || height <= 0; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    /// The pixel at (x, y); transparent black outside the picture.
    uint32_t Get(int x, int y) const { return Contains(x, y) ? pixels[size_t(y) * width + x] : 0; }
    /// Writes the pixel at (x, y); writes outside the picture are ignored.
    void Set(int x, int y, uint32_t p) {
        if (Contains(x, y)) pixels[size_t(y) * width + x] = p;
    }
};

/// A bilinear resample of src to w x h (on premultiplied values, so edges keep no dark fringe).
Image Resized(const Image& src, int w, int h);

/// The picture as a PNG file (8-bit RGBA, deflate stored blocks: large but needs no library).
std::vector<uint8_t> EncodePng(const Image& image);
/// Writes EncodePng(image) to path; false when the picture is empty or the file can't be written.
bool SavePng(const Image& image, const std::string& path);

/// Writes `bytes` to `path` (created or truncated) and makes sure every byte reached it: a
/// short write, a full disk or a failing close is an error, and a regular file left half
/// written is removed. Creates no folder. On failure `error` (when given) says why.
bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes,
                    std::string* error = nullptr);

/// Checksums used by PNG and zlib, public so tests and tools can verify files.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
uint32_t Adler32(const uint8_t* data, size_t size, uint32_t adler = 1);

}  // namespace ark
