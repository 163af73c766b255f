#pragma once
// The local crash-report service: what a crash reporter would send home, kept in files instead.
//
// Three kinds of record, all under OutputDir() (paths::DataDir()/reports by default):
//   crash-keys.txt  the custom keys (the context of the next report), one `key=value` line each,
//                   rewritten atomically (temp file + rename) whenever a value changes;
//   crash-log.txt   log lines, appended;
//   nonfatal.txt    reports of caught failures, appended, each with a snapshot of the keys.
// An appended file that reaches kMaxFileBytes is renamed "<name>.old" (replacing the previous
// one) and begun afresh, so the last few hundred kilobytes of each are kept and no more.
// In keys and values a backslash is written as `\\` and a line break as `\n`, so every key stays
// on one line.
//
// Nothing reaches the disk until Start() has run or SetOutputDir() has chosen a folder; records
// made before that are kept in memory and written by the first of the two. Every record is kept
// in memory as well, which tests read back. No function here throws or stops the game on an I/O
// error: the first failure of each file is logged through ark::log and the game goes on.
#include <cstddef>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ark {

class CrashReports {
  public:
    /// What Start() found about the things the service needs.
    enum class DependencyStatus {
        Available,          ///< The reports folder exists and takes writes.
        FolderUnavailable,  ///< The reports folder could not be created.
        NotWritable,        ///< The folder exists but a file could not be written in it.
    };
    static const char* ToString(DependencyStatus status);

    /// Resolves the reports folder, checks that it can be created and written, and from then on
    /// writes every record to the files (the ones kept so far first). Safe to call again; each
    /// call checks afresh. Returns what it found; the service stays in memory only unless it
    /// is Available.
    static DependencyStatus Start();
    /// Start() succeeded or SetOutputDir() chose a folder: records reach the files.
    static bool writingFiles();

    /// Writes the files to `dir` from now on (tests point this at a scratch folder); the keys
    /// file is written there at once. An empty path goes back to the default folder and stops
    /// writing files until the next Start().
    static void SetOutputDir(std::filesystem::path dir);
    /// The folder the files go to.
    static std::filesystem::path OutputDir();

    /// Sets a custom key; the keys file is rewritten when the value changed.
    static void SetCustomKey(std::string_view key, std::string_view value);
    /// The value of a custom key, if it was set.
    static std::optional<std::string> GetKey(std::string_view key);

    /// Appends one log line (a text with line breaks stays one record).
    static void Log(std::string_view line);
    /// The log lines recorded in this run, oldest first (the last kMaxMemoryLines of them).
    static std::vector<std::string> LogLines();
    static constexpr size_t kMaxMemoryLines = 1000;
    /// The size at which crash-log.txt and nonfatal.txt are rotated.
    static constexpr size_t kMaxFileBytes = 256 * 1024;

    /// Records a caught failure that did not stop the game.
    static void RecordNonFatal(std::string_view type, std::string_view message,
                               std::string_view stackTrace = {});
    /// The same, with the exception's demangled type name and message.
    static void RecordNonFatal(const std::exception& failure);
    /// Non-fatal reports recorded in this run.
    static size_t NonFatalCount();

    /// Forgets the in-memory view (keys, lines, report count) and the folder choice, and stops
    /// writing files, so each test starts from nothing. The files on disk are left alone.
    static void Reset();
};

}  // namespace ark
