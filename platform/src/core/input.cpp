/*
 * Turns pointer and key events into per-frame input state that game code can poll. Feed calls only
 * append to a queue; InputBeginFrame drains it once a frame, clears the one-frame flags and sets
 * them anew from the events it takes. All of it lives in one function-local static, which has no
 * locking, so feeding and polling belong on one thread.
 */
#include "platform/input.h"

#include "engine_hooks.h"

#include <array>
#include <vector>

namespace ark {
namespace {

struct Feed {
    enum Kind { Pointer, Move, Key } kind;
    Vector2 position;
    bool down;
    KeyCode key;
};

struct InputState {
    std::vector<Feed> queue;
    Vector2 pointer{};
    bool held = false, pressed = false, released = false;
    std::array<bool, static_cast<size_t>(KeyCode::Count)> keyHeld{}, keyDown{};
    std::function<bool(Vector2)> overUi;
};

InputState& state() {
    static InputState s;
    return s;
}

}  // namespace

namespace detail {
void InputBeginFrame() {
    InputState& s = state();
    s.pressed = s.released = false;
    s.keyDown.fill(false);
    // A press and a release fed within one frame both show: down this frame, up the next
    // would be lost otherwise, so a release waits in the queue for the following frame.
    size_t used = 0;
    // Stopping early leaves that event and all behind it queued in order, keys included. Press,
    // release, press fed at once take three frames: pressed, then released, then pressed again.
    for (; used < s.queue.size(); ++used) {
        const Feed& f = s.queue[used];
        if (f.kind == Feed::Pointer) {
            if (f.down && !s.held) {
                if (s.released) break;
                s.held = s.pressed = true;
            } else if (!f.down && s.held) {
                if (s.pressed) break;
                s.held = false;
                s.released = true;
            }
            s.pointer = f.position;
        } else if (f.kind == Feed::Move) {
            s.pointer = f.position;
        } else {
            auto k = static_cast<size_t>(f.key);
            // Only the change from up to down sets keyDown, so a repeated press does not fire
            // again. Unlike the pointer, a key pressed and released in one batch ends with keyDown
            // true and keyHeld false.
            if (f.down && !s.keyHeld[k]) s.keyDown[k] = true;
            s.keyHeld[k] = f.down;
        }
    }
    s.queue.erase(s.queue.begin(), s.queue.begin() + static_cast<long>(used));
}

void InputReset() {
    // The UI test is set up once rather than per run, so it is taken out before the state is wiped
    // and put back after.
    auto over = std::move(state().overUi);
    state() = {};
    state().overUi = std::move(over);
}
}  // namespace detail

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && state().pressed;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && state().held;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && state().released;
}
Vector3 Input::mousePosition() {
    return state().pointer;
}
bool Input::GetKeyDown(KeyCode key) {
    return state().keyDown[static_cast<size_t>(key)];
}
bool Input::GetKey(KeyCode key) {
    return state().keyHeld[static_cast<size_t>(key)];
}

void Input::FeedPointer(Vector2 p, bool down) {
    state().queue.push_back({Feed::Pointer, p, down, {}});
}
void Input::FeedPointerMove(Vector2 p) {
    state().queue.push_back({Feed::Move, p, false, {}});
}
void Input::MovePointerNow(Vector2 p) {
    // Bypasses the queue, so pointer events still waiting there overwrite this position when they
    // are drained.
    state().pointer = p;
}
void Input::FeedKey(KeyCode key, bool down) {
    state().queue.push_back({Feed::Key, {}, down, key});
}

bool EventSystem::IsPointerOverGameObject() {
    const auto& test = state().overUi;
    // With no test installed the pointer counts as not over the UI.
    return test && test(state().pointer);
}
void EventSystem::SetPointerOverTest(std::function<bool(Vector2)> test) {
    state().overUi = std::move(test);
}

}  // namespace ark
