#pragma once
// Where the game keeps its files: the per-user data folder (preferences, progress) and the
// packaged, read-only assets folder. Both can be overridden, which tests and the --assets
// command-line option do.
#include <filesystem>
#include <string>

namespace ark::paths {

/// Uses `dir` as the data folder from now on. An empty path restores the default, which is
/// worked out again on the next DataDir() call.
void SetDataDir(std::filesystem::path dir);

/// The per-user data folder: the one set by SetDataDir, else `$XDG_DATA_HOME/bubble-ark` when
/// XDG_DATA_HOME is set and absolute, else `$HOME/.local/share/bubble-ark`. The folder is
/// created if it is missing; a failure to create it is logged and the path returned anyway.
std::filesystem::path DataDir();

/// Makes sure `dir` is a folder that takes files: creates it when missing, then writes and
/// removes a probe file in it. Returns an empty string when it does, else why not, in words
/// fit for the player ("is a file, not a folder", "cannot be created: ...", "cannot be
/// written: ...").
std::string WritableFolderProblem(const std::filesystem::path& dir);

/// Uses `dir` as the assets folder from now on. An empty path restores the default.
void SetAssetsDir(std::filesystem::path dir);

/// The packaged assets folder: the one set by SetAssetsDir, else an `assets` folder next to
/// the running binary when there is one, else the folder the build was configured with.
std::filesystem::path AssetsDir();

}  // namespace ark::paths
