// The preference store opening a damaged file: any bytes as the store file are opened (or
// moved aside) without a crash, and the store that results takes a save and reads it back.
#include "fuzz/fuzz_support.h"
#include "platform/player_prefs.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path Folder() {
    static const fs::path folder = [] {
        fs::path dir = fs::temp_directory_path() / ("ark-prefs-fuzz-" + std::to_string(getpid()));
        fs::create_directories(dir);
        return dir;
    }();
    return folder;
}

// A store as the game leaves it, for the seed corpus: `ARK_FUZZ_MAKE_SEED=FILE fuzz-prefs`
// writes it and exits.
void MakeSeed(const char* file) {
    ark::PlayerPrefs::Open(file);
    ark::PlayerPrefs::SetInt("Lifes", 4);
    ark::PlayerPrefs::SetInt("Gems", 20);
    ark::PlayerPrefs::SetFloat("RestLifeTimer", 312.5f);
    ark::PlayerPrefs::SetString("DateOfExit", "2026-12-24 18:00:00");
    for (int level = 1; level <= 12; ++level)
        ark::PlayerPrefs::SetInt("Level." + std::to_string(level) + ".StarsCount", level % 4);
    ark::PlayerPrefs::Save();
    ark::PlayerPrefs::Close();
    std::exit(0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* seed = std::getenv("ARK_FUZZ_MAKE_SEED")) MakeSeed(seed);
    ark::fuzz::Quiet();
    // No other process holds these files; waiting for a lock would only slow the run.
    ark::PlayerPrefs::SetLockWait(std::chrono::milliseconds(0));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path dir = Folder();
    const fs::path file = dir / "prefs.sqlite";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    ark::PlayerPrefs::Open(file);
    (void)ark::PlayerPrefs::GetInt("Lifes");
    (void)ark::PlayerPrefs::GetString("DateOfExit");
    (void)ark::PlayerPrefs::GetFloat("RestLifeTimer");
    ark::PlayerPrefs::SetInt("Lifes", 3);
    const bool saved = ark::PlayerPrefs::Save();
    ark::PlayerPrefs::Close();
    if (saved) {
        // What a save reported as done is there when the store is opened again.
        ark::PlayerPrefs::Open(file);
        if (ark::PlayerPrefs::GetInt("Lifes", -1) != 3) std::abort();
        ark::PlayerPrefs::Close();
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    return 0;
}
