#pragma once
// A small persistent key/value store for settings and progress.
//
// Reads and writes go to an in-memory copy, so they are cheap enough to call every frame.
// Nothing reaches the disk until Save(), which writes every change made since the previous
// Save in one transaction: a crash or kill at any moment leaves either the previous saved
// state or the new one on disk, never a mix.
//
// Values are typed. A key holds an int, a float or a string, whichever was set last, and a
// getter of another type treats the key as absent and returns its default (GetFloat does not
// convert an int). HasKey is true whatever the type.
//
// Any call made before Open/OpenDefault/OpenInMemory opens the default store first, so the
// game never works on an unopened store. None of these functions throw; problems with the
// store file are logged and the game goes on with what it has in memory.
//
// What Open does with a file that will not open depends on whose fault it is (docs/store.md):
// only a file SQLite or the store's own checks call damaged is moved aside. A store locked by
// another process, a full disk or a folder that cannot be written leave the file as it is and
// the session runs without saving; Saving() and Problem() say so.
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace ark {

class PlayerPrefs {
  public:
    /// Opens the store kept in `file` (its folder is created if needed), dropping the store
    /// that was open before without saving it. A damaged store file (not a database, malformed,
    /// a layout of someone else's, or one that reads but will not take writes) is moved aside
    /// to `<file>.corrupt-<timestamp>` and a fresh store is started in its place with whatever
    /// values could still be read from it; only the newest few moved-aside files are kept.
    static void Open(const std::filesystem::path& file);
    /// Opens `prefs.sqlite` in paths::DataDir().
    static void OpenDefault();
    /// Opens an empty store that lives in memory only; Save succeeds but keeps nothing.
    static void OpenInMemory();
    /// How long Open waits for a store that another process holds locked before it gives up
    /// and runs without saving (2 s unless set).
    static void SetLockWait(std::chrono::milliseconds wait);
    /// True when saves reach a store file: false after an open that left the file alone
    /// (locked, disk full, not writable, not a regular file).
    static bool Saving();
    /// Why saves will not reach the file, in a few words for the player ("the disk is full");
    /// empty when they will.
    static std::string Problem();

    /// Closes the store. Changes made since the last Save are dropped, as a kill would.
    static void Close();

    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    /// Makes every change since the previous Save durable, atomically. Returns false (and
    /// logs why) when the disk refused the write; the values stay in memory and the next
    /// Save tries again with all of them.
    static bool Save();
};

}  // namespace ark
