// The round's start banner in the game scene: it hands the round to the player after a tap or
// 1.5 s.
#include "screens/round_panels.h"

#include "ball/ball.h"
#include "grid/creator_ball.h"
#include "level/level_data.h"
#include "platform/input.h"
#include "platform/player_prefs.h"
#include "platform/ui.h"
#include "round/class_wide_state.h"
#include "round/game_event.h"
#include "round/mainscript.h"
#include "scenes/game_scene.h"
#include "scenes/scene_registry.h"
#include "screens/progress_bar_script.h"
#include "support/engine_fixture.h"

#include <string>

namespace ark::test {
namespace {

// Loads the real game scene and checks its start banner and the star marks on its score bar. The
// level comes from the `OpenLevel` preference, held in memory, so it must be written before the
// scene reads it. A test waits for `PrePlayBanner`, then lets time pass or taps, and reads the
// result from the interface objects under `Canvas` and from `GameEvent`. Both tests load the scene
// a second time, to check that a replay or a following level starts correctly.
class RoundPanelsTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PlayerPrefs::OpenInMemory();
        PlayerPrefs::SetInt("OpenLevel", 9);  // a level without a tutorial page
        ResetClassWideState();
        RoundPanels::autoStart = false;
        scenes::RegisterAll();
        ASSERT_TRUE(Load(scenes::kGameScene));
    }
    // Class-wide values outlive the engine's objects, so they are reset once the scene is gone,
    // ready for the next test.
    void TearDown() override {
        EngineFixture::TearDown();
        ResetClassWideState();
        PlayerPrefs::Close();
    }
    // Returns null when the path is not found; `TextOf` does not check for this, so its path must
    // exist.
    static GameObject* Child(const std::string& path) {
        Transform* found = Find("Canvas")->transform().Find(path);
        return found ? &found->gameObject() : nullptr;
    }
    static std::string TextOf(const std::string& path) {
        return Child(path)->GetComponent<Text>()->text;
    }
    static Vector2 CentreOf(const GameObject* o) {
        const Rect r = o->GetComponent<RectTransform>()->screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // Press and release fall in separate frames, so that the game can see the pointer both down
    // and up.
    void Click(const GameObject* o) {
        Input::FeedPointer(CentreOf(o), true);
        Frames(1);
        Input::FeedPointer(CentreOf(o), false);
        Frames(1);
    }
    // Waits at most 300 frames. A failed `ASSERT` here leaves only this helper, and the calling
    // test carries on.
    void UntilBanner() {
        for (int i = 0; i < 300 && GameEvent::Current() != GameState::PrePlayBanner; ++i) Frames(1);
        ASSERT_EQ(GameEvent::Current(), GameState::PrePlayBanner);
    }
};

TEST_F(RoundPanelsTest, TheStartBannerEndsWithATapOrAfterItsTime) {
    UntilBanner();
    Frames(1);
    GameObject* banner = Child("PrePlayBanner");
    ASSERT_TRUE(banner->activeSelf());
    EXPECT_EQ(TextOf("PrePlayBanner/Panel/Text"), "Level 9");
    // 61 frames after the banner came it must still hold, and the 35 below make 96, past the 90
    // that 1.5 s take.
    Frames(60);
    EXPECT_EQ(GameEvent::Current(), GameState::PrePlayBanner) << "the banner holds 1.5 s";
    Frames(35);
    EXPECT_EQ(GameEvent::Current(), GameState::Playing);
    EXPECT_FALSE(banner->activeSelf());

    // Played again: a tap ends the banner, and the tap itself launches nothing.
    Engine::Get().LoadScene(scenes::kGameScene);
    Frames(1);
    UntilBanner();
    Frames(5);
    int launches = 0;
    Ball::OnThrew.Subscribe([&launches] { ++launches; });
    Click(Child("PrePlayBanner"));
    Frames(1);
    EXPECT_EQ(GameEvent::Current(), GameState::Playing);
    // Half a second gives a launch caused by the tap time to show up.
    Frames(30);
    EXPECT_EQ(launches, 0);
}

TEST_F(RoundPanelsTest, TheStarMarksFollowTheLevelBeingPlayed) {
    const auto expectMarksOf = [](int level) {
        SCOPED_TRACE("level " + std::to_string(level));
        GameObject* bar = Find("StarBar");
        ASSERT_NE(bar, nullptr);
        const float width = bar->GetComponent<RectTransform>()->rect().width;
        // With a third threshold of 0 every mark would sit at the bar's left edge, and the
        // comparison below would prove nothing.
        ASSERT_GT(LevelData::star3, 0);
        const std::pair<const char*, int> marks[] = {
            {ProgressBarScript::kStar1Name, LevelData::star1},
            {ProgressBarScript::kStar2Name, LevelData::star2}};
        for (const auto& [name, threshold] : marks)
            EXPECT_NEAR(bar->transform().Find(name)->localPosition().x,
                        ProgressBarScript::MarkPosition(threshold, LevelData::star3, width), 1e-3f)
                << name;
    };
    UntilBanner();
    Frames(1);
    expectMarksOf(9);
    // After "Next" the new bar starts before the new level is loaded.
    Engine::Get().LoadScene(scenes::kGameScene);
    // Written after the load is requested but before the next frame, so a bar that kept the
    // thresholds it found at its start would still show level 9's marks.
    PlayerPrefs::SetInt("OpenLevel", 10);
    Frames(1);
    UntilBanner();
    Frames(1);
    expectMarksOf(10);
}

}  // namespace
}  // namespace ark::test
