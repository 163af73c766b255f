#include "platform/object.h"

#include <vector>

namespace ark {
namespace {

using Slot = detail::ObjectSlot;

struct Registry {
    // Slot 0 is never used, so a zero id never resolves.
    Registry() : slots{Slot{}} { Publish(); }
    void Publish() {
        detail::objectSlots = slots.data();
        detail::objectSlotCount = slots.size();
    }
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    size_t live = 0;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

Object::Object() {
    Registry& r = registry();
    uint32_t slot;
    if (!r.freeSlots.empty()) {
        slot = r.freeSlots.back();
        r.freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back({});
        r.Publish();
    }
    r.slots[slot].object = this;
    id_ = {slot, r.slots[slot].generation};
    ++r.live;
}

Object::~Object() {
    Registry& r = registry();
    Slot& s = r.slots[id_.slot];
    s.object = nullptr;
    // Skip generation 0 on wrap-around: it is reserved for "no object".
    if (++s.generation == 0) s.generation = 1;
    r.freeSlots.push_back(id_.slot);
    --r.live;
}

size_t Object::LiveCount() {
    return registry().live;
}

}  // namespace ark
