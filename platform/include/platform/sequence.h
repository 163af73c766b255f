#pragma once
// Timed sequences: C++20 coroutines owned by a component.
//
//   Sequence Spinner::Blink() {
//       for (;;) {
//           co_await WaitForSeconds(0.5f);
//           sprite->SetEnabled(!sprite->enabled());
//       }
//   }
//   ... StartCoroutine(Blink());
//
// A sequence can wait for the end of the frame, the next physics step, the next frame, a number
// of seconds of game time, or a condition; it can also co_await another Sequence, which runs to
// its end first. It ends when it returns, when it is stopped, or when its owner is removed: its
// frame is then destroyed and never resumed.
//
// GCC 12: do not co_await inside a braced initializer list; await into a named variable first.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace ark {

namespace detail {
struct Task;
}

class Sequence {
  public:
    struct promise_type {
        detail::Task* task = nullptr;
        std::coroutine_handle<promise_type> parent;  // the sequence awaiting this one, if any
        std::exception_ptr error;

        Sequence get_return_object() {
            return Sequence{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using handle_type = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(handle_type h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    handle_type release() { return std::exchange(handle_, {}); }

    // Awaiting a sequence from another one runs it to its end. The child is resumed by the
    // scheduler's loop, not by a nested call, so long chains never grow the stack.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    void await_suspend(handle_type awaiting) noexcept;
    void await_resume();

  private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    handle_type handle_;
};

/// Names a started sequence so that it can be stopped or awaited.
struct Coroutine {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    /// Still running (not finished, not stopped, owner alive).
    bool running() const;
};

namespace detail {
enum class WaitKind : uint8_t {
    None,
    NextFrame,
    Seconds,
    RealSeconds,
    Until,
    EndOfFrame,
    FixedStep
};

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double until = 0;                 // Seconds / RealSeconds: resume at this time
    std::function<bool()> condition;  // Until: resume once it returns true
    uint64_t stamp = 0;               // frame or physics-step counter when the wait began
};

void SetWait(Sequence::handle_type h, WaitRequest request);
}  // namespace detail

// Awaitables. Each suspends the sequence until its moment comes.
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
/// Resumes in the next frame, after every Update (like returning nothing for one frame).
struct NextFrame : WaitBase {
    void await_suspend(Sequence::handle_type h) const;
};
/// Resumes after the frame has been drawn, before destroyed objects are removed.
struct WaitForEndOfFrame : WaitBase {
    void await_suspend(Sequence::handle_type h) const;
};
/// Resumes right after the next physics step's simulation and contact callbacks.
struct WaitForFixedUpdate : WaitBase {
    void await_suspend(Sequence::handle_type h) const;
};
/// Resumes in the first frame at which this many seconds of game time have passed.
struct WaitForSeconds : WaitBase {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Sequence::handle_type h) const;
};
/// The same in real time, unaffected by the time scale.
struct WaitForSecondsRealtime : WaitBase {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Sequence::handle_type h) const;
};
/// Checks the condition once a frame, after every Update, from the next frame on.
struct WaitUntil : WaitBase {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    void await_suspend(Sequence::handle_type h) const;
};
struct WaitWhile : WaitBase {
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    void await_suspend(Sequence::handle_type h) const;
};
/// Waits until another started sequence has ended.
struct WaitForCoroutine : WaitBase {
    explicit WaitForCoroutine(Coroutine c) : coroutine(c) {}
    Coroutine coroutine;
    void await_suspend(Sequence::handle_type h) const;
};

}  // namespace ark
