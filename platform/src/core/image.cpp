#include "platform/image.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ark {

Image::Image(int w, int h, uint32_t fill)
    : width(std::max(w, 0)), height(std::max(h, 0)), pixels(size_t(width) * height, fill) {}

Image Resized(const Image& src, int w, int h) {
    Image out(w, h);
    if (src.empty() || out.empty()) return out;
    const float sx = float(src.width) / w;
    const float sy = float(src.height) / h;
    // Where each column samples is worked out once, not per pixel: a view-sized backdrop is
    // half a million pixels, resized before a window's first frame.
    struct Tap {
        int x0, x1;
        float tx;
    };
    std::vector<Tap> columns(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x) {
        const float fx = std::clamp((x + 0.5f) * sx - 0.5f, 0.0f, float(src.width - 1));
        const int x0 = int(fx);
        columns[size_t(x)] = {x0, std::min(x0 + 1, src.width - 1), fx - x0};
    }
    // The four channels side by side (red, green, blue and a 1 that sums the weights): each
    // lane does the very operations, in the same order, of a channel added up on its own.
    // Each source row is taken apart once for the rows that read it, not once a pixel.
    using F4 = float __attribute__((vector_size(16)));
    using I4 = int32_t __attribute__((vector_size(16)));
    struct Row {
        int index = -1;
        std::vector<F4> colour;
        std::vector<float> alpha;
    };
    Row rows[2];
    for (Row& row : rows) {
        row.colour.resize(size_t(src.width));
        row.alpha.resize(size_t(src.width));
    }
    auto load = [&](int slot, int index) -> const Row& {
        Row& row = rows[slot];
        if (row.index == index) return row;
        row.index = index;
        const uint32_t* pixels = &src.pixels[size_t(index) * size_t(src.width)];
        for (size_t i = 0; i < size_t(src.width); ++i) {
            const uint32_t p = pixels[i];
            row.colour[i] = F4{float(PixelR(p)), float(PixelG(p)), float(PixelB(p)), 1.0f};
            row.alpha[i] = float(PixelA(p));
        }
        return row;
    };
    for (int y = 0; y < h; ++y) {
        const float fy = std::clamp((y + 0.5f) * sy - 0.5f, 0.0f, float(src.height - 1));
        const int y0 = int(fy);
        const int y1 = std::min(y0 + 1, src.height - 1);
        const float ty = fy - y0;
        // The slot that holds y0 already, or the one that does not hold y1.
        const int slot0 = rows[0].index == y0 ? 0 : rows[1].index == y0 ? 1 : rows[0].index == y1;
        const Row& top = load(slot0, y0);
        const Row& bottom = y1 == y0 ? top : load(1 - slot0, y1);
        uint32_t* dst = &out.pixels[size_t(y) * size_t(w)];
        for (int x = 0; x < w; ++x) {
            const Tap& c = columns[size_t(x)];
            const float tx = c.tx;
            const size_t x0 = size_t(c.x0), x1 = size_t(c.x1);
            const F4 colour[4] = {top.colour[x0], top.colour[x1], bottom.colour[x0],
                                  bottom.colour[x1]};
            const float alpha[4] = {top.alpha[x0], top.alpha[x1], bottom.alpha[x0],
                                    bottom.alpha[x1]};
            const float wq[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
            F4 sum = {0, 0, 0, 0};
            for (int i = 0; i < 4; ++i) sum += colour[i] * (alpha[i] * wq[i]);
            const float a = sum[3];
            if (a <= 0.0f) continue;
            const F4 v = sum / F4{a, a, a, 1};
            // Round to nearest, halves up, as std::lround does for these non-negative values:
            // the fraction a float drops when cut to a whole number is exact.
            I4 n = __builtin_convertvector(v, I4);
            n -= (v - __builtin_convertvector(n, F4)) >= 0.5f;
            const I4 under = n < 255;
            n = (n & under) | (255 & ~under);
            dst[x] = PackRgba(uint8_t(n[0]), uint8_t(n[1]), uint8_t(n[2]), uint8_t(n[3]));
        }
    }
    return out;
}

namespace {

const std::array<uint32_t, 256>& CrcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

void PutChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    PutBe32(out, uint32_t(data.size()));
    const size_t typeAt = out.size();
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(type[i]));
    out.insert(out.end(), data.begin(), data.end());
    PutBe32(out, Crc32(out.data() + typeAt, out.size() - typeAt));
}

}  // namespace

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc) {
    const auto& table = CrcTable();
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    return ~crc;
}

uint32_t Adler32(const uint8_t* data, size_t size, uint32_t adler) {
    uint32_t a = adler & 0xffff, b = adler >> 16;
    // 5552 bytes is the longest run whose sums cannot overflow 32 bits before the modulo.
    while (size > 0) {
        const size_t run = std::min<size_t>(size, 5552);
        for (size_t i = 0; i < run; ++i) {
            a += data[i];
            b += a;
        }
        a %= 65521;
        b %= 65521;
        data += run;
        size -= run;
    }
    return (b << 16) | a;
}

std::vector<uint8_t> EncodePng(const Image& image) {
    std::vector<uint8_t> out;
    if (image.empty()) return out;
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    out.insert(out.end(), kSignature, kSignature + 8);

    std::vector<uint8_t> ihdr;
    PutBe32(ihdr, uint32_t(image.width));
    PutBe32(ihdr, uint32_t(image.height));
    ihdr.insert(ihdr.end(),
                {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filter, no interlace
    PutChunk(out, "IHDR", ihdr);

    // Raw scanlines: a filter byte (0 = none) and the row's R, G, B, A bytes.
    std::vector<uint8_t> raw;
    raw.reserve(size_t(image.height) * (size_t(image.width) * 4 + 1));
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < image.width; ++x) {
            const uint32_t p = image.pixels[size_t(y) * image.width + x];
            raw.insert(raw.end(), {PixelR(p), PixelG(p), PixelB(p), PixelA(p)});
        }
    }

    // zlib stream of stored deflate blocks (at most 65535 bytes each).
    std::vector<uint8_t> z;
    z.reserve(raw.size() + raw.size() / 65535 * 5 + 16);
    z.push_back(0x78);
    z.push_back(0x01);
    size_t pos = 0;
    do {
        const size_t len = std::min<size_t>(raw.size() - pos, 65535);
        const bool last = pos + len == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(uint8_t(len & 0xff));
        z.push_back(uint8_t(len >> 8));
        z.push_back(uint8_t(~len & 0xff));
        z.push_back(uint8_t((~len >> 8) & 0xff));
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + len);
        pos += len;
    } while (pos < raw.size());
    PutBe32(z, Adler32(raw.data(), raw.size()));
    PutChunk(out, "IDAT", z);
    PutChunk(out, "IEND", {});
    return out;
}

bool SavePng(const Image& image, const std::string& path) {
    const std::vector<uint8_t> bytes = EncodePng(image);
    if (bytes.empty()) return false;
    return WriteWholeFile(path, bytes);
}

bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes,
                    std::string* error) {
    const auto fail = [&](int code) {
        if (error) *error = std::strerror(code);
        return false;
    };
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(errno);
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    int problem = 0;
    for (size_t done = 0; done < bytes.size() && !problem;) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n == 0) {
            problem = ENOSPC;
        } else if (errno != EINTR) {
            problem = errno;
        }
    }
    // Some file systems report a full disk only when the data is flushed.
    if (!problem && regular && ::fsync(fd) != 0) problem = errno;
    if (::close(fd) != 0 && !problem) problem = errno;
    if (!problem) return true;
    if (regular) ::unlink(path.c_str());
    return fail(problem);
}

}  // namespace ark
