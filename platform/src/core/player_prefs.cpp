#include "platform/player_prefs.h"

#include "platform/log.h"
#include "platform/paths.h"

#include <sqlite3.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <unistd.h>
#include <variant>
#include <vector>

namespace ark {
namespace {

namespace fs = std::filesystem;

// The variant index is the `kind` column on disk, so the order here is part of the file
// format: never reorder, only append.
using Value = std::variant<int, float, std::string>;

// Stored in the file header (PRAGMA user_version) so that a file written by another program,
// or by a later layout of ours, is recognised instead of being misread.
constexpr int kSchemaVersion = 1;

// Keys and string values are stored as BLOBs: SQLite leaves the bytes of a BLOB alone, while
// TEXT with invalid UTF-8 or an embedded NUL has undefined results.
constexpr const char* kCreateSchema =
    "CREATE TABLE prefs (key BLOB PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
    "PRAGMA user_version = 1;";

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

using ValueMap = std::map<std::string, Value, std::less<>>;

struct Store {
    std::mutex mutex;
    bool open = false;
    // Null when no store file could be opened at all; the values then live in memory only.
    Db db;
    std::string label;  // The file name, for log lines.
    ValueMap values;
    // What Save has to write: the keys set or deleted since the last successful Save, and
    // whether DeleteAll wiped the table before them.
    std::set<std::string, std::less<>> dirty;
    bool cleared = false;
    std::string problem;  // Why saves will not reach the file, when they will not.
    std::chrono::milliseconds lockWait{2000};
};

Store& store() {
    static Store st;
    return st;
}

std::string ErrorText(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

bool Exec(sqlite3* db, const char* sql, std::string* error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    if (error) *error = message ? message : ErrorText(db);
    sqlite3_free(message);
    return false;
}

Stmt Prepare(sqlite3* db, const char* sql, std::string* error) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        if (error) *error = ErrorText(db);
        sqlite3_finalize(raw);
        return nullptr;
    }
    return Stmt(raw);
}

// Runs a statement that yields one row and returns its first column as an integer.
std::optional<sqlite3_int64> QueryInt(sqlite3* db, const char* sql, std::string* error) {
    Stmt stmt = Prepare(db, sql, error);
    if (!stmt) return std::nullopt;
    if (sqlite3_step(stmt.get()) != SQLITE_ROW) {
        if (error) *error = ErrorText(db);
        return std::nullopt;
    }
    return sqlite3_column_int64(stmt.get(), 0);
}

std::string ColumnBytes(sqlite3_stmt* stmt, int column) {
    // Take the pointer before the size: SQLite may convert the value while making the pointer.
    const void* data = sqlite3_column_blob(stmt, column);
    const int size = sqlite3_column_bytes(stmt, column);
    if (!data || size <= 0) return {};
    return std::string(static_cast<const char*>(data), static_cast<size_t>(size));
}

int BindBytes(sqlite3_stmt* stmt, int index, std::string_view bytes) {
    // A null pointer would bind SQL NULL instead of an empty blob.
    const char* data = bytes.empty() ? "" : bytes.data();
    return sqlite3_bind_blob(stmt, index, data, static_cast<int>(bytes.size()), SQLITE_STATIC);
}

// Reads one stored row; nullopt when the row does not hold what its kind says.
std::optional<Value> ReadValue(sqlite3_stmt* stmt) {
    const sqlite3_int64 kind = sqlite3_column_int64(stmt, 1);
    const int type = sqlite3_column_type(stmt, 2);
    switch (kind) {
        case 0: {
            if (type != SQLITE_INTEGER) return std::nullopt;
            const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                return std::nullopt;
            return Value(std::in_place_index<0>, static_cast<int>(v));
        }
        case 1:
            // SQLite turns a NaN into NULL when it stores it, so NULL reads back as NaN.
            if (type == SQLITE_NULL)
                return Value(std::in_place_index<1>, std::numeric_limits<float>::quiet_NaN());
            if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return std::nullopt;
            return Value(std::in_place_index<1>,
                         static_cast<float>(sqlite3_column_double(stmt, 2)));
        case 2:
            if (type != SQLITE_BLOB && type != SQLITE_TEXT) return std::nullopt;
            return Value(std::in_place_index<2>, ColumnBytes(stmt, 2));
        default:
            return std::nullopt;
    }
}

// What stopped a store file from opening, which decides what is done with the file.
enum class Fault {
    None,
    Busy,      // another process holds it locked: wait, then leave it alone
    Damaged,   // SQLite or our own checks say the file is not a sound store: move it aside
    DiskFull,  // nothing is wrong with the file, the disk has no room
    Other,     // permissions, a folder that cannot be written, I/O errors: leave it alone
};

struct LoadResult {
    Db db;
    Fault fault = Fault::None;
    std::string error;
    bool valuesRead = false;  // `values` holds what the file holds, even when it failed later
};

Fault FaultOf(sqlite3* db, const fs::path& file) {
    if (!db) return Fault::Other;
    const int code = sqlite3_extended_errcode(db);
    switch (code & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Fault::Busy;
        case SQLITE_FULL:
            return Fault::DiskFull;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return Fault::Damaged;
        case SQLITE_IOERR:
            return sqlite3_system_errno(db) == ENOSPC ? Fault::DiskFull : Fault::Other;
        case SQLITE_READONLY:
            // A file we may write that SQLite still will not write says so in its own header
            // (written by a newer file format): the file is to blame. Other read-only cases
            // (a read-only folder, a journal that cannot be rolled back) are not.
            return code == SQLITE_READONLY && ::access(file.c_str(), W_OK) == 0 ? Fault::Damaged
                                                                                : Fault::Other;
        default:
            return Fault::Other;
    }
}

// Opens `file` as a store of ours and reads every entry, then proves that it takes writes. On
// failure the result says why and what kind of fault it was; the caller decides what to do
// with the file.
LoadResult Load(const fs::path& file, ValueMap& values, std::chrono::milliseconds lockWait) {
    values.clear();
    LoadResult result;
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Db db(raw);
    auto failed = [&](Fault fault = Fault::None) {
        result.fault = fault != Fault::None ? fault : FaultOf(db.get(), file);
        return std::move(result);
    };
    if (rc != SQLITE_OK) {
        result.error = ErrorText(db.get());
        return failed();
    }
    sqlite3_extended_result_codes(db.get(), 1);
    // SQLite retries a locked file until the wait runs out.
    sqlite3_busy_timeout(db.get(), static_cast<int>(lockWait.count()));

    // A rollback journal with full syncs: a commit is on disk when it returns, and a kill
    // mid-commit is undone from the journal the next time the file is opened. These are the
    // first reads of the file, so a file that is not a database fails here.
    if (!Exec(db.get(), "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL;", &result.error))
        return failed();

    {
        Stmt check = Prepare(db.get(), "PRAGMA quick_check", &result.error);
        if (!check) return failed();
        if (sqlite3_step(check.get()) != SQLITE_ROW) {
            result.error = ErrorText(db.get());
            return failed();
        }
        const std::string verdict = ColumnBytes(check.get(), 0);
        if (verdict != "ok") {
            result.error = "integrity check failed: " + verdict;
            return failed(Fault::Damaged);
        }
    }

    const auto version = QueryInt(db.get(), "PRAGMA user_version", &result.error);
    if (!version) return failed();
    if (*version == 0) {
        // Version 0 is a brand-new file, unless it already holds tables of someone else's.
        const auto tables = QueryInt(
            db.get(), "SELECT count(*) FROM sqlite_schema WHERE type = 'table'", &result.error);
        if (!tables) return failed();
        if (*tables != 0) {
            result.error = "not a preference store (it holds other tables)";
            return failed(Fault::Damaged);
        }
        // Creating the table is the write test of a new file.
        if (!Exec(db.get(), "BEGIN IMMEDIATE", &result.error)) return failed();
        if (!Exec(db.get(), kCreateSchema, &result.error) ||
            !Exec(db.get(), "COMMIT", &result.error)) {
            LoadResult out = failed();
            Exec(db.get(), "ROLLBACK", nullptr);
            return out;
        }
        result.db = std::move(db);
        return result;
    }
    if (*version != kSchemaVersion) {
        result.error = "unknown store layout version " + std::to_string(*version);
        return failed(Fault::Damaged);
    }

    Stmt rows = Prepare(db.get(), "SELECT key, kind, value FROM prefs", &result.error);
    if (!rows) return failed();
    int skipped = 0;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(rows.get())) == SQLITE_ROW) {
        const int keyType = sqlite3_column_type(rows.get(), 0);
        auto value = ReadValue(rows.get());
        if ((keyType != SQLITE_BLOB && keyType != SQLITE_TEXT) || !value) {
            ++skipped;
            continue;
        }
        values.insert_or_assign(ColumnBytes(rows.get(), 0), std::move(*value));
    }
    if (step != SQLITE_DONE) {
        result.error = ErrorText(db.get());
        values.clear();
        return failed();
    }
    rows.reset();
    result.valuesRead = true;
    if (skipped > 0) {
        log::Warning("preference store " + file.string() + ": ignored " + std::to_string(skipped) +
                     " malformed entries");
    }

    // A file that reads but cannot be written would fail every save for ever: find out now,
    // with a write that is rolled back.
    if (!Exec(db.get(), "BEGIN IMMEDIATE", &result.error)) return failed();
    if (!Exec(db.get(), "PRAGMA user_version = 1", &result.error)) {
        LoadResult out = failed();
        Exec(db.get(), "ROLLBACK", nullptr);
        return out;
    }
    Exec(db.get(), "ROLLBACK", nullptr);
    result.db = std::move(db);
    return result;
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Damaged stores kept for inspection; older ones are removed, so a store that is damaged at
// every start cannot fill the disk.
constexpr size_t kKeptAside = 3;

constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm"};

// Moves a damaged store, and any journal SQLite left beside it, out of the way under a name
// that keeps them together: "<file>.corrupt-<stamp>" and "<file>.corrupt-<stamp>-journal".
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
    const std::string stamp = Timestamp();
    fs::path aside;
    std::error_code ec;
    for (int n = 1;; ++n) {
        aside = file;
        aside += ".corrupt-" + stamp + (n > 1 ? "-" + std::to_string(n) : "");
        if (!fs::exists(fs::symlink_status(aside, ec))) break;
    }
    fs::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    for (const char* suffix : kCompanions) {
        fs::path from = file;
        from += suffix;
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        fs::path to = aside;
        to += suffix;
        fs::rename(from, to, ec);
        // A journal that will not move would be replayed into the fresh store: drop it.
        if (ec) fs::remove(from, ec);
    }
    return aside;
}

// Keeps the newest kKeptAside moved-aside stores of `file` (with their journals) and removes
// the rest. Names sort by their stamp, then by the number added within one second.
void PruneAside(const fs::path& file) {
    const std::string prefix = file.filename().string() + ".corrupt-";
    struct Aside {
        std::string stamp;
        int n = 1;
        std::vector<fs::path> files;
    };
    std::map<std::string, Aside> found;  // by the name without its journal suffix
    std::error_code ec;
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!name.starts_with(prefix) || !fs::is_regular_file(it->symlink_status(ec))) continue;
        std::string base = name;
        for (std::string_view suffix : kCompanions)
            if (base.ends_with(suffix)) base.resize(base.size() - suffix.size());
        Aside& aside = found[base];
        aside.files.push_back(it->path());
        const std::string rest = base.substr(prefix.size());
        aside.stamp = rest.substr(0, 15);
        if (rest.size() > 16 && rest[15] == '-') aside.n = std::atoi(rest.c_str() + 16);
    }
    if (found.size() <= kKeptAside) return;
    std::vector<const Aside*> order;
    for (const auto& [base, aside] : found) order.push_back(&aside);
    std::sort(order.begin(), order.end(), [](const Aside* a, const Aside* b) {
        return a->stamp != b->stamp ? a->stamp > b->stamp : a->n > b->n;
    });
    for (size_t i = kKeptAside; i < order.size(); ++i)
        for (const fs::path& old : order[i]->files) fs::remove(old, ec);
}

// Removes a store file that this open created, with its journal, so that a failed start
// leaves nothing behind.
void RemoveCreated(const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);
    for (const char* suffix : kCompanions) {
        fs::path companion = file;
        companion += suffix;
        fs::remove(companion, ec);
    }
}

void Reset(Store& st) {
    st.db.reset();
    st.values.clear();
    st.dirty.clear();
    st.cleared = false;
    st.label.clear();
    st.problem.clear();
    st.open = false;
}

// Notes that this session cannot save: `reason` is the short sentence for the player, `detail`
// the whole story for the log.
void NotSaving(Store& st, std::string reason, const std::string& detail) {
    st.problem = std::move(reason);
    log::Error("preference store " + st.label + " " + detail +
               "; progress will not be saved this session");
}

bool SaveLocked(Store& st);

void OpenLocked(Store& st, const fs::path& file) {
    Reset(st);
    st.open = true;
    st.label = file.string();

    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    const fs::file_status status = fs::symlink_status(file, ec);
    const bool existed = fs::exists(status);
    // Only a store file of ours is ever moved aside; a folder or a device in its place is the
    // player's, not ours.
    if (existed && !fs::is_regular_file(status) && !fs::is_symlink(status)) {
        NotSaving(st, "the preference store's path is not a file",
                  "is not a regular file (it is left as it is)");
        return;
    }

    LoadResult loaded = Load(file, st.values, st.lockWait);
    if (loaded.db) {
        st.db = std::move(loaded.db);
        return;
    }
    switch (loaded.fault) {
        case Fault::Busy:
            // The values read before the lock got in the way stay readable; writing them back
            // could undo what the other process saves.
            if (!loaded.valuesRead) st.values.clear();
            NotSaving(
                st, "the preference store is in use by another process",
                "is in use by another process (" + loaded.error + "); the file is left as it is");
            return;
        case Fault::DiskFull:
            if (!existed) RemoveCreated(file);
            if (!loaded.valuesRead) st.values.clear();
            NotSaving(st, "the disk is full",
                      "cannot be written: disk full (" + loaded.error + ")");
            return;
        case Fault::None:  // never without a store; treated as the cautious case
        case Fault::Other:
            if (!existed) RemoveCreated(file);
            if (!loaded.valuesRead) st.values.clear();
            NotSaving(st, "the data folder cannot be written",
                      "cannot be opened for writing (" + loaded.error + ")");
            return;
        case Fault::Damaged:
            break;
    }

    // The file is damaged: keep it for inspection, start over, and carry across whatever could
    // still be read from it.
    ValueMap carried = loaded.valuesRead ? std::move(st.values) : ValueMap{};
    st.values.clear();
    if (!fs::is_regular_file(status)) {
        NotSaving(
            st, "the preference store is damaged",
            "is damaged (" + loaded.error + ") and is not a regular file, so it is left as it is");
        st.values = std::move(carried);
        return;
    }
    std::string moveError;
    const auto aside = MoveAside(file, moveError);
    if (!aside) {
        NotSaving(
            st, "the preference store is damaged",
            "is damaged (" + loaded.error + ") and cannot be moved aside (" + moveError + ")");
        st.values = std::move(carried);
        return;
    }
    PruneAside(file);
    LoadResult fresh = Load(file, st.values, st.lockWait);
    if (!fresh.db) {
        if (fresh.fault != Fault::Busy) RemoveCreated(file);
        st.values = std::move(carried);
        NotSaving(st,
                  fresh.fault == Fault::DiskFull ? "the disk is full"
                                                 : "a new preference store cannot be made",
                  "was damaged (" + loaded.error + ") and moved to " + aside->string() +
                      ", but a fresh one cannot be made (" +
                      (fresh.fault == Fault::DiskFull ? "disk full: " : "") + fresh.error + ")");
        return;
    }
    st.db = std::move(fresh.db);
    std::string kept;
    if (!carried.empty()) {
        for (const auto& [key, value] : carried) st.dirty.insert(key);
        st.values = std::move(carried);
        kept = SaveLocked(st) ? "; its " + std::to_string(st.values.size()) + " values were kept"
                              : "; its values are kept in memory";
    }
    log::Warning("preference store " + file.string() + " is damaged (" + loaded.error +
                 "); moved it to " + aside->string() + " and started a fresh one" + kept);
}

fs::path DefaultFile() {
    return paths::DataDir() / "prefs.sqlite";
}

// Every entry point holds the lock and makes sure a store is open, opening the default one
// on first use.
Store& Locked(std::unique_lock<std::mutex>& lock) {
    Store& st = store();
    lock = std::unique_lock(st.mutex);
    if (!st.open) OpenLocked(st, DefaultFile());
    return st;
}

template <typename T>
void Set(std::string_view key, T&& value) {
    std::unique_lock<std::mutex> lock;
    Store& st = Locked(lock);
    auto it = st.values.find(key);
    if (it == st.values.end()) {
        st.values.emplace(std::string(key),
                          Value(std::in_place_type<std::decay_t<T>>, std::forward<T>(value)));
    } else {
        it->second = Value(std::in_place_type<std::decay_t<T>>, std::forward<T>(value));
    }
    if (!st.dirty.contains(key)) st.dirty.emplace(key);
}

template <typename T, typename D>
T Get(std::string_view key, D&& defaultValue) {
    std::unique_lock<std::mutex> lock;
    Store& st = Locked(lock);
    auto it = st.values.find(key);
    if (it != st.values.end()) {
        if (const T* v = std::get_if<T>(&it->second)) return *v;
    }
    return T(std::forward<D>(defaultValue));
}

// The save journal of the kill soak (tools/soak --kill): with ARK_SAVE_JOURNAL naming a file,
// each save appends the table as the commit will leave it ("pending", its rows, "end") before
// it commits and "done" after. A kill between the two leaves either state on disk, so the soak
// can tell a save cut short from a save lost. Rows are rendered by SQLite itself, as the
// sqlite3 shell renders the same query, so both sides compare as text.
void Journal(sqlite3* db, bool pending) {
    static const char* const path = std::getenv("ARK_SAVE_JOURNAL");
    if (!path || !*path) return;
    std::string text = pending ? "pending\n" : "done\n";
    if (pending) {
        Stmt rows = Prepare(
            db, "SELECT hex(key) || '|' || kind || '|' || quote(value) FROM prefs ORDER BY key",
            nullptr);
        while (rows && sqlite3_step(rows.get()) == SQLITE_ROW) {
            const auto* row = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 0));
            text += row ? row : "";
            text += '\n';
        }
        text += "end\n";
    }
    // One write to a file opened for appending: a kill leaves the record whole or absent.
    const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    [[maybe_unused]] const ssize_t written = ::write(fd, text.data(), text.size());
    ::close(fd);
}

bool SaveLocked(Store& st) {
    if (!st.db) {
        log::Error("preferences not saved: no store file is open (" + st.label +
                   (st.problem.empty() ? "" : ": " + st.problem) + ")");
        return false;
    }
    if (st.dirty.empty() && !st.cleared) return true;

    sqlite3* db = st.db.get();
    std::string error;
    auto fail = [&] {
        if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK", nullptr);
        log::Error("cannot save preferences to " + st.label + ": " + error +
                   " (the changes are kept in memory)");
        return false;
    };

    if (!Exec(db, "BEGIN IMMEDIATE", &error)) return fail();
    if (st.cleared && !Exec(db, "DELETE FROM prefs", &error)) return fail();
    Stmt upsert =
        Prepare(db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", &error);
    Stmt erase = Prepare(db, "DELETE FROM prefs WHERE key = ?1", &error);
    if (!upsert || !erase) return fail();

    for (const std::string& key : st.dirty) {
        auto it = st.values.find(key);
        sqlite3_stmt* stmt = it == st.values.end() ? erase.get() : upsert.get();
        sqlite3_reset(stmt);
        int rc = BindBytes(stmt, 1, key);
        if (it != st.values.end()) {
            const Value& value = it->second;
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 2, static_cast<int>(value.index()));
            if (rc == SQLITE_OK) {
                if (const int* i = std::get_if<int>(&value)) {
                    rc = sqlite3_bind_int(stmt, 3, *i);
                } else if (const float* f = std::get_if<float>(&value)) {
                    rc = sqlite3_bind_double(stmt, 3, *f);
                } else {
                    rc = BindBytes(stmt, 3, std::get<std::string>(value));
                }
            }
        }
        if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) {
            error = ErrorText(db);
            return fail();
        }
    }
    upsert.reset();
    erase.reset();
    Journal(db, true);
    if (!Exec(db, "COMMIT", &error)) return fail();
    Journal(db, false);

    st.dirty.clear();
    st.cleared = false;
#ifdef __EMSCRIPTEN__
    // The browser keeps the store file in memory: write it through to lasting storage now, or
    // a page closed before the next periodic sync loses this save.
    EM_ASM({
        if (Module.arkPersist) Module.arkPersist();
    });
#endif
    return true;
}

}  // namespace

void PlayerPrefs::Open(const fs::path& file) {
    Store& st = store();
    std::lock_guard lock(st.mutex);
    OpenLocked(st, file);
}

void PlayerPrefs::OpenDefault() {
    Open(DefaultFile());
}

void PlayerPrefs::OpenInMemory() {
    Store& st = store();
    std::lock_guard lock(st.mutex);
    OpenLocked(st, ":memory:");
}

void PlayerPrefs::Close() {
    Store& st = store();
    std::lock_guard lock(st.mutex);
    Reset(st);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Set(key, value);
}
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return Get<int>(key, defaultValue);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Get<float>(key, defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Get<std::string>(key, defaultValue);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    std::unique_lock<std::mutex> lock;
    return Locked(lock).values.contains(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    std::unique_lock<std::mutex> lock;
    Store& st = Locked(lock);
    auto it = st.values.find(key);
    if (it == st.values.end()) return;
    st.values.erase(it);
    if (!st.dirty.contains(key)) st.dirty.emplace(key);
}

void PlayerPrefs::DeleteAll() {
    std::unique_lock<std::mutex> lock;
    Store& st = Locked(lock);
    st.values.clear();
    st.dirty.clear();
    st.cleared = true;
}

void PlayerPrefs::SetLockWait(std::chrono::milliseconds wait) {
    Store& st = store();
    std::lock_guard lock(st.mutex);
    st.lockWait = std::max(wait, std::chrono::milliseconds(0));
}

bool PlayerPrefs::Saving() {
    std::unique_lock<std::mutex> lock;
    return Locked(lock).db != nullptr;
}

std::string PlayerPrefs::Problem() {
    std::unique_lock<std::mutex> lock;
    return Locked(lock).problem;
}

bool PlayerPrefs::Save() {
    std::unique_lock<std::mutex> lock;
    return SaveLocked(Locked(lock));
}

}  // namespace ark
