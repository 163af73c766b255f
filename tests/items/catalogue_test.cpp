/*
 * Checks the readers of the item catalogue and the settings, first on plain text and then through
 * LevelEditorBase on files in a directory. The reader tests hand a string to ReadCatalogue or
 * ReadSettings and compare either the parsed values or the place and reason in the error text. The
 * settings object tests need the engine: their fixture collects logged errors, and UseAssets has
 * to write its files before anything loads. The assets directory and the log sink outlive a single
 * test, so the fixture puts them back. The last tests fill a catalogue by hand and compare look-up
 * results by address.
 */
#include "items/catalogue_reader.h"
#include "items/level_editor_base.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "tests/platform/scratch_dir.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A valid catalogue around the given entries, which become codes 7, 8, … Each entry sits
// alone on its line, from line 9, so that a position inside it is easy to state.
std::string CatalogueWith(const std::vector<std::string>& entries) {
    std::string text = "{\"items\": [\n{\"code\": 0, \"Tag\": \"empty\"},\n";
    for (const char* color : {"BLUE", "GREEN", "RED", "VIOLET", "YELLOW", "ORANGE"})
        text += std::string("{\"color\": \"") + color + "\", \"itemType\": \"Simple\"},\n";
    for (const std::string& entry : entries) text += entry + ",\n";
    // The colour lines end in the same two characters, so this also works when no entries are
    // given. Left in place, the comma would make the reader refuse the text as having a trailing
    // comma.
    text.resize(text.size() - 2);  // the last ",\n"
    return text + "\n]}\n";
}

TEST(CatalogueReader, ShippedCatalogueHasEveryKindLevelsNeed) {
    // Drops any assets directory set earlier, so that the load does not pick up another test's
    // files.
    ark::paths::SetAssetsDir({});
    LevelEditorData data;
    ASSERT_EQ(LevelEditorBase::LoadPackagedData(data), "");
    const auto& items = data.items;
    // Stops the test here on a short list, because items[0] below would read outside an empty one.
    ASSERT_GT(items.size(), 20u);
    EXPECT_EQ(items[0].color, ItemColor{});
    EXPECT_TRUE(items[0].sprite.empty());

    const auto has = [&](auto pred) { return std::any_of(items.begin(), items.end(), pred); };
    for (ItemColor c : kBallColors) {
        EXPECT_TRUE(has([&](const ItemKind& k) {
            return k.itemType == ItemTypes::Simple && k.color == c &&
                   k.sprite == "ball_" + std::string(NameOf(c));
        })) << NameOf(c);
        EXPECT_TRUE(has([&](const ItemKind& k) {
            return k.itemType == ItemTypes::Cub && k.color == c &&
                   k.sprite == "pet_" + std::string(NameOf(c));
        })) << NameOf(c);
    }
    // Walks the power-ups by number, 1 to 7, so renumbering the enum changes what this loop asks
    // for. The number is streamed because the failure text would not name the power-up otherwise.
    for (int p = 1; p <= 7; ++p) {
        EXPECT_TRUE(has([&](const ItemKind& k) {
            return k.itemType == ItemTypes::Extra && k.powerUp == static_cast<Powerups>(p);
        })) << p;
    }
    for (ItemTypes t : {ItemTypes::Breakable, ItemTypes::ColorBreakable, ItemTypes::centerball,
                        ItemTypes::BlackHole, ItemTypes::Rotation})
        EXPECT_TRUE(has([&](const ItemKind& k) { return k.itemType == t; })) << NameOf(t);
    EXPECT_TRUE(has([](const ItemKind& k) { return k.color == ItemColor::Unbreakable; }));
    EXPECT_TRUE(has([](const ItemKind& k) {
        return k.itemType == ItemTypes::Simple && k.color == ItemColor::random;
    }));
    // A two-layer shell opens into a one-layer shell, which opens into a ball.
    EXPECT_TRUE(has([&](const ItemKind& k) {
        // Only shells go on to the index below. The index is used unchecked, which relies on the
        // reader having refused numbers outside the catalogue, as the case with 40 shows further
        // down.
        if (k.itemType != ItemTypes::Breakable) return false;
        const ItemKind& inner = items[static_cast<size_t>(k.appearBallAfterDestroyNum)];
        return inner.itemType == ItemTypes::Breakable &&
               IsColorBallType(
                   items[static_cast<size_t>(inner.appearBallAfterDestroyNum)].itemType);
    }));
    EXPECT_EQ(data.CapOfLife, 5);
    EXPECT_FALSE(data.adsEvents.empty());
}

TEST(CatalogueReader, ReadsEveryFieldAndDefaults) {
    // The first entry states its code and the second leaves it out; both are valid, since an
    // entry's place in the list gives the code. The shell opens into 3, which is the RED ball that
    // CatalogueWith puts there.
    const auto result = ReadCatalogue(
        CatalogueWith({R"({"code": 7, "Tag": "shell", "sprite": "shell_1", "itemType": "Breakable",
 "attachment": "Prefabs/Glow", "applyingAttachment": "Behind",
 "onDestroyEffect": "Particles/BubbleExplosion", "appearBallAfterDestroyNum": 3, "score": 25})",
                       R"({"itemType": "Extra", "powerUp": "AcidBall"})"}),
        "catalogue.json");
    ASSERT_TRUE(result) << result.error;
    // Code 0, six colours and the two entries given here make nine.
    ASSERT_EQ(result.items.size(), 9u);
    const ItemKind& shell = result.items[7];
    EXPECT_EQ(shell.Tag, "shell");
    EXPECT_EQ(shell.sprite, "shell_1");
    EXPECT_EQ(shell.itemType, ItemTypes::Breakable);
    EXPECT_EQ(shell.attachment, "Prefabs/Glow");
    EXPECT_EQ(shell.applyingAttachment, ApplyingAttachmentTypes::Behind);
    EXPECT_EQ(shell.onDestroyEffect, "Particles/BubbleExplosion");
    EXPECT_EQ(shell.appearBallAfterDestroyNum, 3);
    EXPECT_EQ(shell.score, 25);
    const ItemKind& acid = result.items[8];
    EXPECT_EQ(acid.powerUp, Powerups::AcidBall);
    // The entry names no color, score or applyingAttachment, so these three checks pin the
    // defaults.
    EXPECT_EQ(acid.color, ItemColor{});
    EXPECT_EQ(acid.score, 10);
    EXPECT_EQ(acid.applyingAttachment, ApplyingAttachmentTypes::Replace);
}

// Each case is refused with a message built as file, line, column and reason. Faults in one value
// point at that value, while rules about the entry as a whole, such as a Cub without a color,
// point at its opening brace in column 1.
TEST(CatalogueReader, RefusesFaultyEntriesNamingFileLineAndColumn) {
    struct Case {
        std::vector<std::string> entries;  // from code 7; the fault lies in the first
        std::string marker;                // where in the first entry the message points
        std::string reason;
    };
    // With one entry the codes run from 0 to 7, which is the range quoted in the message about 40.
    // The case with two shells has codes 7 and 8 opening into each other, and its loop is reported
    // on the first of them.
    const Case cases[] = {
        {{R"({"sprite": "x", "colour": "RED"})"},
         R"("colour")",
         "item 7: unknown field \"colour\""},
        {{R"({"color": "PINK"})"}, R"("PINK")", "\"color\" must be one of BLUE, GREEN"},
        {{R"({"color": "RED", "itemType": "Bubble"})"},
         R"("Bubble")",
         "\"itemType\" must be one of"},
        {{R"({"color": 3})"}, "3", "found a number"},
        {{R"({"code": 8, "color": "RED"})"},
         "8",
         "it says code 8; entries must stay in code order"},
        {{R"({"color": "RED", "score": 2.5})"}, "2.5", "\"score\" must be a whole number"},
        {{R"({"color": "RED", "score": "10"})"}, R"("10")", "\"score\" must be a whole number"},
        {{R"({"color": "RED", "score": -5})"}, "-5", "\"score\" must lie in 0 to"},
        {{R"({"itemType": "Extra"})"}, "{", "an Extra ball needs a powerUp"},
        {{R"({"color": "RED", "powerUp": "FIRE"})"}, "{", "only Extra balls carry a powerUp"},
        {{R"({"itemType": "Cub"})"}, "{", "a Cub ball needs a color"},
        {{R"({"itemType": "Breakable", "appearBallAfterDestroyNum": 40})"},
         "{",
         "appearBallAfterDestroyNum 40 is not an item (codes 0 to 7)"},
        {{R"({"itemType": "Breakable", "appearBallAfterDestroyNum": 7})"},
         "{",
         "the shell opens round a loop (7 -> 7)"},
        {{R"({"itemType": "Breakable", "appearBallAfterDestroyNum": 8})",
          R"({"itemType": "Breakable", "appearBallAfterDestroyNum": 7})"},
         "{",
         "(7 -> 8 -> 7)"},
        {{R"({"color": "RED",})"}, "}", "trailing comma"},
        {{R"("RED")"}, R"("RED")", "item 7 must be an object, found a string"},
    };
    for (const Case& c : cases) {
        const auto result = ReadCatalogue(CatalogueWith(c.entries), "catalogue.json");
        // Ends the whole test at the first text that is wrongly accepted, because the error checks
        // below would then have nothing to compare.
        ASSERT_FALSE(result) << c.entries[0];
        // A refusal hands back no items, not even the valid ones read before the fault.
        EXPECT_TRUE(result.items.empty());
        // The entry starts its line, so the index plus one is the column: "colour" with its quotes
        // is found at index 16 and gives column 17. The search takes the first occurrence, so a
        // marker must not appear earlier in the entry. A marker that is missing altogether gives
        // column 0 and fails the comparison.
        const std::string where = "catalogue.json: line 9, column " +
                                  std::to_string(c.entries[0].find(c.marker) + 1) + ": ";
        // Searching backwards from position 0 can match at the very start only, which makes this a
        // prefix test.
        EXPECT_EQ(result.error.rfind(where, 0), 0u) << result.error << "\nwanted " << where;
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
    }
}

// Shells that open one into the next: a loop is named from its lowest code however it is
// reached, and a long chain that ends is accepted.
TEST(CatalogueReader, ChainsOfShellsAreFollowedOnce) {
    // Code 7 opens into 9, 8 into 9 and 9 into 8. Following from 7 enters the loop at 9, yet the
    // message must begin at 8, the lowest code in it; 7 leads into the loop but is not part of it.
    const auto looped = ReadCatalogue(
        CatalogueWith({R"({"itemType": "Breakable", "appearBallAfterDestroyNum": 9})",
                       R"({"itemType": "Breakable", "appearBallAfterDestroyNum": 9})",
                       R"({"itemType": "Breakable", "appearBallAfterDestroyNum": 8})"}),
        "catalogue.json");
    ASSERT_FALSE(looped);
    EXPECT_NE(looped.error.find("item 8: the shell opens round a loop (8 -> 9 -> 8)"),
              std::string::npos)
        << looped.error;

    std::vector<std::string> chain;
    // Makes 3000 shells with codes 7 to 3006, each opening into the next code. The last one points
    // at 3007, which exists only because the RED ball is added after the loop.
    for (int code = 7; code < 3007; ++code)
        chain.push_back(R"({"itemType": "Breakable", "appearBallAfterDestroyNum": )" +
                        std::to_string(code + 1) + "}");
    chain.push_back(R"({"color": "RED"})");
    const auto long_chain = ReadCatalogue(CatalogueWith(chain), "catalogue.json");
    EXPECT_TRUE(long_chain) << long_chain.error;
}

TEST(CatalogueReader, RefusesFaultyCatalogues) {
    std::string noGreen = CatalogueWith({R"({"color": "RED"})"});
    // The first GREEN in the text is the colour line, so this leaves a catalogue with several RED
    // balls and no GREEN one. Column 11 in the expected message is the bracket that opens the
    // list.
    noGreen.replace(noGreen.find("GREEN"), 5, "RED");
    std::string busyZero = CatalogueWith({R"({"color": "RED"})"});
    // The 14 is the exact length of the text being replaced, quotes included. The new field gives
    // code 0 a sprite, and the error points at that field in column 13.
    busyZero.replace(busyZero.find("\"Tag\": \"empty\""), 14, "\"sprite\": \"ball_RED\"");
    // The list with one empty entry also lacks the colour balls, but the unknown field beside it
    // is what gets reported. The order of the checks is therefore part of what these cases fix.
    const std::pair<std::string, std::string> cases[] = {
        {"", "catalogue.json: line 1, column 1: the text is empty"},
        {"[]", "catalogue.json: line 1, column 1: the catalogue must be an object, found an array"},
        {"{}", "catalogue.json: line 1, column 1: the catalogue needs an \"items\" list"},
        {R"({"items": {}})", "column 11: \"items\" must be an array, found an object"},
        {R"({"items": []})", "column 11: the catalogue is empty"},
        {R"({"items": [{}], "extra": 1})", "column 17: unknown field \"extra\""},
        {noGreen, "line 1, column 11: the catalogue has no Simple ball of colour GREEN"},
        {busyZero, "line 2, column 13: item 0: code 0 stands for an empty cell"},
    };
    for (const auto& [text, message] : cases) {
        const auto result = ReadCatalogue(text, "catalogue.json");
        EXPECT_FALSE(result) << text;
        EXPECT_NE(result.error.find(message), std::string::npos)
            << result.error << "\nwanted " << message;
    }
}

TEST(SettingsReader, ReadsGivenFieldsAndKeepsTheRest) {
    // Starts from default values, since the checks for fields the text omits compare against them.
    LevelEditorData data;
    const std::string error = ReadSettings(R"({"CapOfLife": 7, "TotalTimeForRestLifeMin": 0.5,
        "showPopupScores": true, "showLandingMarker": false,
        "adsEvents": [{"gameEvent": 5, "adType": 1, "callsTreshold": 3}]})",
                                           "settings.json", data);
    ASSERT_EQ(error, "");
    EXPECT_EQ(data.CapOfLife, 7);
    EXPECT_FLOAT_EQ(data.TotalTimeForRestLifeMin, 0.5f);
    EXPECT_TRUE(data.showPopupScores);
    EXPECT_FALSE(data.showLandingMarker);
    EXPECT_EQ(data.CostIfRefill, 12);  // not in the file
    EXPECT_EQ(data.ExtraFailedMoves, 5);
    ASSERT_EQ(data.adsEvents.size(), 1u);
    EXPECT_EQ(data.adsEvents[0].gameEvent, 5);
    EXPECT_EQ(data.adsEvents[0].adType, 1);
    EXPECT_EQ(data.adsEvents[0].callsTreshold, 3);
    // The entry does not give this counter, so it has to start at zero.
    EXPECT_EQ(data.adsEvents[0].calls, 0);
}

// Every case gets its own data object, so 5 and 20 at the end of the loop are the untouched
// defaults. The case with CapOfLife 6 ahead of a faulty FirstGems matters most: the first value is
// valid, yet it must not be stored. The three rest times may each be zero, but not all at once.
TEST(SettingsReader, RefusesBadValuesAndChangesNothing) {
    const std::pair<std::string, std::string> cases[] = {
        {R"({"CapOfLife": 0})", "line 1, column 15: \"CapOfLife\" must lie in 1 to 1000"},
        {R"({"FirstGems": -1})", "\"FirstGems\" must lie in 0 to"},
        {R"({"CostIfRefill": 1.5})", "\"CostIfRefill\" must be a whole number"},
        {R"({"showPopupScores": 1})", "\"showPopupScores\" must be true or false"},
        {R"({"TotalTimeForRestLifeSec": -3})", "must lie in 0 to"},
        {R"({"TotalTimeForRestLifeHours": 0, "TotalTimeForRestLifeMin": 0,
             "TotalTimeForRestLifeSec": 0})",
         "must be longer than zero"},
        {R"({"adsEvents": [{"gameEvent": 30}]})",
         "adsEvents[0]: \"gameEvent\" must lie in 0 to 17"},
        {R"({"adsEvents": [{"when": 3}]})", "adsEvents[0]: unknown field \"when\""},
        {R"({"Lives": 5})", "unknown field \"Lives\""},
        {R"({"CapOfLife": 6, "FirstGems": "many"})", "\"FirstGems\" must be a whole number"},
        {"{\"CapOfLife\": 6\n", "line 2, column 1: expected ',' or '}'"},
    };
    for (const auto& [text, message] : cases) {
        LevelEditorData data;
        const std::string error = ReadSettings(text, "settings.json", data);
        EXPECT_EQ(error.rfind("settings.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(message), std::string::npos) << error << "\nwanted " << message;
        EXPECT_EQ(data.CapOfLife, 5) << text;  // a refused file changes nothing
        EXPECT_EQ(data.FirstGems, 20) << text;
    }
}

// Settings objects live in the engine; each test starts from a clean one.
class SettingsObjectTest : public ark::test::EngineFixture {
  protected:
    // The sink keeps errors only and copies their text into strings, since a string_view does not
    // own what it refers to.
    void SetUp() override {
        EngineFixture::SetUp();
        ark::log::SetSink([this](ark::log::Level level, std::string_view text) {
            if (level == ark::log::Level::Error) errors_.emplace_back(text);
        });
    }
    // The sink captures this fixture, so it has to be gone before the fixture is destroyed. The
    // assets path is cleared too, because it may point into this fixture's directory.
    void TearDown() override {
        ark::log::SetSink({});
        ark::paths::SetAssetsDir({});
        EngineFixture::TearDown();
    }
    // Each stream is a temporary that closes at the end of its statement, so both files are
    // complete on disk before the directory is put to use.
    void UseAssets(const std::string& catalogue, const std::string& settings) {
        std::ofstream(dir_.path() / "catalogue.json") << catalogue;
        std::ofstream(dir_.path() / "settings.json") << settings;
        ark::paths::SetAssetsDir(dir_.path());
    }
    // The object starts with an empty catalogue, so the first entry a test adds gets index 0. The
    // engine owns the component, and callers only borrow the reference.
    LevelEditorBase& MakeSettings() {
        auto* settings = ark::GameObject::Create("settings")->AddComponent<LevelEditorBase>();
        return *settings;
    }

    ark_test::ScratchDir dir_{"catalogue"};
    std::vector<std::string> errors_;
};

TEST_F(SettingsObjectTest, TheResourceMakesTheRunsSettingsObject) {
    LevelEditorBase* settings = LevelEditorBase::CreateFromResource();
    // The message checks for an empty list first, because front() on an empty vector is undefined.
    ASSERT_NE(settings, nullptr) << (errors_.empty() ? "" : errors_.front());
    EXPECT_EQ(settings->gameObject().name(), "LevelEditorBase");
    EXPECT_EQ(LevelEditorBase::THIS.get(), settings);
    EXPECT_TRUE(settings->gameObject().IsDontDestroyOnLoad());
    EXPECT_FALSE(LevelEditorBase::Catalogue().empty());
}

TEST_F(SettingsObjectTest, AMalformedCatalogueMakesNoSettingsAndSaysWhere) {
    // The comma after "BLUE" is left out on purpose. Two blanks, the brace and the text up to
    // "BLUE" put the next quote in column 20.
    UseAssets(
        "{\"items\": [\n  {\"code\": 0},\n  {\"color\": \"BLUE\" \"itemType\": \"Simple\"}\n]}",
        "{}");
    EXPECT_EQ(LevelEditorBase::CreateFromResource(), nullptr);
    EXPECT_FALSE(LevelEditorBase::THIS);
    // A failed creation must not leave a half-made object in the scene either.
    EXPECT_EQ(ark::GameObject::Find("LevelEditorBase"), nullptr);
    ASSERT_FALSE(errors_.empty());
    EXPECT_NE(errors_.front().find("catalogue.json: line 3, column 20: expected ',' or '}'"),
              std::string::npos)
        << errors_.front();
}

TEST_F(SettingsObjectTest, RefusedSettingsLeaveTheDataAsTheyWere) {
    // The catalogue is valid and only the settings are refused, so an empty items list below
    // proves that the two are taken over together or not at all.
    UseAssets(CatalogueWith({R"({"color": "RED"})"}), R"({"CapOfLife": -2})");
    LevelEditorData data;
    // Nine differs from the default of 5, so a reset to defaults would show up as well as a stored
    // -2.
    data.CapOfLife = 9;
    const std::string error = LevelEditorBase::LoadPackagedData(data);
    EXPECT_NE(error.find("settings.json: line 1, column 15"), std::string::npos) << error;
    EXPECT_TRUE(data.items.empty());
    EXPECT_EQ(data.CapOfLife, 9);
}

TEST_F(SettingsObjectTest, LookUpsTakeTheFirstMatchInCatalogueOrder) {
    LevelEditorBase& s = MakeSettings();
    // The blank entry takes index 0, the Cub 1, the two RED balls 2 and 3, the power-up 4 and the
    // wild ball 5. The Cub stands before the RED balls so that a look-up ignoring the type would
    // find it first.
    s.items.emplace_back();
    s.items.emplace_back("ball_RED", ItemColor::RED, ItemTypes::Cub);
    s.items.emplace_back("ball_RED", ItemColor::RED, ItemTypes::Simple);
    s.items.emplace_back("ball_RED_2", ItemColor::RED, ItemTypes::Simple);
    s.items.emplace_back("powerup_FIRE", ItemColor{}, ItemTypes::Extra).powerUp = Powerups::FIRE;
    s.items.emplace_back("wild", ItemColor::random, ItemTypes::Simple);

    // Addresses are taken only after the last entry is added, since a growing vector may move its
    // elements.
    EXPECT_EQ(s.GetItemKindByColor(ItemColor::RED), &s.items[2]);
    EXPECT_EQ(s.FindKind(ItemColor::RED, ItemTypes::Cub), &s.items[1]);
    EXPECT_EQ(s.GetItemKindByColor(ItemColor::BLUE), nullptr);
    EXPECT_EQ(s.GetItemKindByColor(ItemColor::random), &s.items[5]);
    EXPECT_EQ(s.GetItemKindByColor(ItemColor::Unbreakable), nullptr);
    EXPECT_EQ(s.GetPowerupKind(Powerups::FIRE), &s.items[4]);
    EXPECT_EQ(s.GetPowerupKind(Powerups::ROCKET), nullptr);
    EXPECT_EQ(s.IndexOf(&s.items[3]), 3);
    // An entry outside the catalogue has no index, whatever its contents.
    ItemKind stranger;
    EXPECT_EQ(s.IndexOf(&stranger), -1);
    // The last valid index is 5, so 6 and -1 test both sides of the range.
    EXPECT_EQ(s.At(6), nullptr);
    EXPECT_EQ(s.At(-1), nullptr);
}

TEST_F(SettingsObjectTest, NextBallAfterDestroyIsTheIndexedEntryOrNothing) {
    LevelEditorBase& s = MakeSettings();
    // Four entries give indexes 0 to 3, so the 9 in shell_bad leads nowhere and must yield null.
    s.items.emplace_back();
    s.items.emplace_back("ball_RED", ItemColor::RED, ItemTypes::Simple);
    s.items.emplace_back("shell_1", ItemColor{}, ItemTypes::Breakable).appearBallAfterDestroyNum =
        1;
    s.items.emplace_back("shell_bad", ItemColor{}, ItemTypes::Breakable).appearBallAfterDestroyNum =
        9;
    EXPECT_EQ(s.items[2].GetNextBallAfterDestroy(), &s.items[1]);
    EXPECT_EQ(s.items[3].GetNextBallAfterDestroy(), nullptr);
    // The ball never had its number set; the default leads to entry 0, the empty cell, and not to
    // null.
    EXPECT_EQ(s.items[1].GetNextBallAfterDestroy(), &s.items[0]);
}

}  // namespace
