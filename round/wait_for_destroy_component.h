#pragma once
// The marker of an object whose destruction is pending, and the wait that holds a sequence
// while any such object remains. The end of every move waits for the markers, so effects and
// balls that go a little later are gone before the player may shoot again.
#include "platform/component.h"

/// An empty marker: its object will be destroyed a little later. It disappears with the
/// object; a ball that refuses to be destroyed has it removed.
class WaitForDestroyComponent final : public ark::Component {
  public:
    /// How many markers exist anywhere in the scene.
    static int Count();
    /// Removes the marker of `object`, if it carries one.
    static void RemoveFrom(ark::GameObject& object);
};

/// The condition of WaitWhileDestroy: true while at least one marker exists.
bool AnyWaitForDestroy();

/// A wait for timed sequences that keeps waiting while any WaitForDestroyComponent exists.
struct WaitWhileDestroy : ark::WaitWhile {
    WaitWhileDestroy() : ark::WaitWhile(AnyWaitForDestroy) {}
};
