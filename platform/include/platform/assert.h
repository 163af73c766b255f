#pragma once
// Checks for programmer errors (a broken rule of the engine, never bad input, which is logged
// and survived): active in Debug and sanitizer builds, compiled out of Release. The condition
// must have no side effects, since Release never evaluates it.
#include <string_view>

namespace ark::detail {
/// Logs the failed check with its place and stops the program.
[[noreturn]] void AssertFailed(const char* condition, std::string_view message, const char* file,
                               int line);
}  // namespace ark::detail

#ifdef NDEBUG
#define ARK_ASSERT(condition, message) ((void)0)
#else
#define ARK_ASSERT(condition, message) \
    ((condition) ? (void)0 : ::ark::detail::AssertFailed(#condition, message, __FILE__, __LINE__))
#endif
