/*
 * Gathers the picture entries of three art groups into one list and paints from it, either a
 * single picture by name or all of them on several threads. The ball size is clamped before it
 * reaches a painter. The list is built on first use and only read afterwards, and its order also
 * sets the order of the names and of the contact sheet.
 */
#include "scenes/art/art_library.h"

#include "scenes/art/art_kit.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace ark_art {

namespace {

const std::vector<Entry>& Registry() {
    static const std::vector<Entry> entries = [] {
        std::vector<Entry> all;
        AddBallArt(all);
        AddEffectArt(all);
        AddInterfaceArt(all);
        return all;
    }();
    return entries;
}

/// Very small ball sizes would make pictures whose details fall between pixels.
int SaneBallSize(int ballPixelSize) {
    return std::clamp(ballPixelSize, 12, 1024);
}

}  // namespace

const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Entry& e : Registry()) out.push_back(e.name);
        return out;
    }();
    return names;
}

Image Build(std::string_view name, int ballPixelSize) {
    for (const Entry& e : Registry())
        if (e.name == name) return e.build(SaneBallSize(ballPixelSize));
    return {};
}

std::map<std::string, Image> BuildAll(int ballPixelSize) {
    // Pictures are independent, so they are painted on a few threads; each worker takes the
    // next unpainted entry until none is left.
    const std::vector<Entry>& entries = Registry();
    const int px = SaneBallSize(ballPixelSize);
    std::vector<Image> painted(entries.size());
    // Each next++ hands out a different index, so no two workers write the same element of
    // painted, and painted is not resized while they run.
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < entries.size(); i = next++) painted[i] = entries[i].build(px);
    };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A browser build without threads cannot start one: the page paints on its own thread.
    const unsigned workers = 1;
#else
    // hardware_concurrency() may return 0 when the count is unknown; the clamp turns that into 1.
    // The calling thread is one of the workers, so 8 means seven extra threads.
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
#endif
    std::vector<std::thread> pool;
    for (unsigned w = 1; w < workers; ++w) pool.emplace_back(work);
    work();
    // The joins come before painted is read, because only then have the workers finished writing.
    for (std::thread& t : pool) t.join();
    std::map<std::string, Image> out;
    for (size_t i = 0; i < entries.size(); ++i) out.emplace(entries[i].name, std::move(painted[i]));
    return out;
}

int BallPixelSize(int windowWidth) {
    return std::max(12, int(std::lround(windowWidth * 100.0 / 1080.0)));
}

Image ContactSheet(const std::map<std::string, Image>& images, int cell, int columns) {
    std::vector<const Image*> order;
    for (const std::string& name : Names()) {
        auto it = images.find(name);
        if (it != images.end()) order.push_back(&it->second);
    }
    for (const auto& [name, img] : images)
        if (std::find(Names().begin(), Names().end(), name) == Names().end()) order.push_back(&img);
    columns = std::max(columns, 1);
    // Rounds up: 23 pictures in 10 columns need (23 + 9) / 10 = 3 rows.
    const int rows = (int(order.size()) + columns - 1) / columns;
    Image sheet(columns * cell, std::max(rows, 1) * cell);
    // A checkerboard under every cell shows which parts are translucent.
    const int check = std::max(cell / 8, 2);
    for (int y = 0; y < sheet.height; ++y)
        for (int x = 0; x < sheet.width; ++x)
            sheet.Set(x, y,
                      ((x / check + y / check) % 2) ? ark::PackRgba(200, 200, 206, 255)
                                                    : ark::PackRgba(236, 236, 240, 255));
    Painter p(sheet);
    for (size_t i = 0; i < order.size(); ++i) {
        const Image& img = *order[i];
        if (img.empty()) continue;
        const float pad = 4.0f;
        // Shrinks but never enlarges: in a 128-pixel cell a 200-pixel picture gets 120 / 200 =
        // 0.6, while a 100-pixel one keeps k = 1 and is placed on whole pixels.
        const float k = std::min(1.0f, (cell - 2 * pad) / float(std::max(img.width, img.height)));
        const float w = img.width * k, h = img.height * k;
        const float x = (int(i) % columns) * cell + (cell - w) * 0.5f;
        const float y = (int(i) / columns) * cell + (cell - h) * 0.5f;
        if (k == 1.0f)
            p.DrawImage(img, int(x), int(y));
        else
            p.DrawImage(img, ark::Rect{x, y, w, h});
    }
    return sheet;
}

}  // namespace ark_art
