#include "media/world_view.h"

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/renderer.h"

#include <algorithm>
#include <vector>

namespace ark::media {

WorldView::WorldView(SdlDrawDevice& device, const Camera& camera, float outputHeight)
    : device_(device) {
    // The camera's own mapping gives screen pixels with y up; three points pin down the
    // whole affine map, turned cameras included, and the flip makes it top-left based.
    const auto toPixel = [&](Vector3 w) {
        const Vector3 s = camera.WorldToScreenPoint(w);
        return Vector2{s.x, outputHeight - s.y};
    };
    origin_ = toPixel({0, 0, 0});
    ex_ = toPixel({1, 0, 0}) - origin_;
    ey_ = toPixel({0, 1, 0}) - origin_;
    ppu_ = ey_.magnitude();
}

void RenderWorld(SdlDrawDevice& device) {
    Camera* camera = Camera::main();
    if (!camera) {
        device.Clear(Color::Black());
        return;
    }
    const Vector2 out = device.OutputSize();
    const Rect r = camera->pixelRect();
    // Camera rects count from the bottom of the screen; the device from the top.
    const Rect view{r.x, out.y - r.y - r.height, r.width, r.height};
    const bool fullView =
        view.x <= 0 && view.y <= 0 && view.x + view.width >= out.x && view.y + view.height >= out.y;
    Color background = camera->backgroundColor;
    background.a = 1;
    if (fullView) {
        device.Clear(background);
    } else {
        device.Clear(Color::Black());
        device.FillRect(view, background);
        device.SetClip(view);
    }

    static std::vector<Renderer*> order;
    order.clear();
    for (Renderer* renderer : Renderer::All())
        if (!renderer->isRemoved() && renderer->isActiveAndEnabled()) order.push_back(renderer);
    // Layer values are looked up once per renderer, not once per comparison.
    static std::vector<std::pair<uint64_t, Renderer*>> keyed;
    keyed.clear();
    for (Renderer* renderer : order) {
        const uint64_t layer =
            uint64_t(SortingLayer::GetLayerValueFromID(renderer->sortingLayerID()));
        const uint64_t sortOrder = uint64_t(int64_t(renderer->sortingOrder()) + (int64_t(1) << 31));
        keyed.emplace_back((layer << 32) | sortOrder, renderer);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    WorldView worldView(device, *camera, out.y);
    for (auto& [key, renderer] : keyed) renderer->Draw(worldView);
    device.SetClip({});
}

}  // namespace ark::media
