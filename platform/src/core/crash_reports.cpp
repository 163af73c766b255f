/*
 * Keeps custom keys, recent log lines and non-fatal reports in memory and mirrors them to files in
 * a reports folder. Until Start or SetOutputDir turns the files on, records wait in pending lists,
 * and BeginWriting then flushes them. The state is one shared object behind a mutex: the public
 * functions take the lock, and the helpers that receive the state expect it to be held already.
 * The keys file is rewritten whole on a change, while the log and the reports are appended and
 * rotated by size. A failed write costs a single warning per file and never stops the caller.
 */
#include "platform/crash_reports.h"

#include "platform/log.h"
#include "platform/paths.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <cxxabi.h>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <typeinfo>

namespace ark {
namespace {

namespace fs = std::filesystem;

constexpr const char* kKeysFile = "crash-keys.txt";
constexpr const char* kLogFile = "crash-log.txt";
constexpr const char* kNonFatalFile = "nonfatal.txt";

// Records made before the files are available are kept up to this many, so an early storm of
// lines cannot grow memory without bound.
constexpr size_t kMaxPending = 1000;

// The lines deque keeps the newest lines for LogLines, while pendingLines keeps what the log file
// has yet to receive; a line logged before the files are on goes into both.
struct State {
    std::mutex mutex;
    // The transparent comparison lets find take a string_view without building a string.
    std::map<std::string, std::string, std::less<>> keys;
    std::deque<std::string> lines;
    size_t nonFatalCount = 0;
    fs::path outputDir;  // empty: paths::DataDir()/reports
    bool writing = false;
    std::vector<std::string> pendingLines;
    std::vector<std::string> pendingReports;
    // One warning per file is enough to explain a full disk; more would flood the log.
    bool warnedKeys = false;
    bool warnedLog = false;
    bool warnedNonFatal = false;
};

// Created on first use, so it also works for calls made while other static objects are still being
// constructed.
State& state() {
    static State st;
    return st;
}

fs::path Folder(const State& st) {
    return st.outputDir.empty() ? paths::DataDir() / "reports" : st.outputDir;
}

// Keeps a value on one line of its file. The backslash is doubled as well, so a real line break
// (written as backslash, n) stays distinct from a backslash followed by n in the text (written as
// two backslashes, n).
std::string Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

void WarnOnce(bool& warned, const std::string& what) {
    if (warned) return;
    warned = true;
    log::Warning("crash reports: " + what);
}

std::string KeysText(const State& st) {
    std::string text;
    for (const auto& [key, value] : st.keys) text += Escape(key) + "=" + Escape(value) + "\n";
    return text;
}

// Writes the whole keys file next to its final place and renames it over the old one, so a
// crash while writing leaves the previous keys rather than half of the new ones.
void WriteKeys(State& st) {
    const fs::path dir = Folder(st);
    const fs::path target = dir / kKeysFile;
    const fs::path temp = dir / (std::string(kKeysFile) + ".tmp");
    std::error_code ec;
    fs::create_directories(dir, ec);
    {
        // The inner scope closes the stream before the rename, so the file that takes the final
        // name is complete.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << KeysText(st);
        out.flush();
        if (!out) {
            WarnOnce(st.warnedKeys, "cannot write " + temp.string());
            return;
        }
    }
    fs::rename(temp, target, ec);
    if (ec) {
        WarnOnce(st.warnedKeys, "cannot replace " + target.string() + ": " + ec.message());
        fs::remove(temp, ec);
    }
}

// An appended file that would pass kMaxFileBytes becomes "<name>.old" (replacing the one
// before) and a new one is begun, so the folder never holds more than twice the limit of it.
void RotateIfFull(const fs::path& path, size_t adding) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    // An error here usually means that the file does not exist yet, so there is nothing to rotate.
    // With a limit of 1000 bytes, a file of 900 takes 100 more as it is, but 101 more rotate it
    // first.
    if (ec || size + adding <= CrashReports::kMaxFileBytes) return;
    fs::path old = path;
    old += ".old";
    fs::rename(path, old, ec);
}

// The file is opened and closed for each record, so a record has left the program's own buffers by
// the time this returns, and a later crash does not lose it.
void Append(State& st, const char* file, const std::string& text, bool& warned) {
    const fs::path dir = Folder(st);
    std::error_code ec;
    fs::create_directories(dir, ec);
    RotateIfFull(dir / file, text.size());
    std::ofstream out(dir / file, std::ios::binary | std::ios::app);
    out << text;
    out.flush();
    if (!out) WarnOnce(warned, "cannot append to " + (dir / file).string());
}

// Ends the line with a newline unless it has one. The text is not escaped, so a message of several
// lines stays several lines in the log.
std::string LogRecord(std::string_view line) {
    std::string text(line);
    if (text.empty() || text.back() != '\n') text += '\n';
    return text;
}

std::string UtcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return buffer;
}

// The keys are copied into the text now, so a report that waits for the files still shows them as
// they were when the failure happened. Escaping keeps each field on its own line, and an empty
// line ends the record.
std::string ReportRecord(const State& st, std::string_view type, std::string_view message,
                         std::string_view stackTrace) {
    std::string text = "--- non-fatal " + UtcNow() + "\n";
    text += "type: " + Escape(type) + "\n";
    text += "message: " + Escape(message) + "\n";
    text += "stack: " + Escape(stackTrace) + "\n";
    for (const auto& [key, value] : st.keys)
        text += "key " + Escape(key) + "=" + Escape(value) + "\n";
    text += "\n";
    return text;
}

// Turns on the files: the keys as they are now, then everything kept while waiting.
void BeginWriting(State& st) {
    st.writing = true;
    WriteKeys(st);
    for (const auto& line : st.pendingLines) Append(st, kLogFile, line, st.warnedLog);
    for (const auto& report : st.pendingReports)
        Append(st, kNonFatalFile, report, st.warnedNonFatal);
    // Emptied so that a later BeginWriting, after a change of folder, does not append the same
    // records twice.
    st.pendingLines.clear();
    st.pendingReports.clear();
}

// Once the list is full, new records are dropped and the earliest stay, the opposite of the
// in-memory lines, where the oldest go first.
void KeepPending(std::vector<std::string>& pending, std::string record) {
    if (pending.size() < kMaxPending) pending.push_back(std::move(record));
}

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates the name with malloc, so free must release it. If it fails, the raw
    // type name is used.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace

const char* CrashReports::ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::FolderUnavailable:
            return "FolderUnavailable";
        case DependencyStatus::NotWritable:
            return "NotWritable";
    }
    return "Unknown";
}

// Can be called again after a failure: the pending records stay until a call succeeds. When the
// files are already on, it only checks the folder again.
CrashReports::DependencyStatus CrashReports::Start() {
    auto& st = state();
    std::lock_guard lock(st.mutex);
    const fs::path dir = Folder(st);
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) return DependencyStatus::FolderUnavailable;
    // A probe file proves the folder takes writes; permissions alone can mislead (read-only
    // mounts, full disks).
    const fs::path probe = dir / ".write-probe";
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        out << "ok\n";
        out.flush();
        if (!out) return DependencyStatus::NotWritable;
    }
    fs::remove(probe, ec);
    if (!st.writing) BeginWriting(st);
    return DependencyStatus::Available;
}

bool CrashReports::writingFiles() {
    auto& st = state();
    std::lock_guard lock(st.mutex);
    return st.writing;
}

// A folder turns the files on at once, without the probe that Start makes, and writes the current
// keys there. An empty path goes back to the default folder and turns the files off, so records
// are kept pending until the next Start.
void CrashReports::SetOutputDir(fs::path dir) {
    auto& st = state();
    std::lock_guard lock(st.mutex);
    st.outputDir = std::move(dir);
    // A new folder may fail for its own reasons, so each file may warn again.
    st.warnedKeys = st.warnedLog = st.warnedNonFatal = false;
    if (st.outputDir.empty()) {
        st.writing = false;
        return;
    }
    BeginWriting(st);
}

fs::path CrashReports::OutputDir() {
    auto& st = state();
    std::lock_guard lock(st.mutex);
    return Folder(st);
}

void CrashReports::SetCustomKey(std::string_view key, std::string_view value) {
    auto& st = state();
    std::lock_guard lock(st.mutex);
    auto it = st.keys.find(key);
    // Setting the same value again skips the rewrite of the whole keys file.
    if (it != st.keys.end() && it->second == value) return;
    if (it == st.keys.end())
        st.keys.emplace(std::string(key), std::string(value));
    else
        it->second = std::string(value);
    if (st.writing) WriteKeys(st);
}

std::optional<std::string> CrashReports::GetKey(std::string_view key) {
    auto& st = state();
    std::lock_guard lock(st.mutex);
    auto it = st.keys.find(key);
    if (it == st.keys.end()) return std::nullopt;
    return it->second;
}

void CrashReports::Log(std::string_view line) {
    auto& st = state();
    std::lock_guard lock(st.mutex);
    st.lines.emplace_back(line);
    while (st.lines.size() > kMaxMemoryLines) st.lines.pop_front();
    if (st.writing)
        Append(st, kLogFile, LogRecord(line), st.warnedLog);
    else
        KeepPending(st.pendingLines, LogRecord(line));
}

std::vector<std::string> CrashReports::LogLines() {
    auto& st = state();
    std::lock_guard lock(st.mutex);
    return {st.lines.begin(), st.lines.end()};
}

void CrashReports::RecordNonFatal(std::string_view type, std::string_view message,
                                  std::string_view stackTrace) {
    auto& st = state();
    std::lock_guard lock(st.mutex);
    // Counts reports that a full pending list drops, too.
    ++st.nonFatalCount;
    std::string record = ReportRecord(st, type, message, stackTrace);
    if (st.writing)
        Append(st, kNonFatalFile, record, st.warnedNonFatal);
    else
        KeepPending(st.pendingReports, std::move(record));
}

// typeid on the reference gives the thrown object's dynamic type, not std::exception. The lock is
// left to the overload it calls, since the mutex is not recursive.
void CrashReports::RecordNonFatal(const std::exception& failure) {
    RecordNonFatal(DemangledName(typeid(failure)), failure.what());
}

size_t CrashReports::NonFatalCount() {
    auto& st = state();
    std::lock_guard lock(st.mutex);
    return st.nonFatalCount;
}

// Forgets the state in memory, pending records included; files already written stay on disk.
void CrashReports::Reset() {
    auto& st = state();
    std::lock_guard lock(st.mutex);
    st.keys.clear();
    st.lines.clear();
    st.nonFatalCount = 0;
    st.outputDir.clear();
    st.writing = false;
    st.pendingLines.clear();
    st.pendingReports.clear();
    st.warnedKeys = st.warnedLog = st.warnedNonFatal = false;
}

}  // namespace ark
