// The browser build's library shims (web/compat) against the behaviour the game relies on:
// coroutines resume and finish, a caller's line, from_chars' edges and to_chars' round trip.
// Built with em++ and run under node by tools/web/compat-check.
#include <charconv>
#include <coroutine>
#include <cstdio>
#include <cstring>
#include <source_location>
#include <system_error>
int fails = 0;
// A failed check is counted and the run goes on, so one run lists every failure. The do/while
// wrapper makes the macro a single statement.
#define CHECK(c)                                             \
    do {                                                     \
        if (!(c)) {                                          \
            std::printf("FAIL line %d: %s\n", __LINE__, #c); \
            ++fails;                                         \
        }                                                    \
    } while (0)
// Holds a bare handle with no destructor, so whoever calls the coroutine must destroy its frame.
struct Task {
    struct promise_type {
        int v = 0;
        Task get_return_object() {
            return {std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        // The body does not start until the first resume.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Suspending at the end keeps the frame alive, so done() and the stored value can still be
        // read.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_value(int x) { v = x; }
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> h;
};
Task Co() {
    co_await std::suspend_always{};
    co_return 7;
}
// The default argument is evaluated at the call, so it gives the caller's line and not this one.
int Line(std::source_location l = std::source_location::current()) {
    return (int)l.line();
}
int main() {
    Task t = Co();
    CHECK(!t.h.done());
    // Runs to the co_await; the second resume runs on to co_return, which stores 7.
    t.h.resume();
    CHECK(!t.h.done());
    t.h.resume();
    CHECK(t.h.done());
    CHECK(t.h.promise().v == 7);
    t.h.destroy();
    CHECK(Line() == __LINE__);
    double d = 5;
    const char* s = "1.5e3x";
    auto r = std::from_chars(s, s + 6, d);
    // Five characters are used and the pointer stops at the x.
    CHECK(r.ec == std::errc() && d == 1500 && r.ptr == s + 5);
    d = 5;
    s = "+1";
    r = std::from_chars(s, s + 2, d);
    // A leading plus is not accepted, and a failed parse leaves d as it was.
    CHECK(r.ec == std::errc::invalid_argument && d == 5);
    d = 5;
    s = "0x10";
    r = std::from_chars(s, s + 4, d);
    // No hex prefix is recognised: the 0 is read and parsing stops at the x.
    CHECK(r.ec == std::errc() && d == 0 && r.ptr == s + 1);
    d = 5;
    s = "1e999";
    r = std::from_chars(s, s + 5, d);
    CHECK(r.ec == std::errc::result_out_of_range && d == 5);
    d = 5;
    s = "12";
    r = std::from_chars(s, s + 1, d);
    CHECK(d == 1);  // stops at last
    float f = 0;
    s = "0.25";
    auto rf = std::from_chars(s, s + 4, f);
    CHECK(rf.ec == std::errc() && f == 0.25f);
    char buf[64];
    // to_chars writes no terminator, so the next line adds one before strcmp.
    auto w = std::to_chars(buf, buf + 64, 0.1);
    *w.ptr = 0;
    CHECK(std::strcmp(buf, "0.1") == 0);
    w = std::to_chars(buf, buf + 64, 1.0 / 3);
    *w.ptr = 0;
    double back = 0;
    std::from_chars(buf, w.ptr, back);
    // The shortest text must still read back as exactly the same double.
    CHECK(back == 1.0 / 3);
    int i = 0;
    s = "42";
    auto ri = std::from_chars(s, s + 2, i);
    CHECK(ri.ec == std::errc() && i == 42);
    std::printf("compat-check: %d failed\n", fails);
    return fails == 0 ? 0 : 1;
}
