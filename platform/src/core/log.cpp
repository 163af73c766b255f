/*
 * Routes log lines to an installed sink or, without one, to stderr, and offers UTF-8 helpers for
 * text of unknown content. Debug feeds Write as Info, so on stderr its lines need both switches
 * on. Printable and FirstInvalidUtf8 share Utf8Length, so they agree on which sequences are well
 * formed.
 */
#include "platform/log.h"

#include <cstdio>

namespace ark::log {
namespace {
Sink& CurrentSink() {
    static Sink sink;
    return sink;
}
bool verbose = false;
bool debugLines = false;
}  // namespace

void Write(Level level, std::string_view text) {
    // The sink sees every level; the verbose switch filters only the stderr path below.
    if (auto& sink = CurrentSink()) {
        sink(level, text);
        return;
    }
    if (level == Level::Info && !verbose) return;
    const char* tag = level == Level::Error     ? "error"
                      : level == Level::Warning ? "warning"
                                                : "info";
    // A string_view need not end in a zero byte, so the length goes in as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
}

namespace {
// The length of the well-formed UTF-8 sequence of two or more bytes at `at`, or 0.
size_t Utf8Length(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
        // Continuation bytes 0x80 to 0xBF, the overlong leads 0xC0 and 0xC1, and 0xF5 upwards
        // can't start a sequence.
        return 0;
    }
    // Must come before the reads below, which would otherwise run past the end on a truncated
    // sequence.
    if (at + length > text.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    return length;
}
}  // namespace

std::string Printable(std::string_view text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        if (const size_t length = c >= 0x80 ? Utf8Length(text, i) : 0) {
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        // Escapes one byte and resumes at the next, so a newline becomes \x0A and a broken
        // sequence can't swallow the valid text after it.
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
        ++i;
    }
    return out;
}

size_t FirstInvalidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
        } else if (const size_t length = Utf8Length(text, i)) {
            i += length;
        } else {
            return i;
        }
    }
    return std::string_view::npos;
}

// An empty sink brings back the stderr output.
void SetSink(Sink sink) {
    CurrentSink() = std::move(sink);
}
void SetVerbose(bool v) {
    verbose = v;
}

void Debug(std::string_view text) {
    if (debugLines) Write(Level::Info, text);
}
void SetDebug(bool debug) {
    debugLines = debug;
}

}  // namespace ark::log
