/*
 * Drives the static PlayerPrefs store through saving, reopening, process death, damage, locking
 * and write failure, checking both what the getters return and what is left on disk. PlayerPrefs
 * is process-wide state, so the fixture points it at a scratch folder, captures the lines it logs,
 * and closes it again after each test. Most tests follow one path: open the store, set values,
 * save, close and reopen, then compare, since a reopened store can answer only from its file.
 * Harder conditions come from raw file bytes, a forked child, a second SQLite connection holding a
 * lock, and an SQLite file layer whose writes fail. Such a connection or file layer lives in an
 * inner scope, and the store is closed before that scope ends.
 */
#include "platform/player_prefs.h"

#include "platform/log.h"
#include "platform/paths.h"
#include "tests/platform/scratch_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ark::PlayerPrefs;

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened yields an empty
// string rather than an error.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the
// file, so the bytes are in place before the caller opens the store on them.
void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Each test gets its own store file and data folder, and sees the log lines the store wrote.
class PlayerPrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A lazily opened default store must land in the scratch folder, never in $HOME.
        ark::paths::SetDataDir(dir_.path() / "data");
        // Everything above or beside Info counts as a problem, so tests can demand silence or
        // exactly one complaint. The text arrives as a view and is copied into a string, because
        // it is inspected long after the log call has returned.
        ark::log::SetSink([this](ark::log::Level level, std::string_view text) {
            if (level != ark::log::Level::Info) problems_.emplace_back(text);
        });
    }
    void TearDown() override {
        // The store is closed while the sink and data folder are still the test's own, so anything
        // it logs or touches on closing stays inside the test. The sink captures this fixture and
        // has to be removed before the fixture is destroyed.
        PlayerPrefs::Close();
        ark::log::SetSink({});
        ark::paths::SetDataDir({});
    }

    // Closes without saving, so whatever was not saved beforehand is lost. Tests rely on this both
    // to prove that saved values persist and to prove that unsaved ones do not.
    void Reopen() {
        PlayerPrefs::Close();
        PlayerPrefs::Open(file_);
    }

    // Matches by prefix, so a journal lying beside a moved-aside store is counted too. Directory
    // order is unspecified; a caller that cares about order has to sort the result.
    std::vector<fs::path> MovedAside() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_.path())) {
            if (entry.path().filename().string().starts_with("prefs.sqlite.corrupt-"))
                found.push_back(entry.path());
        }
        return found;
    }

    // Declared before file_, whose initialiser uses its path; members are initialised in
    // declaration order.
    ark_test::ScratchDir dir_{"prefs"};
    fs::path file_ = dir_.path() / "prefs.sqlite";
    std::vector<std::string> problems_;
};

TEST_F(PlayerPrefsTest, SavedValuesSurviveCloseAndReopen) {
    PlayerPrefs::Open(file_);
    PlayerPrefs::SetInt("coins", 1250);
    PlayerPrefs::SetFloat("volume", 0.35f);
    PlayerPrefs::SetString("player", "Nadia");
    ASSERT_TRUE(PlayerPrefs::Save());

    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 1250);
    // The comparison is exact, so any rounding of the float on its way through the file would fail
    // the test.
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.35f);
    EXPECT_EQ(PlayerPrefs::GetString("player"), "Nadia");
    // The streamed front() is evaluated only when the expectation fails, which means the vector is
    // not empty, so a passing test never calls it on an empty vector.
    EXPECT_TRUE(problems_.empty()) << problems_.front();
}

TEST_F(PlayerPrefsTest, CloseWithoutSaveDropsEveryChangeSinceTheLastSave) {
    PlayerPrefs::Open(file_);
    PlayerPrefs::SetInt("level", 3);
    PlayerPrefs::SetString("name", "first");
    ASSERT_TRUE(PlayerPrefs::Save());

    // Covers the three kinds of change, an overwrite, a new key and a deletion, so the reopened
    // store must show 3 rather than 4, no "unsaved", and "name" back again.
    PlayerPrefs::SetInt("level", 4);
    PlayerPrefs::SetInt("unsaved", 1);
    PlayerPrefs::DeleteKey("name");
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
    EXPECT_EQ(PlayerPrefs::GetString("name"), "first");

    // DeleteAll is a change like any other: dropped too when not saved.
    PlayerPrefs::DeleteAll();
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 3);
}

// A child process writes, saves, writes more and dies without saving again. The parent must
// find exactly the saved state.
TEST_F(PlayerPrefsTest, ProcessDyingBeforeSaveKeepsThePreviousSavedState) {
    // SIGKILL ends the child at once, while _exit ends it normally but skips static destructors
    // and atexit handlers. In neither case can cleanup code perform a late save.
    enum class Death { Kill, ExitWithoutCleanup };
    for (Death death : {Death::Kill, Death::ExitWithoutCleanup}) {
        SCOPED_TRACE(death == Death::Kill ? "SIGKILL" : "_exit");
        fs::remove(file_);
        PlayerPrefs::Close();  // The child must not inherit an open connection.

        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // The child has to end inside this block; if it ran on, it would continue the test run as
        // a second copy. It makes no gtest expectations, since the parent would never see their
        // results, and reports through its exit status instead.
        if (pid == 0) {
            PlayerPrefs::Open(file_);
            PlayerPrefs::SetInt("coins", 10);
            PlayerPrefs::SetString("name", "saved");
            PlayerPrefs::SetInt("doomed", 5);
            // Status 3 fails the parent's check in both variants: it is neither a death by SIGKILL
            // nor an exit with 0. A failed first save is therefore not mistaken for lost data
            // later on.
            if (!PlayerPrefs::Save()) _exit(3);
            PlayerPrefs::SetInt("coins", 99);
            PlayerPrefs::SetString("extra", "unsaved");
            PlayerPrefs::DeleteKey("name");
            // Wipes the values in the child's memory after the save. The parent still has to find
            // all three saved keys, which shows that neither the wipe nor the key set after it
            // reached the file early.
            PlayerPrefs::DeleteAll();
            PlayerPrefs::SetInt("after-wipe", 1);
            if (death == Death::Kill) raise(SIGKILL);
            _exit(0);
        }

        // Waiting for the child ensures that it is gone, along with its locks on the file, before
        // the parent opens the same store.
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        if (death == Death::Kill) {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        } else {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }

        PlayerPrefs::Open(file_);
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 10);
        EXPECT_EQ(PlayerPrefs::GetString("name"), "saved");
        EXPECT_EQ(PlayerPrefs::GetInt("doomed"), 5);
        EXPECT_FALSE(PlayerPrefs::HasKey("extra"));
        EXPECT_FALSE(PlayerPrefs::HasKey("after-wipe"));
    }
    EXPECT_TRUE(problems_.empty()) << problems_.front();
}

// Returns the bytes of a healthy store file holding one value.
std::string HealthyStoreBytes(const fs::path& file) {
    PlayerPrefs::Open(file);
    PlayerPrefs::SetInt("old", 1);
    PlayerPrefs::Save();
    // Closing first makes sure the file is complete and no connection is open on it when it is
    // read. The file is then removed, so the caller gets the bytes and an empty place to write its
    // own variant.
    PlayerPrefs::Close();
    std::string bytes = ReadFile(file);
    fs::remove(file);
    return bytes;
}

// Overwrites the big-endian 32-bit "user version" field of an SQLite file header, which the
// store uses to recognise its own layout.
std::string WithUserVersion(std::string bytes, unsigned version) {
    // Writes bytes 60 to 63, highest first, with shifts of 24, 16, 8 and 0. Version 2 becomes 0,
    // 0, 0, 2. Using at() makes a string too short to hold the field throw instead of writing past
    // its end.
    for (int i = 0; i < 4; ++i) bytes.at(60 + i) = static_cast<char>(version >> (8 * (3 - i)));
    return bytes;
}

TEST_F(PlayerPrefsTest, DamagedStoreIsMovedAsideAndAFreshOneStarted) {
    std::string garbage;
    // A fixed formula gives the same bytes on every run: the first is 13, the second (7919 + 13) %
    // 251 = 151. The largest product, 4095 * 7919, still fits in an int.
    for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 7919 + 13) % 251);
    const std::string healthy = HealthyStoreBytes(file_);

    struct Case {
        const char* name;
        std::string bytes;
        bool valuesKept;  // what it holds can still be read, so the fresh store gets it
    };
    // A file written by a newer SQLite file format (header byte 18 above 2) reads but refuses
    // every write; its values must be carried into the fresh store.
    std::string newerFormat = healthy;
    newerFormat.at(18) = 5;
    // The explicit length 16 keeps the terminating NUL that belongs to the SQLite header string.
    // Each case except the last must lose its value, so reading "old" with default -1 gives -1
    // there, and 1 for the file whose values are carried over.
    const Case cases[] = {
        {"garbage bytes", garbage, false},
        {"database header followed by garbage", std::string("SQLite format 3\0", 16) + garbage,
         false},
        {"store of a later layout", WithUserVersion(healthy, 2), false},
        {"database of another program", WithUserVersion(healthy, 0), false},
        {"newer file format that cannot be written", newerFormat, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case moved aside, so that exactly one such file can be expected
        // below.
        for (const auto& old : MovedAside()) fs::remove(old);
        problems_.clear();
        WriteFile(file_, c.bytes);

        PlayerPrefs::Open(file_);
        // Fatal on purpose, because the lines below index problems_[0]. The same count is checked
        // again after the reopen, to show that the fresh store added no complaint of its own.
        ASSERT_EQ(problems_.size(), 1u);
        EXPECT_NE(problems_[0].find(file_.string()), std::string::npos) << problems_[0];
        EXPECT_NE(problems_[0].find("moved it to"), std::string::npos) << problems_[0];
        const auto aside = MovedAside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(aside[0]), c.bytes) << "the moved-aside file must be kept as it was";

        // The fresh store saves, and reads back without complaint.
        EXPECT_TRUE(PlayerPrefs::Saving());
        EXPECT_EQ(PlayerPrefs::GetInt("old", -1), c.valuesKept ? 1 : -1);
        PlayerPrefs::SetInt("fresh", 7);
        ASSERT_TRUE(PlayerPrefs::Save());
        Reopen();
        EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 7);
        EXPECT_EQ(PlayerPrefs::GetInt("old", -1), c.valuesKept ? 1 : -1);
        EXPECT_EQ(problems_.size(), 1u);
        PlayerPrefs::Close();
    }
}

TEST_F(PlayerPrefsTest, KeysAndValuesAreStoredVerbatim) {
    // Texts that would break a statement built by pasting strings together, act as placeholders or
    // wildcards, or be cut or altered in conversion. The one with a NUL needs its length of 10
    // spelled out (3 + 1 + 6), or the constructor would stop at "nul".
    const std::vector<std::string> texts = {
        "it's",
        "\"double\" quotes",
        "'); DROP TABLE prefs; --",
        "x' OR '1'='1",
        "?1 ?2 :name @p $v",
        "%_ like wildcards",
        "niveau \xC3\xA9t\xC3\xA9 \xE2\x9C\x93",
        "",
        std::string("nul\0inside", 10),
        std::string("\xFF\xFE not utf-8"),
    };
    PlayerPrefs::Open(file_);
    // An unrelated row that must still be there after the quoting and DROP TABLE texts have gone
    // through the store.
    PlayerPrefs::SetInt("sentinel", 42);
    for (size_t i = 0; i < texts.size(); ++i) {
        // Each text is used as a key and inside a value, and once more as part of an int key, so
        // both columns and both setters see it. The index as value shows up any two keys that were
        // confused.
        PlayerPrefs::SetString(texts[i], "value:" + texts[i]);
        PlayerPrefs::SetInt(texts[i] + "#n", static_cast<int>(i));
    }
    ASSERT_TRUE(PlayerPrefs::Save());

    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("sentinel"), 42);
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(::testing::PrintToString(texts[i]));
        EXPECT_EQ(PlayerPrefs::GetString(texts[i]), "value:" + texts[i]);
        EXPECT_EQ(PlayerPrefs::GetInt(texts[i] + "#n", -1), static_cast<int>(i));
    }
    // "nul\0inside" must not have been cut down to "nul" on the way.
    EXPECT_FALSE(PlayerPrefs::HasKey("nul"));
}

// A key answers only to the getter of the type it was last set with, before and after a
// round trip through the file.
TEST_F(PlayerPrefsTest, ValuesKeepTheirTypeAndOtherGettersReturnTheDefault) {
    enum Type { Int, Float, String };
    struct Case {
        const char* key;
        Type type;
        int i;
        float f;
        const char* s;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Chosen for values a conversion could spoil: the ends of the int range, a subnormal float
    // (1e-40 is below the smallest normal float), an infinity, a whole float that could come back
    // as an int, and strings that look like numbers.
    const Case cases[] = {
        {"int-min", Int, INT_MIN, 0, nullptr}, {"int-max", Int, INT_MAX, 0, nullptr},
        {"zero", Int, 0, 0, nullptr},          {"tenth", Float, 0, 0.1f, nullptr},
        {"tiny", Float, 0, 1e-40f, nullptr},   {"infinite", Float, 0, -inf, nullptr},
        {"whole", Float, 0, 3.0f, nullptr},    {"digits", String, 0, 0, "42"},
        {"decimal", String, 0, 0, "0.5"},      {"empty", String, 0, 0, ""},
    };
    auto check = [&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.key);
            EXPECT_TRUE(PlayerPrefs::HasKey(c.key));
            // The defaults -7, -7.5 and "dflt" differ from every stored value, so a getter of the
            // wrong type that converted the value instead of refusing it would be noticed. For
            // "digits", GetInt must return -7, not 42.
            EXPECT_EQ(PlayerPrefs::GetInt(c.key, -7), c.type == Int ? c.i : -7);
            EXPECT_EQ(PlayerPrefs::GetFloat(c.key, -7.5f), c.type == Float ? c.f : -7.5f);
            EXPECT_EQ(PlayerPrefs::GetString(c.key, "dflt"), c.type == String ? c.s : "dflt");
        }
        // Kept out of the table because NaN compares unequal even to itself, so EXPECT_EQ could
        // never pass for it.
        EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
        EXPECT_EQ(PlayerPrefs::GetInt("retyped", -1), -1);
        EXPECT_EQ(PlayerPrefs::GetString("retyped"), "now text");
        EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
        EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
        EXPECT_EQ(PlayerPrefs::GetFloat("missing"), 0.f);
        EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
        EXPECT_EQ(PlayerPrefs::GetString("missing", "fallback"), "fallback");
    };

    PlayerPrefs::Open(file_);
    for (const Case& c : cases) {
        if (c.type == Int) PlayerPrefs::SetInt(c.key, c.i);
        if (c.type == Float) PlayerPrefs::SetFloat(c.key, c.f);
        if (c.type == String) PlayerPrefs::SetString(c.key, c.s);
    }
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::SetInt("retyped", 5);
    // Saves "retyped" as an int first, so the later string has to replace a row already on disk
    // and not just a value in memory.
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetString("retyped", "now text");  // A set replaces the type as well.
    {
        SCOPED_TRACE("in memory");
        check();
    }
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    {
        SCOPED_TRACE("after reopening");
        check();
    }
}

TEST_F(PlayerPrefsTest, DeletionsPersistOnlyOnceSaved) {
    PlayerPrefs::Open(file_);
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::SetInt("c", 3);
    ASSERT_TRUE(PlayerPrefs::Save());

    // Combines deletions and sets between two saves. Only the final state of each key may reach
    // the file: "a" gone, "b" untouched, "c" at 30 and "d" never there.
    PlayerPrefs::DeleteKey("a");
    PlayerPrefs::DeleteKey("c");
    PlayerPrefs::SetInt("c", 30);  // Deleted and set again before the save: the set wins.
    PlayerPrefs::SetInt("d", 4);
    PlayerPrefs::DeleteKey("d");  // Never saved, never on disk.
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    ASSERT_TRUE(PlayerPrefs::Save());

    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));
    EXPECT_EQ(PlayerPrefs::GetInt("c"), 30);
    EXPECT_FALSE(PlayerPrefs::HasKey("d"));

    PlayerPrefs::DeleteAll();
    // Set after the wipe and before the save, so the save has to apply the wipe first and must not
    // remove "e" with it.
    PlayerPrefs::SetInt("e", 5);
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
    EXPECT_EQ(PlayerPrefs::GetInt("e"), 5);
}

TEST_F(PlayerPrefsTest, FailedSaveIsLoggedAndKeepsTheValuesInMemory) {
    const fs::path folder = dir_.path() / "vanishing";
    // Nothing in the test creates this folder, so the successful save below also shows that the
    // store creates the missing folder itself.
    PlayerPrefs::Open(folder / "prefs.sqlite");
    PlayerPrefs::SetInt("kept", 1);
    ASSERT_TRUE(PlayerPrefs::Save());

    // With its folder gone the store can no longer write its journal, so the save must fail.
    fs::remove_all(folder);
    PlayerPrefs::SetInt("kept", 2);
    PlayerPrefs::SetString("new", "value");
    EXPECT_FALSE(PlayerPrefs::Save());
    ASSERT_EQ(problems_.size(), 1u);
    EXPECT_NE(problems_[0].find("cannot save preferences"), std::string::npos) << problems_[0];
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 2);
    EXPECT_EQ(PlayerPrefs::GetString("new"), "value");
}

TEST_F(PlayerPrefsTest, FirstUseWithoutOpenOpensTheDefaultStore) {
    // Makes sure no store is open, so that SetInt has to open the default one in the data folder
    // chosen by SetUp. After the second Close a getter has to do the same, and finds the saved 11.
    PlayerPrefs::Close();
    PlayerPrefs::SetInt("lazy", 11);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(fs::exists(dir_.path() / "data" / "prefs.sqlite"));

    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::GetInt("lazy"), 11);
}

TEST_F(PlayerPrefsTest, InMemoryStoreForgetsEverythingOnClose) {
    PlayerPrefs::OpenInMemory();
    PlayerPrefs::SetString("k", "v");
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::GetString("k"), "v");
    // Opens a second in-memory store with no Close in between; it must start empty. The final
    // check shows that neither store fell back to the default file.
    PlayerPrefs::OpenInMemory();
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    EXPECT_FALSE(fs::exists(dir_.path() / "data" / "prefs.sqlite"));
}

// Another process's connection holding the store in a transaction. EXCLUSIVE keeps even
// readers out; IMMEDIATE lets them read but not write.
class OtherProcessLock {
  public:
    // The connection belongs to the test's own process, but SQLite arbitrates locks between
    // separate connections there as well. The caller's begin statement decides which lock is taken
    // and held until destruction.
    OtherProcessLock(const fs::path& file, const char* begin) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, begin, nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~OtherProcessLock() {
        // Ends the transaction without a change, so the file keeps its bytes and its next user
        // finds it unlocked.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    OtherProcessLock(const OtherProcessLock&) = delete;
    OtherProcessLock& operator=(const OtherProcessLock&) = delete;

  private:
    sqlite3* db_ = nullptr;
};

TEST_F(PlayerPrefsTest, LockedStoreIsLeftAloneAndTheSessionRunsWithoutSaving) {
    struct Case {
        const char* begin;
        bool readable;  // whether the values can still be read while it is held
    };
    const Case cases[] = {{"BEGIN EXCLUSIVE", false}, {"BEGIN IMMEDIATE", true}};
    // Opening a locked store waits for the lock before giving up, so a short wait keeps the test
    // quick. The setting is not part of the fixture, and TearDown leaves it alone, so the test
    // sets a longer one at its end.
    PlayerPrefs::SetLockWait(std::chrono::milliseconds(20));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.begin);
        PlayerPrefs::Open(file_);
        PlayerPrefs::SetInt("coins", 40);
        ASSERT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::Close();
        // Read before the lock is taken, and compared after it is released. On POSIX systems,
        // closing any descriptor of a file drops the process's locks on it, so reading the file in
        // between could undo the lock under test.
        const std::string before = ReadFile(file_);
        problems_.clear();
        {
            OtherProcessLock lock(file_, c.begin);
            PlayerPrefs::Open(file_);
            ASSERT_EQ(problems_.size(), 1u);
            EXPECT_NE(problems_[0].find("in use by another process"), std::string::npos)
                << problems_[0];
            EXPECT_NE(problems_[0].find("will not be saved"), std::string::npos) << problems_[0];
            EXPECT_FALSE(PlayerPrefs::Saving());
            EXPECT_FALSE(PlayerPrefs::Problem().empty());
            // Under EXCLUSIVE the values cannot be read and the default -1 comes back; under
            // IMMEDIATE the saved 40 is readable, although saving is off in both cases.
            EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), c.readable ? 40 : -1);
            // A value that must not reach the disk: once the lock is gone, the reopened store has
            // to return 40, not 0.
            PlayerPrefs::SetInt("coins", 0);
            EXPECT_FALSE(PlayerPrefs::Save());
            PlayerPrefs::Close();
        }
        EXPECT_TRUE(MovedAside().empty());
        EXPECT_EQ(ReadFile(file_), before);
        PlayerPrefs::Open(file_);
        EXPECT_TRUE(PlayerPrefs::Saving());
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 40);
    }
    PlayerPrefs::SetLockWait(std::chrono::milliseconds(2000));
}

TEST_F(PlayerPrefsTest, FolderInPlaceOfTheStoreIsNeverMovedAside) {
    fs::create_directories(file_);
    // A file inside the folder shows that the contents, and not just the folder's name, were left
    // untouched.
    WriteFile(file_ / "keep.txt", "mine");
    PlayerPrefs::Open(file_);
    ASSERT_EQ(problems_.size(), 1u);
    EXPECT_NE(problems_[0].find("not a regular file"), std::string::npos) << problems_[0];
    EXPECT_FALSE(PlayerPrefs::Saving());
    EXPECT_TRUE(MovedAside().empty());
    EXPECT_EQ(ReadFile(file_ / "keep.txt"), "mine");
    PlayerPrefs::SetInt("coins", 3);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 3);
}

TEST_F(PlayerPrefsTest, OnlyTheNewestMovedAsideStoresAreKept) {
    // Left by earlier starts, oldest first; one has its journal beside it.
    const std::vector<std::string> earlier = {"20200101-000000", "20200101-000001",
                                              "20200101-000001-2", "20200101-000001-10"};
    for (const std::string& stamp : earlier)
        WriteFile(dir_.path() / ("prefs.sqlite.corrupt-" + stamp), "x");
    // Belongs to the oldest store and must be removed with it. MovedAside would count a leftover
    // journal, and the total would be 4 instead of 3.
    WriteFile(dir_.path() / "prefs.sqlite.corrupt-20200101-000000-journal", "j");
    WriteFile(file_, "not a database, long enough to be read as a header by SQLite at all");

    PlayerPrefs::Open(file_);
    EXPECT_TRUE(PlayerPrefs::Saving());
    std::vector<std::string> names;
    for (const auto& path : MovedAside()) names.push_back(path.filename().string());
    // Plain text order, used only to give the checks fixed positions: "-10" sorts before "-2"
    // here, and the newly moved store comes last.
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "prefs.sqlite.corrupt-20200101-000001-10");
    EXPECT_EQ(names[1], "prefs.sqlite.corrupt-20200101-000001-2");
    EXPECT_FALSE(names[2].starts_with("prefs.sqlite.corrupt-2020")) << names[2];
}

// A file system whose disk is full: files can be created, but every write fails as a full
// disk does. Installed as SQLite's default for the life of the object.
class FullDisk {
  public:
    FullDisk() {
        real_ = sqlite3_vfs_find(nullptr);
        // Starts from a copy of the real file layer, so operations such as deleting files or
        // checking for them still reach the real disk. Only xOpen is replaced, which is enough to
        // wrap each file opened through it.
        vfs_ = *real_;
        vfs_.zName = "ark-full-disk";
        // SQLite allocates this many bytes for each open file. The wrapper sits at the front and
        // the real layer's own file object directly behind it, so the room for both has to be
        // requested.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pNext = nullptr;
        vfs_.pAppData = real_->pAppData;
        vfs_.xOpen = &Open;
        self_ = this;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FullDisk() {
        // Connections opened through this layer keep a pointer to vfs_, so they must be closed
        // before the object is destroyed. The real layer then becomes the default again for
        // whatever is opened next.
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
        self_ = nullptr;
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

  private:
    struct File {
        // Has to stay the first member: SQLite hands back a pointer to it, and Inner casts that
        // pointer to the whole File.
        sqlite3_file base;
        sqlite3_file* inner;
    };
    static sqlite3_file* Inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->inner; }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* outFlags) {
        File* wrapper = reinterpret_cast<File*>(file);
        wrapper->inner = reinterpret_cast<sqlite3_file*>(wrapper + 1);
        // SQLite calls xClose on a file whose open failed if its method table is set. The table
        // therefore stays null until the real open has succeeded.
        wrapper->base.pMethods = nullptr;
        const int rc = self_->real_->xOpen(self_->real_, name, wrapper->inner, flags, outFlags);
        if (rc == SQLITE_OK) wrapper->base.pMethods = &kMethods;
        return rc;
    }
    static int Close(sqlite3_file* f) { return Inner(f)->pMethods->xClose(Inner(f)); }
    static int Read(sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
        return Inner(f)->pMethods->xRead(Inner(f), out, n, at);
    }
    // The one operation that does not reach the real file. Creating, reading, locking and closing
    // still work, so the store meets the error at its first write rather than on opening a file.
    static int Write(sqlite3_file*, const void*, int, sqlite3_int64) { return SQLITE_FULL; }
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
        return Inner(f)->pMethods->xTruncate(Inner(f), size);
    }
    static int Sync(sqlite3_file* f, int flags) {
        return Inner(f)->pMethods->xSync(Inner(f), flags);
    }
    static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
        return Inner(f)->pMethods->xFileSize(Inner(f), size);
    }
    static int Lock(sqlite3_file* f, int level) {
        return Inner(f)->pMethods->xLock(Inner(f), level);
    }
    static int Unlock(sqlite3_file* f, int level) {
        return Inner(f)->pMethods->xUnlock(Inner(f), level);
    }
    static int CheckReservedLock(sqlite3_file* f, int* out) {
        return Inner(f)->pMethods->xCheckReservedLock(Inner(f), out);
    }
    static int FileControl(sqlite3_file* f, int op, void* arg) {
        return Inner(f)->pMethods->xFileControl(Inner(f), op, arg);
    }
    static int SectorSize(sqlite3_file* f) { return Inner(f)->pMethods->xSectorSize(Inner(f)); }
    static int DeviceCharacteristics(sqlite3_file* f) {
        return Inner(f)->pMethods->xDeviceCharacteristics(Inner(f));
    }
    // Version 1 tells SQLite to use none of the shared-memory or memory-mapping entries, which is
    // why the last six are null. Page writes therefore cannot go around Write through a mapping.
    static constexpr sqlite3_io_methods kMethods = {1,
                                                    &Close,
                                                    &Read,
                                                    &Write,
                                                    &Truncate,
                                                    &Sync,
                                                    &FileSize,
                                                    &Lock,
                                                    &Unlock,
                                                    &CheckReservedLock,
                                                    &FileControl,
                                                    &SectorSize,
                                                    &DeviceCharacteristics,
                                                    nullptr,
                                                    nullptr,
                                                    nullptr,
                                                    nullptr,
                                                    nullptr,
                                                    nullptr};

    // SQLite's callbacks are static and carry no object, so Open finds the real layer through this
    // pointer. It holds a single object, so two FullDisk instances must not be alive at once.
    static inline FullDisk* self_ = nullptr;
    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
};

TEST_F(PlayerPrefsTest, FullDiskWithNoStoreSaysSoAndLeavesNoFiles) {
    // The second start repeats the first on the same folder, to show that a failed start leaves
    // nothing behind that changes the next one's result or message.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start + 1));
        problems_.clear();
        {
            FullDisk full;
            PlayerPrefs::Open(file_);
            EXPECT_FALSE(PlayerPrefs::Saving());
            // Has to come before the end of the scope, while the file layer the connection was
            // opened with is still registered.
            PlayerPrefs::Close();
        }
        ASSERT_EQ(problems_.size(), 1u);
        EXPECT_NE(problems_[0].find("disk full"), std::string::npos) << problems_[0];
        EXPECT_EQ(problems_[0].find("damaged"), std::string::npos) << problems_[0];
        // Counts every entry in the scratch folder, so an empty store file, a journal or a
        // moved-aside copy would each fail the test.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 0);
    }
}

}  // namespace
