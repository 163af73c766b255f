// The scene's sound bank: a launch plays the first swish through the bank, and a player who
// switched the sound off, or a round muted by "noSound", hears nothing started at all; a match
// pops at the pace of its destruction, a lost round plays the lose sound before the game-over
// panel, every button clicks, and the same clip asked twice in one frame starts once.
#include "scenes/sound/sound_base.h"

#include "platform/audio.h"
#include "platform/time.h"
#include "platform/ui_button.h"
#include "support/shot_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ark::test {
namespace {

class SoundBaseTest : public ShotFixture {
  protected:
    void SetUp() override {
        ShotFixture::SetUp();
        AudioMixer::Reset();
        AudioSource::onOneShot = [this](const AudioSource& source, std::string_view clip) {
            played.emplace_back(source.GetComponent<SoundBase>() ? "bank:" : "other:");
            played.back() += clip;
            frames.push_back(Time::frameCount());
        };
    }
    void TearDown() override {
        AudioSource::onOneShot = nullptr;
        ShotFixture::TearDown();
        AudioMixer::Reset();
    }
    /// Sound switched on for a returning player, then the round.
    void StartSoundedRound(const std::vector<std::string>& rows) {
        PlayerPrefs::SetInt("Lauched", 1);
        PlayerPrefs::SetInt("Sound", 1);
        StartRound(rows);
        played.clear();
        frames.clear();
    }
    std::vector<std::string> played;
    std::vector<int> frames;  // the frame each entry of `played` started in
};

TEST_F(SoundBaseTest, ALaunchPlaysTheFirstSwishUnlessTheSoundIsOff) {
    struct Case {
        const char* why;
        int soundSwitch, noSound;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"sound on", 1, 0, {"bank:swish1"}},
        {"the sound switch off", 0, 0, {}},
        {"the round muted", 1, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A returning player, so the first start does not switch the sound back on.
        PlayerPrefs::SetInt("Lauched", 1);
        PlayerPrefs::SetInt("Sound", c.soundSwitch);
        PlayerPrefs::SetInt("noSound", c.noSound);
        AudioMixer::Reset();
        StartRound({"1 1 2 2 3 3 1 1 2 2 3", "2 3 3 1 1 2 2 3 3 1"});
        ASSERT_TRUE(SoundBase::Instance);
        played.clear();
        Ball* shot = Loaded();
        TapWorld(BallAt(1, 4)->transform().position());
        ASSERT_TRUE(shot->setTarget);
        EXPECT_EQ(played, c.expected);
    }
}

TEST_F(SoundBaseTest, TheResultPanelPlaysTheWinOrTheGameOverSound) {
    struct Case {
        GameState state;
        const char* expected;
    };
    for (const Case& c :
         {Case{GameState::WinMenu, "bank:win"}, Case{GameState::GameOver, "bank:gameover"}}) {
        SCOPED_TRACE(c.expected);
        PlayerPrefs::SetInt("Lauched", 1);
        PlayerPrefs::SetInt("Sound", 1);
        StartRound({"1 1 2 2 3 3 1 1 2 2 3"});
        played.clear();
        GameEvent::SetCurrent(c.state);
        Frames(1);
        // The panel opens with its swish.
        EXPECT_EQ(played, (std::vector<std::string>{"bank:swish1", c.expected}));
    }
}

TEST_F(SoundBaseTest, APlainMatchPopsWithItsFirstBallAndEveryThird) {
    struct Case {
        int groupSize;
        size_t pops;
    };
    for (const Case& c : {Case{3, 1}, Case{7, 3}}) {
        SCOPED_TRACE(c.groupSize);
        std::string row;
        for (int col = 0; col < 11; ++col)
            row += col < c.groupSize ? "1 " : (col % 2 ? "2 " : "3 ");
        StartSoundedRound({row, "2 3 2 3 2 3 2 3 2 3"});
        bool done = false;
        BallAt(0, 0)->checkNearestColor([&done] { done = true; });
        ASSERT_TRUE(RunUntil([&done] { return done; }, 120));
        std::vector<int> popFrames;
        for (size_t i = 0; i < played.size(); ++i)
            if (played[i] == "bank:pop") popFrames.push_back(frames[i]);
        EXPECT_EQ(popFrames.size(), c.pops);
        EXPECT_EQ(std::adjacent_find(popFrames.begin(), popFrames.end()), popFrames.end())
            << "the pops are spread over the destruction, not started together";
    }
}

TEST_F(SoundBaseTest, TheSameClipAskedTwiceInOneFrameStartsOnce) {
    StartSoundedRound({"1 1 2 2 3 3 1 1 2 2 3"});
    SoundBase::Play(&SoundBase::pops);
    SoundBase::Play(&SoundBase::pops);
    SoundBase::Play(&SoundBase::bubble_cannon);
    EXPECT_EQ(played, (std::vector<std::string>{"bank:pop", "bank:cannon"}));
    Frames(1);
    SoundBase::Play(&SoundBase::pops);
    EXPECT_EQ(played.size(), 3u) << "the next frame may pop again";
}

TEST_F(SoundBaseTest, ALostRoundPlaysTheLoseSoundThenTheGameOverPanelsSound) {
    StartSoundedRound({"1 1 2 2 3 3 1 1 2 2 3"});
    LevelData::LimitAmount(0);
    GameEvent::SetCurrent(GameState::OutOfMoves);
    ASSERT_TRUE(RunUntil([] { return GameEvent::Current() == GameState::GameOver; }, 240));
    Frames(1);
    const auto lose = std::find(played.begin(), played.end(), "bank:lose");
    const auto over = std::find(played.begin(), played.end(), "bank:gameover");
    ASSERT_NE(lose, played.end());
    ASSERT_NE(over, played.end());
    EXPECT_LT(lose, over);
}

TEST_F(SoundBaseTest, EveryButtonClicks) {
    StartSoundedRound({"1 1 2 2 3 3 1 1 2 2 3"});
    auto* button = GameObject::Create("AnyButton")->AddComponent<Button>();
    int own = 0;
    button->onClick.Subscribe([&own] { ++own; });
    button->OnPointerClick({});
    EXPECT_EQ(played, std::vector<std::string>{"bank:click"});
    EXPECT_EQ(own, 1);
    button->interactable = false;
    Frames(1);
    button->OnPointerClick({});
    EXPECT_EQ(played.size(), 1u) << "a button that cannot be pressed makes no sound";
}

}  // namespace
}  // namespace ark::test
