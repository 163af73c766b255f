#pragma once
// Pointer events of the user interface.
//
// Once a frame (run by the canvases) the pointer is tested against every raycast-target graphic
// of the enabled canvases, top canvas and topmost element first. The event goes to the nearest
// object, from the hit element up through its parents, that has an enabled component
// implementing UiPointerHandler. A click is a press and a release over the same handler.
#include "platform/math.h"
#include "platform/object.h"

namespace ark {

class GameObject;

struct PointerEventData {
    Vector2 position;       ///< Screen pixels, origin bottom left.
    Vector2 pressPosition;  ///< Where the current press started.
    Vector2 delta;          ///< Movement since the last frame.
};

/// Mix into a Component to receive pointer events. Each hook fires on every enabled handler
/// component of the receiving object.
class UiPointerHandler {
  public:
    virtual ~UiPointerHandler() = default;
    /// The pointer came over this object (or one of its elements without a handler of their own).
    virtual void OnPointerEnter(const PointerEventData&) {}
    /// The pointer left it.
    virtual void OnPointerExit(const PointerEventData&) {}
    /// A press started over it.
    virtual void OnPointerDown(const PointerEventData&) {}
    /// The press that started over it ended, wherever the pointer is.
    virtual void OnPointerUp(const PointerEventData&) {}
    /// The press that started over it ended over it too; fires after OnPointerUp.
    virtual void OnPointerClick(const PointerEventData&) {}
    /// The pointer moved while the press that started over it is held.
    virtual void OnDrag(const PointerEventData&) {}
};

class UiEvents {
  public:
    /// The object of the last pressed button, slider or other Selectable; none after a press on
    /// anything else.
    static Handle<GameObject> selectedObject();
    static void SetSelectedObject(GameObject* object);
    /// The handler object holding the current press, if any.
    static Handle<GameObject> pressedObject();
    /// The handler object under the pointer, if any.
    static Handle<GameObject> hoveredObject();

    /// The topmost raycast-target element at a screen point (origin bottom left), or nullptr.
    static GameObject* Raycast(Vector2 screen);

    /// Reads this frame's pointer and sends the events. The canvases call it from their Update;
    /// a second call in the same frame does nothing.
    static void Process();
    /// Forgets the press, hover and selection (when the last canvas goes away).
    static void Reset();
};

}  // namespace ark
