/*
 * Finds the UI object under the pointer and turns mouse input into enter, exit, down, drag, up and
 * click calls. Each Canvas::Update calls Process, which works once per frame: it raycasts the
 * canvases from front to back, climbs from the hit to the nearest handler and compares that with
 * the remembered hovered and pressed objects. This memory is shared by all canvases and is updated
 * before the handlers concerned are called, since they may query or change it.
 */
#include "platform/ui_events.h"

#include "media/ui_layout.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/time.h"
#include "platform/ui_canvas.h"
#include "platform/ui_graphic.h"
#include "platform/ui_selectable.h"

#include <vector>

namespace ark {
namespace {

struct PointerState {
    int lastFrame = -1;
    Handle<GameObject> selected, pressed, hovered;
    Vector2 pressPosition, lastPosition;
    // Until the first Process there is no last position, so the delta is reported as zero instead
    // of a jump from the origin.
    bool seenPointer = false;
};

PointerState& state() {
    static PointerState s;
    return s;
}

bool HitsItem(const media::UiItem& item, Vector2 screen) {
    if (!item.blocksRaycasts) return false;
    if (item.clipped && !item.clip.Contains(screen)) return false;
    // The geometry first: most elements are nowhere near the pointer.
    media::Affine2D inverse;
    // An element scaled to zero has no inverse map and cannot be hit.
    if (!item.node.toScreen.Invert(inverse)) return false;
    // Testing in the element's own space keeps the hit area exact for rotated and scaled elements.
    if (!item.node.rect.Contains(inverse.Apply(screen))) return false;
    if (!item.object->MayHave(component_kind::kGraphic)) return false;
    bool target = false;
    item.object->ForEachComponent<const Graphic>(
        [&target](const Graphic* g) { target = target || (g->enabled() && g->raycastTarget); });
    return target;
}

bool IsHandler(const Component* c) {
    return c->isActiveAndEnabled() && !c->isRemoved() &&
           dynamic_cast<const UiPointerHandler*>(c) != nullptr;
}

/// The nearest object from `hit` up to its root canvas with a pointer handler.
GameObject* HandlerObject(GameObject* hit) {
    // Climbing lets a click on a label inside a button reach the button.
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        GameObject& o = t->gameObject();
        for (const auto& c : o.components())
            if (IsHandler(c.get())) return &o;
        // Checked after the object's own components, so a root canvas can itself be the handler.
        if (const Canvas* canvas =
                o.MayHave(component_kind::kCanvas) ? o.GetComponent<Canvas>() : nullptr;
            canvas && canvas->isRootCanvas())
            break;
    }
    return nullptr;
}

template <class Hook>
void Send(GameObject* object, const PointerEventData& e, Hook hook) {
    if (!object) return;
    // Copied: a handler may add components to its own object.
    std::vector<Component*> list;
    for (const auto& c : object->components()) list.push_back(c.get());
    // IsHandler is asked again just before each call, because an earlier handler may have disabled
    // or removed a later component.
    for (Component* c : list)
        if (IsHandler(c)) (dynamic_cast<UiPointerHandler*>(c)->*hook)(e);
}

}  // namespace

Handle<GameObject> UiEvents::selectedObject() {
    return state().selected;
}
void UiEvents::SetSelectedObject(GameObject* object) {
    state().selected = object;
}
Handle<GameObject> UiEvents::pressedObject() {
    return state().pressed;
}
Handle<GameObject> UiEvents::hoveredObject() {
    return state().hovered;
}

GameObject* UiEvents::Raycast(Vector2 screen) {
    const std::vector<Canvas*> order = Canvas::DrawOrder();
    static std::vector<media::UiItem> items;  // kept: asked every frame
    for (auto canvas = order.rbegin(); canvas != order.rend(); ++canvas) {
        items.clear();
        media::CollectCanvas(**canvas, items);
        // Items are collected in drawing order, so the last one that contains the point is the
        // topmost.
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if (HitsItem(*it, screen)) return it->object;
    }
    return nullptr;
}

void UiEvents::Process() {
    PointerState& s = state();
    // With several canvases enabled, a single press would otherwise be sent once per canvas.
    if (s.lastFrame == Time::frameCount()) return;
    s.lastFrame = Time::frameCount();

    const Vector2 p = Input::mousePosition();
    PointerEventData e{p, s.pressPosition, s.seenPointer ? p - s.lastPosition : Vector2{}};
    s.lastPosition = p;
    s.seenPointer = true;
    GameObject* target = HandlerObject(Raycast(p));

    if (s.hovered.get() != target) {
        GameObject* old = s.hovered.get();
        s.hovered = target;
        Send(old, e, &UiPointerHandler::OnPointerExit);
        Send(target, e, &UiPointerHandler::OnPointerEnter);
    }
    if (Input::GetMouseButtonDown(0)) {
        s.pressPosition = e.pressPosition = p;
        s.pressed = target;
        // Pressing empty space, or a handler without a Selectable, clears the selection.
        s.selected = target && target->GetComponent<Selectable>() ? target : nullptr;
        Send(target, e, &UiPointerHandler::OnPointerDown);
    } else if (Input::GetMouseButton(0) && e.delta != Vector2{}) {
        // Drags go to the object where the press began, even after the pointer has left it. The
        // frame of the press itself sends none.
        Send(s.pressed.get(), e, &UiPointerHandler::OnDrag);
    }
    // Not an else branch: a press and release within one frame still give down, up and click.
    if (Input::GetMouseButtonUp(0)) {
        GameObject* pressed = s.pressed.get();
        // Cleared before the call, so pressedObject() is already empty inside OnPointerUp.
        s.pressed.reset();
        Send(pressed, e, &UiPointerHandler::OnPointerUp);
        // The handler under the pointer is looked up again: OnPointerUp may have changed it.
        if (pressed && pressed == HandlerObject(Raycast(p)))
            Send(pressed, e, &UiPointerHandler::OnPointerClick);
    }
}

void UiEvents::Reset() {
    state() = {};
}

}  // namespace ark
