// How a round closes: the win sequence with its bonus throws and the stored stars and scores,
// the lose sequence with the pre-failed counter, the wait after a closed menu, the round count
// and the boosts, and the development keys.
#include "platform/input.h"
#include "progress/boost_variables.h"
#include "progress/init_script.h"
#include "progress/rewarded_ad_controller.h"
#include "services/ad_manager.h"
#include "tests/round/round_fixture.h"

#include <string>
#include <vector>

namespace ark::test {
namespace {

/// Keeps the spare cell filled while moves remain, as the launcher does.
class SpareFiller final : public Component {
  public:
    // Looks at the cell each frame and does nothing without a round, with a ball already in the
    // cell or with no moves left. `Busy()` without an argument reads the cell's ball and with one
    // sets it. If no ball could be made, the cell stays empty and the next frame tries again.
    void Update() override {
        mainscript* round = mainscript::Instance();
        Square* spare = round ? round->boxSecond->GetComponent<Square>() : nullptr;
        if (!spare || spare->Busy() || LevelData::LimitAmount() <= 0) return;
        if (Ball* ball = round->createFirstBall(spare->transform().position())) spare->Busy(ball);
    }
};

// Each test starts from a rescue round at level 7 with its state changes recorded in `states`. The
// level number matters because the stored results are read under `Level.007.StarsCount` and
// `Score7`.
class RoundOutcomeTest : public RoundFixture {
  protected:
    void SetUp() override {
        RoundFixture::SetUp();
        MakePetRound();
        RecordStates();
        round->currentLevel = 7;
    }
    /// A rescue round with one ball on the field, so that there is something to shoot at.
    void MakePetRound() {
        MakeRound(TargetType::RescuePets);
        // Nothing in these tests frees nine pets, so the round is not won by itself and the tests
        // choose when it ends.
        LevelData::SetTotalTargetCount(9);
        Place(kGreen, 6, 10);
    }
    // Converts seconds to frames at 60 a second. Adding 0.5 rounds to the nearest frame, so that a
    // product just under a whole number, as 0.1 s might give, does not lose one.
    static int Seconds(float s) { return static_cast<int>(s * 60 + 0.5f); }
    // Sets any state, not just `Playing`; setting an ending state is what starts its sequence.
    void Play(GameState state) { GameEvent::SetCurrent(state); }
};

TEST_F(RoundOutcomeTest, TheWinStoresTheBestStarsAndScores) {
    // Stars and score keep the better of the stored and the new value, each on its own.
    // `combineAfter` is the gain over the stored score: 1500 - 1200 = 300, and 0 when 1000 does
    // not beat 1200.
    struct Case {
        int storedStars, stars;
        int storedScore, score;
        int starsAfter, scoreAfter;
        float combineAfter;
    };
    const Case cases[] = {
        {3, 2, 1200, 1500, 3, 1500, 300},
        {2, 3, 1200, 1000, 3, 1200, 0},
        {0, 1, 0, 50, 1, 50, 50},
    };
    // Thresholds the scores never reach: the stars are the case's.
    LevelData::star1 = LevelData::star2 = LevelData::star3 = 10000000;
    // With no moves left there are no bonus throws, so the score stored is the case's own.
    LevelData::LimitAmount(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.storedStars << " stars stored, " << c.stars
                                        << " won; best " << c.storedScore << ", now " << c.score);
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("Level.007.StarsCount", c.storedStars);
        PlayerPrefs::SetInt("Score7", c.storedScore);
        PlayerPrefs::SetInt("Lifes", 2);
        // The life count is held both in the preferences and in the running `InitScript`, so both
        // must start at 2 for the win to give 3.
        InitScriptName::InitScript::Instance->Lifes = 2;
        round->stars = c.stars;
        mainscript::score = c.score;
        Play(GameState::WinProccess);
        Play(GameState::Playing);
        Play(GameState::WinProccess);  // declared again: the sequence runs once
        RunUntil([] { return GameEvent::Current() == GameState::WinMenu; });
        EXPECT_EQ(GameEvent::Current(), GameState::WinMenu);
        EXPECT_EQ(PlayerPrefs::GetInt("Level.007.StarsCount"), c.starsAfter);
        EXPECT_EQ(PlayerPrefs::GetInt("Score7"), c.scoreAfter);
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("CombineScore"), c.combineAfter);
        EXPECT_EQ(PlayerPrefs::GetInt("Won"), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("Lifes"), 3) << "a win gives a life back";
        const std::vector<GameState> ending(states.end() - 2, states.end());
        EXPECT_EQ(ending, (std::vector<GameState>{GameState::WinBanner, GameState::WinMenu}));
        // The win sequence runs once per round, so the next case needs a new controller, with the
        // recording and the level number set up again.
        ClearField();
        MakeRound(TargetType::RescuePets);
        LevelData::SetTotalTargetCount(9);
        RecordStates();
        round->currentLevel = 7;
    }
}

TEST_F(RoundOutcomeTest, EveryMoveLeftIsThrownUpFromTheSpareCellAndScores) {
    // The new balls can take only one colour, blue.
    LevelData::colorsDict = {{0, ItemColor::BLUE}};
    round->gameObject().AddComponent<SpareFiller>();
    // Handles are used because these balls may be destroyed while the loop below still looks at
    // them.
    std::vector<Handle<Ball>> grid = {Place(kBlue, 0, 2), Place(kRed, 0, 3), Place(kGreen, 1, 3)};
    LevelData::LimitAmount(5);
    mainscript::score = 100;
    Play(GameState::WinProccess);
    std::vector<int> throws;
    int frame = 0;
    float moves = LevelData::LimitAmount();
    while (GameEvent::Current() != GameState::WinMenu && frame < 1200) {
        Frames(1);
        ++frame;
        // A throw is seen as a drop in the move count from one frame to the next. Two throws in
        // one frame would be listed once, and the check for five would fail.
        if (LevelData::LimitAmount() < moves) throws.push_back(frame);
        moves = LevelData::LimitAmount();
        if (frame == Seconds(1.5f)) {
            for (const Handle<Ball>& ball : grid)
                EXPECT_TRUE(Falls(ball)) << "the field drops first";
        }
    }
    ASSERT_EQ(throws.size(), 5u);
    // Six frames are 0.1 s, the least time allowed between two throws.
    for (size_t i = 1; i < throws.size(); ++i) EXPECT_GE(throws[i] - throws[i - 1], 6);
    EXPECT_EQ(LevelData::LimitAmount(), 0);
    EXPECT_EQ(GameEvent::Current(), GameState::WinMenu);
    // Each thrown ball scores its 10 points; the best score includes them.
    EXPECT_EQ(mainscript::Score(), 150);
    EXPECT_EQ(PlayerPrefs::GetInt("Score7"), 150);
}

TEST_F(RoundOutcomeTest, TheLossShowsItsBannerThenEndsTheRound) {
    using S = GameState;
    // `preFailedLives` goes in as `continuesGranted` and is read back as `counterAfter`. Only the
    // value 3 at the pre-failed step sets `preFailed` and returns the counter to 1; 1 and 4 pass
    // through unchanged, and so does 3 when that step is skipped.
    struct Case {
        const char* name;
        int continuesGranted;  // RewardedAdController::preFailedLives
        bool movesAdded;       // during the banner
        bool paused;           // during the banner
        std::vector<S> announced;
        bool preFailed;
        int counterAfter;
    };
    const Case cases[] = {
        {"a first loss", 1, false, false, {S::OutOfMoves, S::PreFailed, S::GameOver}, false, 1},
        {"the third loss in a row skips the offer",
         3,
         false,
         false,
         {S::OutOfMoves, S::PreFailed, S::GameOver},
         true,
         1},
        {"a later one", 4, false, false, {S::OutOfMoves, S::PreFailed, S::GameOver}, false, 4},
        {"moves given meanwhile skip the pre-failed step",
         3,
         true,
         false,
         {S::OutOfMoves, S::GameOver},
         false,
         3},
        {"a pause meanwhile does not stop it",
         1,
         false,
         true,
         {S::OutOfMoves, S::Pause, S::PreFailed, S::GameOver},
         false,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RewardedAdController::Get().preFailedLives = c.continuesGranted;
        LevelData::LimitAmount(0);
        states.clear();
        Play(S::OutOfMoves);
        Frames(Seconds(0.5f));
        if (c.movesAdded) LevelData::LimitAmount(3);
        if (c.paused) Play(S::Pause);
        // 30 + 59 = 89 frames have now run, one short of the banner's 90. The 8 frames below bring
        // the total to 97, just past the 96 that 1.5 s and 0.1 s need together.
        Frames(Seconds(1.0f) - 1);
        EXPECT_NE(GameEvent::Current(), S::GameOver) << "1.5 s of banner first";
        Frames(Seconds(0.1f) + 2);
        EXPECT_EQ(GameEvent::Current(), S::GameOver) << "0.1 s after the banner";
        EXPECT_EQ(states, c.announced);
        EXPECT_EQ(GameEvent::Instance->preFailed, c.preFailed);
        EXPECT_EQ(RewardedAdController::Get().preFailedLives, c.counterAfter);
        // The cases share one round, so the flag, the moves and the state are put back by hand.
        GameEvent::Instance->preFailed = false;
        LevelData::LimitAmount(20);
        Play(S::Playing);
    }
}

TEST_F(RoundOutcomeTest, TheBannerOfTheLossShowsForItsTime) {
    // The scene's interface holds the banners the sequences show.
    scenes::BuildRoundInterface(round);
    GameObject* canvas = Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    Transform* banner = canvas->transform().Find("OutOfMoves");
    ASSERT_NE(banner, nullptr);
    LevelData::LimitAmount(0);
    Play(GameState::OutOfMoves);
    // No frame has run yet, so the banner must appear as part of the state change itself.
    EXPECT_TRUE(banner->gameObject().activeSelf());
    Frames(Seconds(1.5f) + 1);
    EXPECT_FALSE(banner->gameObject().activeSelf());
    Frames(Seconds(0.1f) + 1);
    EXPECT_EQ(GameEvent::Current(), GameState::GameOver);
}

TEST_F(RoundOutcomeTest, ARoundIsCountedOnceAndItsBoostsEnd) {
    GameObject::Create("AdManager")->AddComponent<AdManager>();
    Frames(1);
    // The default of -1 differs from the expected 0, so this shows that the key was really
    // written.
    EXPECT_EQ(PlayerPrefs::GetInt("MATCH_AMOUNT", -1), 0);
    AdManager::Instance()->canShowAds(7);
    BoostVariables::AimBoost = BoostVariables::ExtraSwitchBallsBoost = true;
    LevelData::LimitAmount(0);
    Play(GameState::OutOfMoves);
    EXPECT_TRUE(BoostVariables::AimBoost) << "a continue may still follow";
    // The loss passes through `OutOfMoves`, `PreFailed` and `GameOver`. The boosts must last
    // through the first, and the count must rise by one over all three.
    RunUntil([] { return GameEvent::Current() == GameState::GameOver; });
    EXPECT_FALSE(BoostVariables::AimBoost);
    EXPECT_FALSE(BoostVariables::ExtraSwitchBallsBoost);
    EXPECT_EQ(PlayerPrefs::GetInt("MATCH_AMOUNT"), 1) << "three ending states, one round";
}

TEST_F(RoundOutcomeTest, ClosingAMenuResumesPlayASecondLater) {
    Play(GameState::Pause);
    states.clear();
    Play(GameState::WaitAfterClose);
    Frames(Seconds(0.5f));
    Play(GameState::WaitAfterClose);  // a second close restarts nothing it would undo
    // 61 frames have passed since the first close but only 31 since the second, so a restarted
    // wait would not have ended yet.
    Frames(Seconds(0.5f) + 1);
    EXPECT_EQ(GameEvent::Current(), GameState::Playing);
    Frames(Seconds(1.0f));
    // The list also shows that the repeated close was not announced again and that play resumed
    // only once during the extra second.
    EXPECT_EQ(states, (std::vector<GameState>{GameState::WaitAfterClose, GameState::Playing}));
}

TEST_F(RoundOutcomeTest, DevelopmentKeysWorkOnlyInADevelopmentRun) {
    struct Case {
        KeyCode key;
        GameState state;
        float moves;
    };
    // `moves` is the count expected in a development run: W leaves the 20 alone, L takes them all
    // and M leaves one. In a normal run each key must leave 20 and `Playing`.
    const Case cases[] = {{KeyCode::W, GameState::WinProccess, 20},
                          {KeyCode::L, GameState::OutOfMoves, 0},
                          {KeyCode::M, GameState::Playing, 1}};
    for (bool development : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "development " << development << " key " << static_cast<int>(c.key));
            GameEvent::developmentKeys = development;
            LevelData::LimitAmount(20);
            Play(GameState::Playing);
            Input::FeedKey(c.key, true);
            Frames(1);
            Input::FeedKey(c.key, false);
            Frames(1);
            EXPECT_EQ(GameEvent::Current(), development ? c.state : GameState::Playing);
            EXPECT_EQ(LevelData::LimitAmount(), development ? c.moves : 20);
            // A key may have ended the round or changed its moves, so each case gets a new field.
            ClearField();
            MakePetRound();
        }
    }
    GameEvent::developmentKeys = true;
    // D may destroy these balls, and a handle can still be asked about a ball that is gone.
    const Handle<Ball> ball = Place(kBlue, 0, 0);
    const Handle<Ball> centre = Place(kCentre, 2, 2);
    Input::FeedKey(KeyCode::D, true);
    Frames(1);
    Input::FeedKey(KeyCode::D, false);
    EXPECT_TRUE(Gone(ball));
    EXPECT_FALSE(Gone(centre)) << "D leaves the centre ball";
}

}  // namespace
}  // namespace ark::test
