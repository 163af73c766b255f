// The music object: the round and any scene that adds it (the map) loop the music from their
// first frame at the volume of the "Music" preference, the music switch turns it off and on and
// stores the choice, and focus starts it again.
#include "screens/music_manager.h"

#include "platform/audio.h"
#include "platform/game_object.h"
#include "scenes/scene_audio.h"
#include "support/shot_fixture.h"

namespace ark::test {
namespace {

class MusicManagerTest : public ShotFixture {
  protected:
    static AudioSource* MusicSource() {
        GameObject* music = GameObject::Find(MusicManager::kObjectName);
        return music ? music->GetComponent<AudioSource>() : nullptr;
    }
    static MusicManager* Manager() {
        GameObject* music = GameObject::Find(MusicManager::kObjectName);
        return music ? music->GetComponent<MusicManager>() : nullptr;
    }
};

TEST_F(MusicManagerTest, TheRoundAndAMapLikeScenePlayTheMusicAtTheStoredVolume) {
    struct Case {
        const char* scene;
        bool hasPreference;
        float stored, volume;
    };
    const Case cases[] = {{"game", false, 0, 1},
                          {"game", true, 0, 0},
                          {"bare", true, 0.5f, 0.5f},
                          {"bare", false, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scene << " " << c.stored);
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("Lauched", 1);  // a returning player: the first start sets "Music"
        if (c.hasPreference) PlayerPrefs::SetFloat("Music", c.stored);
        if (std::string(c.scene) == "game") {
            StartRound({"1 1 2 2 3 3 1 1 2 2 3"});
        } else {
            Engine::Get().Reset();
            scenes::AddMusic();  // what the map scene's builder calls
            Frames(1);
        }
        AudioSource* source = MusicSource();
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->clip, "music");
        EXPECT_TRUE(source->loop);
        EXPECT_EQ(source->outputParameter, "musicVolume") << "the sound switch leaves it alone";
        EXPECT_TRUE(source->isPlaying());
        EXPECT_FLOAT_EQ(source->volume(), c.volume);
        EXPECT_FLOAT_EQ(Manager()->GetMusicVolume(), c.volume);
    }
}

TEST_F(MusicManagerTest, TheSwitchTogglesAndStoresAndFocusStartsItAgain) {
    PlayerPrefs::SetInt("Lauched", 1);
    PlayerPrefs::SetFloat("Music", 1);
    StartRound({"1 1 2 2 3 3 1 1 2 2 3"});
    MusicManager* manager = Manager();
    ASSERT_NE(manager, nullptr);
    manager->ToggleMusicOnOff();
    EXPECT_FLOAT_EQ(MusicSource()->volume(), 0);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Music", -1), 0);
    manager->ToggleMusicOnOff();
    EXPECT_FLOAT_EQ(MusicSource()->volume(), 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Music", -1), 1);
    manager->SetMusicVolume(3);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Music", -1), 1) << "clamped";

    MusicSource()->Stop();
    ASSERT_FALSE(MusicSource()->isPlaying());
    Engine::Get().SendApplicationFocus(true);
    EXPECT_TRUE(MusicSource()->isPlaying());
}

}  // namespace
}  // namespace ark::test
