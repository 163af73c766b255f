#include "utils/logs_manager.h"

#include "platform/crash_reports.h"
#include "platform/time.h"
#include "utils/type_names.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define ARK_HAS_BACKTRACE 1
#endif
#include <memory>

namespace Vennic::Utils::Logs {
namespace {

// printf writes exponents as "e+07"; the game's texts have always used a capital E.
std::string CapitalExponent(std::string text) {
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}

std::string NonFiniteText(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

#ifdef ARK_HAS_BACKTRACE
// The function name in one line of backtrace_symbols ("binary(mangled+0x1f) [0x...]"), or
// empty when the binary exports no name for it.
std::string SymbolName(const char* line) {
    const std::string_view text(line);
    const size_t open = text.find('(');
    const size_t plus = text.find('+', open == std::string_view::npos ? 0 : open);
    if (open == std::string_view::npos || plus == std::string_view::npos || plus == open + 1)
        return {};
    const std::string mangled(text.substr(open + 1, plus - open - 1));
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), std::free);
    return MethodNameOf(status == 0 && name ? std::string_view(name.get())
                                            : std::string_view(mangled));
}
#endif

}  // namespace

std::string FloatText(float value) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    return CapitalExponent(buffer);
}

std::string DoubleText(double value) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return CapitalExponent(std::string(buffer, result.ptr));
}

std::string LogsManager::LinePrefix() {
    return "  " + FloatText(ark::Time::realtimeSinceStartup()) + "  ";
}

void LogsManager::Write(ark::log::Level level, std::string_view body) {
    std::string line = LinePrefix();
    line += body;
    ark::log::Write(level, line);
    ark::CrashReports::Log(line);
}

std::string LogsManager::StackTraceOf(const std::exception&) {
    // A C++ exception carries no trace of where it was thrown, and the stack at the catch site
    // would point at the handler rather than the fault, so the trace is left empty.
    return {};
}

// Not inlined, so that the first frame of the backtrace is this function and the caller is
// the next one.
__attribute__((noinline)) void LogsManager::LogMethodName(std::string_view message,
                                                          bool getStackFrame,
                                                          std::source_location caller) {
    const std::string prefix = std::string(message) + "Method: {0}  - ";
    Log(prefix + MethodNameOf(caller));
    if (!getStackFrame) return;

#ifdef ARK_HAS_BACKTRACE
    void* frames[4];
    const int count = backtrace(frames, 4);
    std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, count), std::free);
    // frames[0] is this function and frames[1] the caller, already named above.
    for (int i = 2; i < 4; ++i) {
        std::string name = i < count && symbols ? SymbolName(symbols.get()[i]) : std::string();
        Log(prefix + (name.empty() ? std::string("<unknown>") : name));
    }
#else
    // Without a backtrace (the browser) the two outer frames are still listed, unnamed.
    for (int i = 2; i < 4; ++i) Log(prefix + "<unknown>");
#endif
}

}  // namespace Vennic::Utils::Logs
