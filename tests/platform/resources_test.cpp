/*
 * Checks how Resources::LoadText turns a name into file contents, using real files on disk. Before
 * each test the fixture fills a scratch folder, points the shared assets path at it and collects
 * Error-level log messages in errors_. The tests then look at both outcomes of a lookup: the text
 * returned, or an empty result with exactly one logged error, whose wording tells a missing
 * resource from a refused path.
 */
#include "platform/resources.h"

#include "platform/log.h"
#include "platform/paths.h"
#include "tests/platform/scratch_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ark::Resources;

// An assets folder with a secret file just outside it, so that a path escaping the folder
// would find something if it were not refused.
class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Write("assets/Levels/27.txt", "level 27");
        Write("assets/Config/ui.json", "{\"scale\": 2}");
        Write("assets/Plain/notes", "no extension");
        Write("assets/Order/a", "exact");
        Write("assets/Order/a.txt", "a.txt");
        Write("assets/Order/b.txt", "b.txt");
        Write("assets/Order/b.json", "b.json");
        Write("assets/Empty/blank.txt", "");
        // The explicit length of 6 keeps the bytes after the embedded NUL; without it the string
        // would end at "a".
        Write("assets/Binary/bytes.txt", std::string("a\0b\r\n\xFF", 6));
        Write("secret.txt", "secret");
        ark::paths::SetAssetsDir(dir_.path() / "assets");
        ark::log::SetSink([this](ark::log::Level level, std::string_view text) {
            if (level == ark::log::Level::Error) errors_.emplace_back(text);
        });
    }
    void TearDown() override {
        // The sink captured this fixture, so it must be replaced before the fixture is destroyed.
        ark::log::SetSink({});
        ark::paths::SetAssetsDir({});
    }

    void Write(const std::string& relative, const std::string& bytes) {
        const fs::path file = dir_.path() / relative;
        fs::create_directories(file.parent_path());
        // Binary mode keeps "\r\n" as written, and the temporary stream closes at the end of the
        // statement, so the bytes are on file before a test reads them.
        std::ofstream(file, std::ios::binary) << bytes;
    }

    ark_test::ScratchDir dir_{"resources"};
    std::vector<std::string> errors_;
};

TEST_F(ResourcesTest, FindsTheNameAsGivenThenWithTxtThenWithJson) {
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"Levels/27", "level 27"},
        {"Levels/27.txt", "level 27"},
        {"Config/ui", "{\"scale\": 2}"},
        {"Plain/notes", "no extension"},
        {"Order/a", "exact"},
        {"Order/b", "b.txt"},
        {"Empty/blank", ""},
        {"Binary/bytes", std::string("a\0b\r\n\xFF", 6)},
        {"Levels/../Levels/27", "level 27"},
        {"./Config/ui", "{\"scale\": 2}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto text = Resources::LoadText(c.name);
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, c.text);
    }
    // The message is evaluated only on failure, when errors_ has a front element.
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(ResourcesTest, MissingResourceLogsItsName) {
    // "Levels" exists but is a folder, and "levels/27" differs from a real asset only in case;
    // both must count as missing.
    for (const char* name : {"Levels/99", "Levels", "Order/c", "levels/27"}) {
        SCOPED_TRACE(name);
        errors_.clear();
        EXPECT_EQ(Resources::LoadText(name), std::nullopt);
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_NE(errors_[0].find("not found"), std::string::npos) << errors_[0];
        EXPECT_NE(errors_[0].find(std::string("\"") + name + "\""), std::string::npos)
            << errors_[0];
    }
}

TEST_F(ResourcesTest, PathsLeavingTheAssetsFolderAreRefused) {
    const std::string absoluteInside = (dir_.path() / "assets" / "Levels" / "27.txt").string();
    const std::string absoluteOutside = (dir_.path() / "secret.txt").string();
    // "../secret" would reach secret.txt once ".txt" is added. The absolute path inside the assets
    // folder is refused although its file exists. The last name is 9 characters, a NUL and "x", 11
    // in all; cut at the NUL it would become the valid "Levels/27".
    for (const std::string& name :
         {std::string("../secret"), std::string("../secret.txt"),
          std::string("Levels/../../secret"), std::string("Levels/../.."), absoluteOutside,
          absoluteInside, std::string(""), std::string("."), std::string("Levels/27\0x", 11)}) {
        SCOPED_TRACE(::testing::PrintToString(name));
        errors_.clear();
        EXPECT_EQ(Resources::LoadText(name), std::nullopt);
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_NE(errors_[0].find("refused"), std::string::npos) << errors_[0];
    }
}

}  // namespace
