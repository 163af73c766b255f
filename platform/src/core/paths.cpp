#include "platform/paths.h"

#include "platform/log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <system_error>
#include <unistd.h>

namespace ark::paths {
namespace {

namespace fs = std::filesystem;

struct State {
    std::mutex mutex;
    fs::path dataDir;  // Empty until set or first worked out.
    bool dataDirReady = false;
    fs::path assetsDir;  // Empty until set or first worked out.
};

State& state() {
    static State st;
    return st;
}

fs::path DefaultDataDir() {
#ifdef __EMSCRIPTEN__
    // The page mounts its lasting storage here before the game starts.
    return fs::path("/data");
#endif
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        fs::path base(xdg);
        if (base.is_absolute()) return base / "bubble-ark";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return fs::path(home) / ".local" / "share" / "bubble-ark";
    }
    // No home at all (a bare service account): the working folder is the last resort.
    return fs::current_path() / "bubble-ark";
}

fs::path DefaultAssetsDir() {
#ifdef __EMSCRIPTEN__
    // The page's data package puts the assets here; there is no executable path to look beside.
    return fs::path("/assets");
#endif
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path beside = exe.parent_path() / "assets";
        if (fs::is_directory(beside, ec)) return beside;
    }
    return fs::path(ARK_DEFAULT_ASSETS_DIR);
}

}  // namespace

void SetDataDir(fs::path dir) {
    auto& st = state();
    std::lock_guard lock(st.mutex);
    st.dataDir = std::move(dir);
    st.dataDirReady = false;
}

fs::path DataDir() {
    auto& st = state();
    std::lock_guard lock(st.mutex);
    if (st.dataDir.empty()) st.dataDir = DefaultDataDir();
    if (!st.dataDirReady) {
        std::error_code ec;
        fs::create_directories(st.dataDir, ec);
        if (ec) {
            log::Error("cannot create the data folder " + st.dataDir.string() + ": " +
                       ec.message());
        } else {
            st.dataDirReady = true;
        }
    }
    return st.dataDir;
}

std::string WritableFolderProblem(const fs::path& dir) {
    if (dir.empty()) return "is empty";
    std::error_code ec;
    const fs::file_status status = fs::status(dir, ec);
    if (fs::exists(status) && !fs::is_directory(status)) return "is a file, not a folder";
    if (!fs::exists(status)) {
        fs::create_directories(dir, ec);
        if (ec) return "cannot be created: " + ec.message();
    }
    // Permissions alone can mislead (read-only mounts, another owner, root): try a write.
    const fs::path probe = dir / (".write-probe-" + std::to_string(::getpid()));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return std::string("cannot be written: ") + std::strerror(errno);
    const bool wrote = ::write(fd, "ok\n", 3) == 3;
    const int writeError = errno;
    ::close(fd);
    fs::remove(probe, ec);
    if (!wrote) return std::string("cannot be written: ") + std::strerror(writeError);
    return {};
}

void SetAssetsDir(fs::path dir) {
    auto& st = state();
    std::lock_guard lock(st.mutex);
    st.assetsDir = std::move(dir);
}

fs::path AssetsDir() {
    auto& st = state();
    std::lock_guard lock(st.mutex);
    if (st.assetsDir.empty()) st.assetsDir = DefaultAssetsDir();
    return st.assetsDir;
}

}  // namespace ark::paths
