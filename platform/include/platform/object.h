#pragma once
// Identity and weak references for everything that lives in a scene.
//
// Every GameObject and Component gets an ObjectId: a slot in one registry plus a generation
// that changes when the slot is freed. A Handle<T> stores only the id, so it reads as none
// once its target has been removed, even after the slot has been reused by a new object.
#include "platform/assert.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace ark {

struct ObjectId {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0 means "no object"
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr explicit operator bool() const { return generation != 0; }
};

class Object;

namespace detail {
/// One slot of the object registry. Every handle's get reads it, hundreds of thousands of
/// times in a move, so the table is visible here and the look-up is inlined.
struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
/// The registry's slots (owned by object.cpp, which keeps these two up to date).
inline const ObjectSlot* objectSlots = nullptr;
inline size_t objectSlotCount = 0;
}  // namespace detail

/// Base of every registered engine object. Not copyable: identity is the point.
class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }

    /// The live object behind an id, or nullptr once it has been removed.
    static Object* Lookup(ObjectId id);

    /// One more than the highest slot an id has now: a table indexed by slot that is this long
    /// holds every live object, so it can be grown once rather than slot by slot.
    static size_t SlotCount() { return detail::objectSlotCount; }

    /// Number of registered objects (for diagnostics and tests).
    static size_t LiveCount();

  private:
    ObjectId id_;
};

inline Object* Object::Lookup(ObjectId id) {
    if (!id || id.slot >= detail::objectSlotCount) return nullptr;
    const detail::ObjectSlot& s = detail::objectSlots[id.slot];
    return s.generation == id.generation ? s.object : nullptr;
}

/// `table[slot]` of a table indexed by object slot; a table too short grows to every live
/// object's slot at once, not slot by slot.
template <typename T>
T& SlotIn(std::vector<T>& table, uint32_t slot) {
    if (slot >= table.size()) table.resize(std::max<size_t>(slot + 1, Object::SlotCount()));
    return table[slot];
}

/// A weak reference. Reads as none (nullptr, false) once its target is removed.
/// Raw pointers obtained from it are borrows for the current call only.
template <class T>
class Handle {
  public:
    constexpr Handle() = default;
    constexpr Handle(std::nullptr_t) {}  // NOLINT: reads like a pointer
    Handle(T* target)
        : id_(target ? static_cast<const Object*>(target)->id() : ObjectId{}) {}  // NOLINT
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
        : Handle(other.get()) {}  // NOLINT

    T* get() const {
        // The registry only hands back the object that owns this exact slot generation.
        return static_cast<T*>(Object::Lookup(id_));
    }
    /// Dereferencing a handle that reads none is a programmer error: test it first.
    T* operator->() const {
        T* target = get();
        ARK_ASSERT(target, "dereferencing a handle that reads none");
        return target;
    }
    T& operator*() const {
        T* target = get();
        ARK_ASSERT(target, "dereferencing a handle that reads none");
        return *target;
    }
    explicit operator bool() const { return get() != nullptr; }
    ObjectId id() const { return id_; }
    void reset() { id_ = {}; }

    bool operator==(const Handle& o) const { return id_ == o.id_; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

  private:
    ObjectId id_;
};

}  // namespace ark
