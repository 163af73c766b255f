#pragma once
// Reading a level file named on the command line. Anything may be named there (a folder, a
// device that never ends, a picture), so the file is checked before its text reaches the
// level reader.
#include <cstddef>
#include <string>

namespace ark::app {

/// Far beyond any real level (a full map is about 2 KB), small enough to read at once.
inline constexpr size_t kMaxLevelFileBytes = 4 * 1024 * 1024;

/// Reads the level file at `path` into `text`. Refuses, with `error` naming the file, what is
/// not a regular file, is larger than kMaxLevelFileBytes, or is not text (a NUL byte, or bytes
/// that are not UTF-8).
bool ReadLevelFile(const std::string& path, std::string& text, std::string& error);

}  // namespace ark::app
