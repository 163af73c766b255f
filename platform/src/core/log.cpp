#include "platform/log.h"

#include <cstdio>

namespace ark::log {
namespace {
Sink& CurrentSink() {
    static Sink sink;
    return sink;
}
bool verbose = false;
}  // namespace

void Write(Level level, std::string_view text) {
    if (auto& sink = CurrentSink()) {
        sink(level, text);
        return;
    }
    if (level == Level::Info && !verbose) return;
    const char* tag = level == Level::Error     ? "error"
                      : level == Level::Warning ? "warning"
                                                : "info";
    std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
}

void SetSink(Sink sink) {
    CurrentSink() = std::move(sink);
}
void SetVerbose(bool v) {
    verbose = v;
}

}  // namespace ark::log
