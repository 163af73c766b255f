// The player is told on screen, for the whole session, when progress cannot be saved.
#include "scenes/save_notice.h"

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/ui_text.h"
#include "scenes/scene_registry.h"
#include "support/engine_fixture.h"
#include "tests/platform/scratch_dir.h"

#include <fstream>

namespace ark::test {
namespace {

// Opens the preferences on a path that fails and on one that works, and checks whether the notice
// appears. Each test opens the store itself, because the result of that decides what
// ShowSaveNoticeIfNeeded does. TearDown closes the store before the scratch folder, a member, is
// destroyed.
class SaveNoticeTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // An empty sink keeps the expected store errors out of the test output; TearDown resets
        // it.
        log::SetSink([](log::Level, std::string_view) {});
        scenes::RegisterAll();
    }
    void TearDown() override {
        PlayerPrefs::Close();
        log::SetSink({});
        EngineFixture::TearDown();
    }
    ark_test::ScratchDir dir_{"save-notice"};
};

TEST_F(SaveNoticeTest, AStoreThatCannotBeWrittenIsShownAndStaysThroughSceneChanges) {
    // A file where the data folder should be: the store cannot be made below it.
    std::ofstream(dir_.path() / "data") << "x";
    PlayerPrefs::Open(dir_.path() / "data" / "prefs.sqlite");
    ASSERT_FALSE(PlayerPrefs::Saving());
    ASSERT_TRUE(Load("demo"));
    ASSERT_NE(scenes::ShowSaveNoticeIfNeeded(), nullptr);
    EXPECT_EQ(scenes::ShowSaveNoticeIfNeeded(), nullptr) << "one strip is enough";
    // A scene load normally removes the old scene's objects, so finding the notice afterwards
    // shows that it was kept.
    ASSERT_TRUE(Load("gallery"));
    Frames(2);
    GameObject* notice = Find(scenes::kSaveNoticeName);
    ASSERT_NE(notice, nullptr);
    const Text* label = nullptr;
    // The scene has texts of its own, so the label is picked by its root object.
    for (Text* t : FindObjectsOfType<Text>())
        if (t->gameObject().transform().root() == &notice->transform()) label = t;
    ASSERT_NE(label, nullptr);
    EXPECT_NE(label->text.find("will not be saved"), std::string::npos) << label->text;
    EXPECT_NE(label->text.find(PlayerPrefs::Problem()), std::string::npos) << label->text;
}

TEST_F(SaveNoticeTest, AHealthyStoreShowsNothing) {
    PlayerPrefs::Open(dir_.path() / "prefs.sqlite");
    ASSERT_TRUE(Load("demo"));
    EXPECT_EQ(scenes::ShowSaveNoticeIfNeeded(), nullptr);
    EXPECT_EQ(Find(scenes::kSaveNoticeName), nullptr);
}

}  // namespace
}  // namespace ark::test
