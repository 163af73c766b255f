/*
 * Checks which folders the path functions choose and that the data folder gets created. The choice
 * is process-wide state: SetDataDir and SetAssetsDir override it, and an empty path drops the
 * override. The tests therefore undo their overrides, change HOME and XDG_DATA_HOME only for the
 * length of a scope, and work inside a scratch directory.
 */
#include "platform/paths.h"

#include "tests/platform/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the length of a test and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before the variable changes, because the pointer from getenv may
        // not survive setenv or unsetenv.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    // Kept as a pointer for the destructor, so the name must outlive this object; string literals
    // do.
    const char* name_;
    std::optional<std::string> old_;
};

class PathsTest : public ::testing::Test {
  protected:
    // Runs before dir_ is destroyed and keeps later tests from inheriting a data folder inside
    // this test's scratch directory.
    void TearDown() override { ark::paths::SetDataDir({}); }
    ark_test::ScratchDir dir_{"paths"};
};

TEST_F(PathsTest, DefaultDataDirFollowsXdgOnlyWhenAbsolute) {
    const fs::path home = dir_.path() / "home";
    const fs::path xdg = dir_.path() / "xdg";
    const fs::path fromHome = home / ".local" / "share" / "bubble-ark";
    struct Case {
        const char* name;
        std::optional<std::string> xdgValue;
        fs::path expected;
    };
    const Case cases[] = {
        {"absolute XDG_DATA_HOME", xdg.string(), xdg / "bubble-ark"},
        {"relative XDG_DATA_HOME", std::string("relative/data"), fromHome},
        {"empty XDG_DATA_HOME", std::string(""), fromHome},
        {"no XDG_DATA_HOME", std::nullopt, fromHome},
    };
    ScopedEnv homeEnv("HOME", home.c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both folders go first, so that finding one below proves this case created it.
        fs::remove_all(home);
        fs::remove_all(xdg);
        ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdgValue ? c.xdgValue->c_str() : nullptr);
        ark::paths::SetDataDir({});  // Forget the folder worked out for the previous case.
        EXPECT_EQ(ark::paths::DataDir(), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected)) << "the data folder is created on first use";
    }
}

TEST_F(PathsTest, ExplicitFoldersWinAndAreCreated) {
    const fs::path data = dir_.path() / "nested" / "data";
    ark::paths::SetDataDir(data);
    EXPECT_EQ(ark::paths::DataDir(), data);
    EXPECT_TRUE(fs::is_directory(data));

    const fs::path before = ark::paths::AssetsDir();
    ark::paths::SetAssetsDir(dir_.path() / "assets");
    EXPECT_EQ(ark::paths::AssetsDir(), dir_.path() / "assets");
    ark::paths::SetAssetsDir({});
    EXPECT_EQ(ark::paths::AssetsDir(), before);
}

}  // namespace
