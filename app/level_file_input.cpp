/*
 * Loads a whole file into memory after checking it in stages: kind and size from the open
 * descriptor, size again while reading, then the content. A refusal returns false with a message
 * that carries the printable form of the path. The text may already hold some or all of the file
 * by then, so it is meant for use only after true.
 */
#include "app/level_file_input.h"

#include "platform/log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ark::app {
namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

}  // namespace

bool ReadLevelFile(const std::string& path, std::string& text, std::string& error) {
    const std::string name = log::Printable(path);
    // Opened without blocking so that a pipe with no writer cannot hang the start; the checks
    // below are made on what was opened, not on the name.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read the level file " + name + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    const bool statted = ::fstat(fd, &info) == 0;
    // Used for each refusal while the descriptor is open. Callers build the message, with its
    // errno text, before the call, so the close in here cannot change the reported reason.
    const auto fail = [&](std::string message) {
        ::close(fd);
        error = std::move(message);
        return false;
    };
    if (!statted) return fail("cannot read the level file " + name + ": " + std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        return fail("the level file " + name + " is " + KindOf(info.st_mode) + ", not a text file");
    // The limit itself is allowed: 4194304 bytes pass, one more is refused.
    if (static_cast<unsigned long long>(info.st_size) > kMaxLevelFileBytes)
        return fail("the level file " + name + " is " + std::to_string(info.st_size) +
                    " bytes; a level file is at most " +
                    std::to_string(kMaxLevelFileBytes / (1024 * 1024)) + " MB");
    text.clear();
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data came, so it is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail("cannot read the level file " + name + ": " + std::strerror(errno));
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
        // A file that grows while it is read is held to the same limit.
        if (text.size() > kMaxLevelFileBytes)
            return fail("the level file " + name + " is larger than " +
                        std::to_string(kMaxLevelFileBytes / (1024 * 1024)) + " MB");
    }
    ::close(fd);
    // Positions are reported counting from 1: a NUL found at index 0 is named as byte 1. The
    // descriptor is already closed here, so these refusals return directly instead of going
    // through fail.
    if (const size_t nul = text.find('\0'); nul != std::string::npos) {
        error = "the level file " + name + " is not a text file (a NUL byte at byte " +
                std::to_string(nul + 1) + ")";
        return false;
    }
    if (const size_t bad = log::FirstInvalidUtf8(text); bad != std::string_view::npos) {
        error = "the level file " + name + " is not UTF-8 text (byte " + std::to_string(bad + 1) +
                " is not)";
        return false;
    }
    return true;
}

}  // namespace ark::app
