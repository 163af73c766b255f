#include "platform/player_prefs.h"

#include "platform/log.h"
#include "platform/paths.h"

#include <sqlite3.h>

#include <ctime>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <variant>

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

// Opens `file` as a store of ours and reads every entry. On failure `error` says why and the
// caller decides whether the file is to blame.
Db Load(const fs::path& file, ValueMap& values, std::string& error) {
    values.clear();
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) {
        error = ErrorText(db.get());
        return nullptr;
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), 2000);

    // A rollback journal with full syncs: a commit is on disk when it returns, and a kill
    // mid-commit is undone from the journal the next time the file is opened. These are the
    // first reads of the file, so a file that is not a database fails here.
    if (!Exec(db.get(), "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL;", &error))
        return nullptr;

    {
        Stmt check = Prepare(db.get(), "PRAGMA quick_check", &error);
        if (!check) return nullptr;
        if (sqlite3_step(check.get()) != SQLITE_ROW) {
            error = ErrorText(db.get());
            return nullptr;
        }
        const std::string verdict = ColumnBytes(check.get(), 0);
        if (verdict != "ok") {
            error = "integrity check failed: " + verdict;
            return nullptr;
        }
    }

    const auto version = QueryInt(db.get(), "PRAGMA user_version", &error);
    if (!version) return nullptr;
    if (*version == 0) {
        // Version 0 is a brand-new file, unless it already holds tables of someone else's.
        const auto tables =
            QueryInt(db.get(), "SELECT count(*) FROM sqlite_schema WHERE type = 'table'", &error);
        if (!tables) return nullptr;
        if (*tables != 0) {
            error = "not a preference store (it holds other tables)";
            return nullptr;
        }
        if (!Exec(db.get(), "BEGIN IMMEDIATE", &error)) return nullptr;
        if (!Exec(db.get(), kCreateSchema, &error) || !Exec(db.get(), "COMMIT", &error)) {
            Exec(db.get(), "ROLLBACK", nullptr);
            return nullptr;
        }
        return db;
    }
    if (*version != kSchemaVersion) {
        error = "unknown store layout version " + std::to_string(*version);
        return nullptr;
    }

    Stmt rows = Prepare(db.get(), "SELECT key, kind, value FROM prefs", &error);
    if (!rows) return nullptr;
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
        error = ErrorText(db.get());
        values.clear();
        return nullptr;
    }
    if (skipped > 0) {
        log::Warning("preference store " + file.string() + ": ignored " + std::to_string(skipped) +
                     " malformed entries");
    }
    return db;
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Moves an unreadable store, and any journal SQLite left beside it, out of the way under a
// name that keeps them together: "<file>.corrupt-<stamp>" and "<file>.corrupt-<stamp>-journal".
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
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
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

void Reset(Store& st) {
    st.db.reset();
    st.values.clear();
    st.dirty.clear();
    st.cleared = false;
    st.label.clear();
    st.open = false;
}

void OpenLocked(Store& st, const fs::path& file) {
    Reset(st);
    st.open = true;
    st.label = file.string();

    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

    std::string error;
    st.db = Load(file, st.values, error);
    if (st.db) return;

    // The file is there but unusable: keep it for inspection and start over.
    if (fs::exists(fs::symlink_status(file, ec))) {
        std::string moveError;
        const auto aside = MoveAside(file, moveError);
        if (!aside) {
            log::Error("preference store " + file.string() + " is unreadable (" + error +
                       ") and cannot be moved aside (" + moveError +
                       "); preferences will not be saved this session");
            return;
        }
        log::Warning("preference store " + file.string() + " is unreadable (" + error +
                     "); moved it to " + aside->string() + " and started a fresh one");
        st.db = Load(file, st.values, error);
        if (st.db) return;
    }
    log::Error("cannot open preference store " + file.string() + " (" + error +
               "); preferences will not be saved this session");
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

bool SaveLocked(Store& st) {
    if (!st.db) {
        log::Error("preferences not saved: no store file is open (" + st.label + ")");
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
    if (!Exec(db, "COMMIT", &error)) return fail();

    st.dirty.clear();
    st.cleared = false;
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

bool PlayerPrefs::Save() {
    std::unique_lock<std::mutex> lock;
    return SaveLocked(Locked(lock));
}

}  // namespace ark
