/*
 * Keeps finished pictures and sounds in one binary file, so that a later start can register them
 * instead of making them. Saving packs everything into memory, ends it with a checksum and renames
 * a finished file into place; reading checks the same layout and hands back contents that a
 * separate step registers. A window's start launches the read with a key and path, and the prepare
 * step later registers the result or makes everything and saves under that same key and path.
 */
#include "scenes/asset_cache.h"

#include "platform/audio.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/textures.h"
#include "scenes/art/art_library.h"
#include "scenes/map_art.h"
#include "scenes/sound/sound_library.h"
#include "utils/app_version.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <system_error>

namespace scenes {
namespace {

constexpr char kMagic[] = "BUBBLE-ARK-ASSETS 2\n";
constexpr size_t kMagicSize = sizeof(kMagic) - 1;
constexpr uint8_t kPicture = 0, kSound = 1;
/// Far above what the game makes (a few megabytes), so a wild length is refused at once.
constexpr uint64_t kMaxFileSize = uint64_t(512) << 20;

/// FNV-1a over 8-byte words (the tail byte by byte): the file is megabytes, and a warm start
/// checks all of it before its first frame, so one multiply per word instead of per byte.
uint64_t Checksum(const uint8_t* data, size_t size) {
    uint64_t h = 14695981039346656037ull;
    size_t i = 0;
    // Whole words come first: 21 bytes make two rounds here and leave five for the loop below.
    // Copying with memcpy keeps the load valid when the data is not aligned.
    for (; i + 8 <= size; i += 8) {
        uint64_t word = 0;
        std::memcpy(&word, data + i, 8);
        h = (h ^ word) * 1099511628211ull;
        h ^= h >> 29;  // the high bits of a word would otherwise reach few low bits
    }
    for (; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
    return h;
}

// Grows the file's image in memory. Numbers go out in the machine's own byte order, and a text is
// its 4-byte length followed by its characters, so "abc" takes 7 bytes. Reader must mirror any
// change made here.
struct Writer {
    std::vector<uint8_t> bytes;
    void Raw(const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
    }
    void U32(uint32_t v) { Raw(&v, 4); }
    void Text(std::string_view s) {
        U32(uint32_t(s.size()));
        Raw(s.data(), s.size());
    }
};

// A cursor over bytes it does not own, which must outlive it. Reads check the space left before
// copying and return false when too little remains; callers must stop at the first failure.
struct Reader {
    const uint8_t* p;
    const uint8_t* end;
    bool Raw(void* out, size_t size) {
        if (size_t(end - p) < size) return false;
        if (size == 0) return true;  // an empty clip has no buffer to copy into
        std::memcpy(out, p, size);
        p += size;
        return true;
    }
    bool U32(uint32_t& v) { return Raw(&v, 4); }
    bool Text(std::string& s) {
        uint32_t n = 0;
        if (!U32(n) || size_t(end - p) < n) return false;
        s.assign(reinterpret_cast<const char*>(p), n);
        p += n;
        return true;
    }
};

/// Size and modification time of the running binary: a rebuilt game paints anew.
std::string BuildStamp() {
    // Where the link cannot be read the stamp is a fixed word, and the key then tells only
    // versions and ball sizes apart.
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "unknown";
    const auto size = std::filesystem::file_size(exe, ec);
    if (ec) return "unknown";
    const auto time = std::filesystem::last_write_time(exe, ec).time_since_epoch().count();
    return std::to_string(size) + "-" + std::to_string(ec ? 0 : time);
}

}  // namespace

std::string AssetCacheKey(int ballPixels) {
    static const std::string stamp = BuildStamp();
    return std::string(Vennic::Utils::kAppVersion) + "|" + std::to_string(ballPixels) + "|" + stamp;
}

std::filesystem::path AssetCachePath() {
    return ark::paths::DataDir() / "asset-cache.bin";
}

bool SaveAssetCache(const std::filesystem::path& file, std::string_view key,
                    const std::vector<std::string>& pictures,
                    const std::vector<std::string>& sounds) {
    Writer w;
    w.Raw(kMagic, kMagicSize);
    w.Text(key);
    w.U32(uint32_t(pictures.size() + sounds.size()));
    for (const std::string& name : pictures) {
        const ark::Image* image = ark::Textures::Find(name);
        if (!image) return false;
        w.Raw(&kPicture, 1);
        w.Text(name);
        w.U32(uint32_t(image->width));
        w.U32(uint32_t(image->height));
        w.Raw(image->pixels.data(), image->pixels.size() * 4);
    }
    for (const std::string& name : sounds) {
        const ark::SoundClip* clip = ark::AudioClips::Find(name);
        if (!clip) return false;
        w.Raw(&kSound, 1);
        w.Text(name);
        w.U32(uint32_t(clip->sampleRate));
        w.U32(uint32_t(clip->channels));
        w.U32(uint32_t(clip->samples.size()));
        w.Raw(clip->samples.data(), clip->samples.size() * 2);
    }
    // Taken before it is appended, so it covers everything except its own 8 bytes; the reader
    // leaves out the same 8.
    const uint64_t sum = Checksum(w.bytes.data(), w.bytes.size());
    w.Raw(&sum, 8);

    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // Placed beside the target, as "asset-cache.bin.new", so the rename stays within one folder
    // and the old file is untouched during the write.
    const std::filesystem::path temporary = file.string() + ".new";
    {
        // The inner scope closes the stream before the rename. A failed open or write leaves the
        // stream in a failed state, so the one test after the flush catches both.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(w.bytes.data()), std::streamsize(w.bytes.size()));
        if (!out.flush()) {
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) std::filesystem::remove(temporary, ec);
    return !ec;
}

bool ReadAssetCache(const std::filesystem::path& file, std::string_view key,
                    AssetCacheContents& contents, std::string& why) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        why = "there is none yet";
        return false;
    }
    // The lower bound is 28 bytes: the 20-byte marker plus the 8-byte checksum. It keeps size - 8
    // from wrapping below zero and lets the marker be compared without another length check.
    if (size > kMaxFileSize || size < kMagicSize + 8) {
        why = "its size is impossible";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes(size);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) {
        why = "it cannot be read";
        return false;
    }
    uint64_t sum = 0;
    std::memcpy(&sum, bytes.data() + size - 8, 8);
    if (Checksum(bytes.data(), size - 8) != sum) {
        why = "its contents do not match their checksum";
        return false;
    }
    Reader r{bytes.data(), bytes.data() + size - 8};
    std::string storedKey;
    if (std::memcmp(r.p, kMagic, kMagicSize) != 0) {
        why = "it is not a cache of this game";
        return false;
    }
    r.p += kMagicSize;
    if (!r.Text(storedKey) || storedKey != key) {
        why = "it was made by another version or build of the game";
        return false;
    }
    std::vector<std::pair<std::string, ark::Image>> pictures;
    std::vector<std::pair<std::string, ark::SoundClip>> sounds;
    uint32_t count = 0;
    bool ok = r.U32(count);
    for (uint32_t i = 0; ok && i < count; ++i) {
        uint8_t kind = 0;
        std::string name;
        uint32_t a = 0, b = 0, n = 0;
        ok = r.Raw(&kind, 1) && r.Text(name) && r.U32(a) && r.U32(b);
        if (ok && kind == kPicture) {
            const uint64_t pixels = uint64_t(a) * b;
            ok = a > 0 && b > 0 && pixels * 4 <= uint64_t(r.end - r.p);
            if (!ok) break;
            ark::Image image(static_cast<int>(a), static_cast<int>(b));
            ok = r.Raw(image.pixels.data(), size_t(pixels) * 4);
            pictures.emplace_back(std::move(name), std::move(image));
        } else if (ok && kind == kSound) {
            // The count is held against the bytes left before the resize, so a wrong one cannot
            // ask for a huge buffer. Widening first keeps the doubling exact: 3,000,000,000
            // samples give 6,000,000,000 bytes, more than 32 bits can hold.
            ok = r.U32(n) && uint64_t(n) * 2 <= uint64_t(r.end - r.p);
            if (!ok) break;
            ark::SoundClip clip;
            clip.sampleRate = int(a);
            clip.channels = int(b);
            clip.samples.resize(n);
            ok = r.Raw(clip.samples.data(), size_t(n) * 2);
            sounds.emplace_back(std::move(name), std::move(clip));
        } else {
            ok = false;
        }
    }
    // Bytes left over after the counted entries are refused just as missing ones are.
    if (!ok || r.p != r.end) {
        why = "it is damaged";
        return false;
    }
    // Handed over only here, so the refusals above leave the caller's contents as they were.
    contents.pictures = std::move(pictures);
    contents.sounds = std::move(sounds);
    return true;
}

void RegisterAssetCache(AssetCacheContents&& contents) {
    for (auto& [name, image] : contents.pictures) ark::Textures::Register(name, std::move(image));
    for (auto& [name, clip] : contents.sounds) ark::AudioClips::Register(name, std::move(clip));
    contents = {};
}

bool LoadAssetCache(const std::filesystem::path& file, std::string_view key, std::string& why) {
    // Everything is read before anything is registered, so a refused file changes nothing.
    AssetCacheContents contents;
    if (!ReadAssetCache(file, key, contents, why)) return false;
    RegisterAssetCache(std::move(contents));
    return true;
}

std::future<WindowCacheRead> StartReadingCacheForWindow(int viewWidth) {
    WindowCacheRead cache;
    cache.ballPixels = ark_art::BallPixelSize(viewWidth);
    cache.key = AssetCacheKey(cache.ballPixels);
    cache.file = AssetCachePath();
    auto read = [cache = std::move(cache)]() mutable {
        try {
            cache.read = ReadAssetCache(cache.file, cache.key, cache.contents, cache.why);
        } catch (const std::bad_alloc&) {
            // Running out of memory becomes a refusal with a reason, and the prepare step then
            // makes everything. Uncaught, the exception would come out of the future's get().
            cache.read = false;
            cache.contents = {};
            cache.why = "there is not enough memory to read it";
        }
        // A plain return would copy a captured member, and with it all the pictures and sounds.
        // The move leaves the lambda emptied, so it is good for one call.
        return std::move(cache);
    };
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    try {
        // Passes a copy, cheap while the contents are still empty, so the original stays intact
        // for the fallback when no thread can start.
        return std::async(std::launch::async, read);
    } catch (const std::system_error&) {
        // No thread to be had: read below, when it is asked for.
    }
#endif
    return std::async(std::launch::deferred, std::move(read));
}

void PrepareArtAndSoundForWindow(WindowCacheRead cache) {
    // The map's pictures were saved along with the rest, so they come back here without
    // RegisterMapArt.
    if (cache.read) {
        RegisterAssetCache(std::move(cache.contents));
        return;
    }
    ark::log::Info("the cache of pictures and sounds is not used (" + cache.why + "); making them");
    // All at once: the art library paints on a few threads.
    for (auto& [name, image] : ark_art::BuildAll(cache.ballPixels))
        ark::Textures::Register(name, std::move(image));
    // The map's pictures are kept too: the splash, a player's first scene, shows its logo.
    RegisterMapArt();
    std::vector<std::string> pictures = ark_art::Names();
    for (std::string& name : MapArtNames()) pictures.push_back(std::move(name));
    // No sound has been built above; the lookups inside SaveAssetCache do that. A failed save
    // costs only this warning, since the pictures are already registered.
    if (!SaveAssetCache(cache.file, cache.key, pictures, ark_sound::Names()))
        ark::log::Warning("cannot write the cache of pictures and sounds to " +
                          cache.file.string());
}

}  // namespace scenes
