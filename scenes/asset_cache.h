#pragma once
// The pictures and sounds a window needs, made once and kept in a cache file in the data folder,
// so later starts load them instead of painting and synthesising again.
//
// The file holds a key (the game's version, the ball size the pictures are painted at and the
// build of the binary) and a checksum over everything; a file of another key, a damaged or
// truncated one is refused with a log line, and everything is made again and written anew.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace scenes {

/// Writes the named pictures (Textures) and sounds (AudioClips) to `file` under `key`, making
/// any not yet made; writes a new file and renames it over the old one. False when it cannot.
bool SaveAssetCache(const std::filesystem::path& file, std::string_view key,
                    const std::vector<std::string>& pictures,
                    const std::vector<std::string>& sounds);
/// Registers every picture and sound kept in `file` as made. False, registering nothing and
/// saying why in `why`, when the file is missing, of another key, damaged or truncated.
bool LoadAssetCache(const std::filesystem::path& file, std::string_view key, std::string& why);

/// The key of this game, its version and this binary, for pictures painted at `ballPixels`.
std::string AssetCacheKey(int ballPixels);
/// Where a window's start keeps the cache: "asset-cache.bin" in the data folder.
std::filesystem::path AssetCachePath();

/// For a window: loads the game's pictures and sounds from the cache, or (when it is refused)
/// makes them all and writes the cache. Call after RegisterAll.
void PrepareArtAndSoundForWindow();

}  // namespace scenes
