#pragma once
// The pictures and sounds a window needs, made once and kept in a cache file in the data folder,
// so later starts load them instead of painting and synthesising again.
//
// The file holds a key (the game's version, the ball size the pictures are painted at and the
// build of the binary) and a checksum over everything; a file of another key, a damaged or
// truncated one is refused with a log line, and everything is made again and written anew.
#include "platform/audio.h"
#include "platform/image.h"

#include <filesystem>
#include <future>
#include <string>
#include <string_view>
#include <utility>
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

/// A cache file read and checked, nothing of it registered yet.
struct AssetCacheContents {
    std::vector<std::pair<std::string, ark::Image>> pictures;
    std::vector<std::pair<std::string, ark::SoundClip>> sounds;
};
/// LoadAssetCache's reading and checking alone: touches nothing shared, so it may run on
/// another thread. False, saying why, on the files LoadAssetCache refuses.
bool ReadAssetCache(const std::filesystem::path& file, std::string_view key,
                    AssetCacheContents& contents, std::string& why);
/// Registers what ReadAssetCache read as made.
void RegisterAssetCache(AssetCacheContents&& contents);

/// The key of this game, its version and this binary, for pictures painted at `ballPixels`.
std::string AssetCacheKey(int ballPixels);
/// Where a window's start keeps the cache: "asset-cache.bin" in the data folder.
std::filesystem::path AssetCachePath();

/// A window's cache as read ahead, with the key and file it was read under.
struct WindowCacheRead {
    int ballPixels = 0;
    std::string key;
    std::filesystem::path file;
    bool read = false;
    std::string why;  ///< why it was refused, when it was
    AssetCacheContents contents;
};
/// Starts reading the cache of a window `viewWidth` pixels wide on a worker thread, so that the
/// reading overlaps opening the window. Call once the data folder is known.
std::future<WindowCacheRead> StartReadingCacheForWindow(int viewWidth);

/// For a window: registers the game's pictures and sounds from the cache read ahead, or (when
/// it was refused) makes them all and writes the cache. Call after RegisterAll.
void PrepareArtAndSoundForWindow(WindowCacheRead cache);

}  // namespace scenes
