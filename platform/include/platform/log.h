#pragma once
// The engine's own diagnostic sink. Game code logs through Vennic::Utils::Logs::LogsManager,
// which ends up here too; the engine uses it directly for its own warnings and errors.
#include <functional>
#include <string>
#include <string_view>

namespace ark::log {

enum class Level { Info, Warning, Error };

/// Writes one line to the sink. The default sink prints to stderr (warnings and errors only
/// unless verbose output is on).
void Write(Level level, std::string_view text);

inline void Info(std::string_view text) {
    Write(Level::Info, text);
}
inline void Warning(std::string_view text) {
    Write(Level::Warning, text);
}
inline void Error(std::string_view text) {
    Write(Level::Error, text);
}

/// Replaces the sink (tests capture lines this way). An empty function restores the default.
using Sink = std::function<void(Level, std::string_view)>;
void SetSink(Sink sink);

/// Prints info lines on stderr too (off by default so headless runs stay quiet).
void SetVerbose(bool verbose);

/// Lines only someone chasing a fault wants, many per second of play (one per new ball):
/// dropped unless SetDebug(true), then written as info lines.
void Debug(std::string_view text);
void SetDebug(bool debug);

/// `text` fit for a message on a terminal: valid UTF-8 stays as it is; control characters,
/// DEL and bytes that are not UTF-8 become `\xNN`, so a file's raw bytes can neither upset
/// the terminal nor cut the message short (a NUL byte).
std::string Printable(std::string_view text);

/// The offset of the first byte of `text` that is not part of well-formed UTF-8, or npos.
size_t FirstInvalidUtf8(std::string_view text);

}  // namespace ark::log
