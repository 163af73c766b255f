#include "platform/player_prefs.h"

#include "platform/log.h"
#include "platform/paths.h"
#include "tests/platform/scratch_dir.h"

#include <gtest/gtest.h>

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

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Each test gets its own store file and data folder, and sees the log lines the store wrote.
class PlayerPrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A lazily opened default store must land in the scratch folder, never in $HOME.
        ark::paths::SetDataDir(dir_.path() / "data");
        ark::log::SetSink([this](ark::log::Level level, std::string_view text) {
            if (level != ark::log::Level::Info) problems_.emplace_back(text);
        });
    }
    void TearDown() override {
        PlayerPrefs::Close();
        ark::log::SetSink({});
        ark::paths::SetDataDir({});
    }

    void Reopen() {
        PlayerPrefs::Close();
        PlayerPrefs::Open(file_);
    }

    std::vector<fs::path> MovedAside() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_.path())) {
            if (entry.path().filename().string().starts_with("prefs.sqlite.corrupt-"))
                found.push_back(entry.path());
        }
        return found;
    }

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
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.35f);
    EXPECT_EQ(PlayerPrefs::GetString("player"), "Nadia");
    EXPECT_TRUE(problems_.empty()) << problems_.front();
}

TEST_F(PlayerPrefsTest, CloseWithoutSaveDropsEveryChangeSinceTheLastSave) {
    PlayerPrefs::Open(file_);
    PlayerPrefs::SetInt("level", 3);
    PlayerPrefs::SetString("name", "first");
    ASSERT_TRUE(PlayerPrefs::Save());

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
    enum class Death { Kill, ExitWithoutCleanup };
    for (Death death : {Death::Kill, Death::ExitWithoutCleanup}) {
        SCOPED_TRACE(death == Death::Kill ? "SIGKILL" : "_exit");
        fs::remove(file_);
        PlayerPrefs::Close();  // The child must not inherit an open connection.

        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            PlayerPrefs::Open(file_);
            PlayerPrefs::SetInt("coins", 10);
            PlayerPrefs::SetString("name", "saved");
            PlayerPrefs::SetInt("doomed", 5);
            if (!PlayerPrefs::Save()) _exit(3);
            PlayerPrefs::SetInt("coins", 99);
            PlayerPrefs::SetString("extra", "unsaved");
            PlayerPrefs::DeleteKey("name");
            PlayerPrefs::DeleteAll();
            PlayerPrefs::SetInt("after-wipe", 1);
            if (death == Death::Kill) raise(SIGKILL);
            _exit(0);
        }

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
    PlayerPrefs::Close();
    std::string bytes = ReadFile(file);
    fs::remove(file);
    return bytes;
}

// Overwrites the big-endian 32-bit "user version" field of an SQLite file header, which the
// store uses to recognise its own layout.
std::string WithUserVersion(std::string bytes, unsigned version) {
    for (int i = 0; i < 4; ++i) bytes.at(60 + i) = static_cast<char>(version >> (8 * (3 - i)));
    return bytes;
}

TEST_F(PlayerPrefsTest, UnreadableStoreIsMovedAsideAndAFreshOneStarted) {
    std::string garbage;
    for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 7919 + 13) % 251);
    const std::string healthy = HealthyStoreBytes(file_);

    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"garbage bytes", garbage},
        {"database header followed by garbage", std::string("SQLite format 3\0", 16) + garbage},
        {"store of a later layout", WithUserVersion(healthy, 2)},
        {"database of another program", WithUserVersion(healthy, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& old : MovedAside()) fs::remove(old);
        problems_.clear();
        WriteFile(file_, c.bytes);

        PlayerPrefs::Open(file_);
        ASSERT_EQ(problems_.size(), 1u);
        EXPECT_NE(problems_[0].find(file_.string()), std::string::npos) << problems_[0];
        EXPECT_NE(problems_[0].find("moved it to"), std::string::npos) << problems_[0];
        const auto aside = MovedAside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(aside[0]), c.bytes) << "the moved-aside file must be kept as it was";

        // The fresh store starts empty, saves, and reads back without complaint.
        EXPECT_FALSE(PlayerPrefs::HasKey("old"));
        PlayerPrefs::SetInt("fresh", 7);
        ASSERT_TRUE(PlayerPrefs::Save());
        Reopen();
        EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 7);
        EXPECT_EQ(problems_.size(), 1u);
        PlayerPrefs::Close();
    }
}

TEST_F(PlayerPrefsTest, KeysAndValuesAreStoredVerbatim) {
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
    PlayerPrefs::SetInt("sentinel", 42);
    for (size_t i = 0; i < texts.size(); ++i) {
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
            EXPECT_EQ(PlayerPrefs::GetInt(c.key, -7), c.type == Int ? c.i : -7);
            EXPECT_EQ(PlayerPrefs::GetFloat(c.key, -7.5f), c.type == Float ? c.f : -7.5f);
            EXPECT_EQ(PlayerPrefs::GetString(c.key, "dflt"), c.type == String ? c.s : "dflt");
        }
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
    PlayerPrefs::OpenInMemory();
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    EXPECT_FALSE(fs::exists(dir_.path() / "data" / "prefs.sqlite"));
}

}  // namespace
