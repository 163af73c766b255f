#include "platform/ui_canvas.h"

#include "media/ui_layout.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui_events.h"

#include <algorithm>
#include <cmath>

namespace ark {
namespace {
// Canvases currently enabled; when the last one goes, the pointer state is forgotten so that a
// new scene (or a test after Engine::Reset) starts clean.
int enabledCanvases = 0;

// The enabled canvases in creation order, kept by OnEnable and OnDisable so that the pointer
// test and the drawing never search the whole scene for them.
std::vector<Canvas*>& enabledList() {
    static std::vector<Canvas*> list;
    return list;
}
uint64_t nextCanvasOrder = 0;
}  // namespace

Canvas::Canvas() : Component(component_kind::kCanvas), order_(nextCanvasOrder++) {}

float Canvas::scaleFactor() const {
    if (const Canvas* root = rootCanvas(); root != this) return root->scaleFactor();
    if (scaleMode_ == ScaleMode::ConstantPixelSize) return 1;
    const Vector2 screen = media::LayoutScreenSize();
    const float refW = std::max(1.0f, referenceResolution_.x);
    const float refH = std::max(1.0f, referenceResolution_.y);
    const float logW = std::log2(screen.x / refW), logH = std::log2(screen.y / refH);
    return std::exp2(logW + (logH - logW) * match_);
}

Vector2 Canvas::size() const {
    const Rect r = media::NodeOf(gameObject()).rect;
    return {r.width, r.height};
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().MayHave(component_kind::kCanvas))
            if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return root;
}

std::vector<Canvas*> Canvas::All() {
    return enabledList();
}

std::vector<Canvas*> Canvas::DrawOrder() {
    std::vector<Canvas*> order = All();
    std::erase_if(order, [](const Canvas* c) { return !c->drawsOnItsOwn(); });
    std::stable_sort(order.begin(), order.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder() < b->sortingOrder();
    });
    return order;
}

int Canvas::HighestSortingOrder(int fallback) {
    const std::vector<Canvas*> order = DrawOrder();
    return order.empty() ? fallback : order.back()->sortingOrder();
}

void Canvas::OnEnable() {
    ++enabledCanvases;
    auto& list = enabledList();
    list.insert(
        std::lower_bound(list.begin(), list.end(), this,
                         [](const Canvas* a, const Canvas* b) { return a->order_ < b->order_; }),
        this);
    // Installed on every enable: cheap, and it survives a test replacing it in between.
    EventSystem::SetPointerOverTest(
        [](Vector2 screen) { return UiEvents::Raycast(screen) != nullptr; });
}

void Canvas::OnDisable() {
    std::erase(enabledList(), this);
    if (--enabledCanvases <= 0) {
        enabledCanvases = 0;
        UiEvents::Reset();
    }
}

void Canvas::Update() {
    UiEvents::Process();
}

}  // namespace ark
