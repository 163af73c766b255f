// The game scene's sound bank: a launch plays the first swish through the bank, and a player
// who switched the sound off, or a round muted by "noSound", hears nothing started at all; the
// result panel plays the win or the game-over sound.
#include "scenes/sound/sound_base.h"

#include "platform/audio.h"
#include "support/shot_fixture.h"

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
        };
    }
    void TearDown() override {
        AudioSource::onOneShot = nullptr;
        ShotFixture::TearDown();
        AudioMixer::Reset();
    }
    std::vector<std::string> played;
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
        // The panel's opening swish comes with it.
        EXPECT_EQ(played, (std::vector<std::string>{"bank:swish1", c.expected}));
    }
}

}  // namespace
}  // namespace ark::test
