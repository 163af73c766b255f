// The game state: one instance per scene, and a change event raised once per real change.
#include "round/game_event.h"

#include "platform/crash_reports.h"
#include "support/engine_fixture.h"

#include <vector>

namespace ark::test {
namespace {

class GameEventTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The event is class-wide and outlives a test, so listeners left by others are dropped
        // before this one subscribes.
        GameEvent::OnStatus.Clear();
        machine = GameObject::Create("GameEvent")->AddComponent<GameEvent>();
        GameEvent::OnStatus.Subscribe([this](GameState s) {
            // Listeners run before the new value is stored.
            seen.push_back({s, GameEvent::Current()});
        });
    }
    void TearDown() override {
        // The listener captures this fixture; left subscribed, it would be called on a destroyed
        // object.
        GameEvent::OnStatus.Clear();
        EngineFixture::TearDown();
    }
    // Pairs the raised state with the one stored at that moment, which shows the order of raising
    // and storing.
    struct Seen {
        GameState raised, storedThen;
        bool operator==(const Seen&) const = default;
    };
    GameEvent* machine = nullptr;
    std::vector<Seen> seen;
};

TEST_F(GameEventTest, ChangesAreRaisedOnceAndTutorialIsPlayed) {
    using S = GameState;
    EXPECT_EQ(GameEvent::Current(), S::Loading);
    for (S s : {S::WaitForPopup, S::WaitForPopup, S::PrePlayBanner, S::Tutorial, S::Playing,
                S::BlockedGame})
        GameEvent::SetCurrent(s);
    // Six calls give four events. The repeated WaitForPopup raises nothing, and Tutorial and
    // Playing together raise a single Playing, with Playing already stored by then; in the other
    // three the old state is still stored.
    const std::vector<Seen> expected = {{S::WaitForPopup, S::Loading},
                                        {S::PrePlayBanner, S::WaitForPopup},
                                        {S::Playing, S::Playing},
                                        {S::BlockedGame, S::Playing}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(GameEvent::Current(), S::BlockedGame);
    EXPECT_EQ(CrashReports::GetKey("GameStatus"), "Playing");
    // Pins the number and the spelling: adding a state ahead of this one or renaming WinProccess
    // fails here.
    EXPECT_EQ(static_cast<int>(S::WaitForTarget2), 17);
    EXPECT_EQ(NameOf(S::WinProccess), "WinProccess");
}

TEST_F(GameEventTest, ASecondMachineGoesAndTheFirstStays) {
    GameObject* second = GameObject::Create("GameEvent2");
    second->AddComponent<GameEvent>();
    Frames(1);
    EXPECT_EQ(GameEvent::Instance.get(), machine);
    EXPECT_EQ(Find("GameEvent2"), nullptr);
    // The machine pointer dangles once the frame has run; from here on only the static calls are
    // used.
    Destroy(&machine->gameObject());
    Frames(1);
    EXPECT_FALSE(GameEvent::Instance);
    GameEvent::SetCurrent(GameState::Playing);  // nothing to set: no effect, no failure
    // Without a machine the state reads as Loading, the same as at the start.
    EXPECT_EQ(GameEvent::Current(), GameState::Loading);
}

}  // namespace
}  // namespace ark::test
