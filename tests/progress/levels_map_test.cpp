// The level map: which levels are open, how the buttons show it, where the avatar stands, how
// completions are recorded, and the camera that drags, glides and stays inside the map.
#include "progress/levels_map.h"

#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/transform.h"
#include "progress/level.h"
#include "progress/map_camera.h"
#include "progress/map_level.h"
#include "progress/waypoints_mover.h"
#include "support/engine_fixture.h"

#include <string>
#include <vector>

namespace ark::test {
namespace {

// Builds small maps over an in-memory store and captures the log text, because a refused request
// is reported there and not returned. Stars are written to the store before the map is built,
// since the map reads them to decide which buttons are open.
class LevelsMapTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PlayerPrefs::OpenInMemory();
        // The event lists and the progress manager are class-wide, so each test begins without
        // subscribers and with the manager that reads the preferences.
        LevelsMap::LevelSelected.Clear();
        LevelsMap::LevelReached.Clear();
        LevelsMap::OverrideMapProgressManager(std::make_shared<PreferenceMapProgressManager>());
        // Messages are joined without separators, so tests search for a piece of text and do not
        // compare the whole. The sink refers to this fixture and has to be removed in tear-down.
        log::SetSink([this](log::Level, std::string_view text) { logged += std::string(text); });
    }
    void TearDown() override {
        log::SetSink({});
        LevelsMap::LevelSelected.Clear();
        EngineFixture::TearDown();
        PlayerPrefs::Close();
    }
    // Writes the store directly, past the map's rules. That is how a locked level can be given
    // stars. A map already built does not notice it until it refreshes.
    static void Stars(int level, int stars) {
        PlayerPrefs::SetInt(PreferenceMapProgressManager::Key(level), stars);
    }
    /// A map of `count` buttons numbered from `first`, each with a lock and three stars, and
    /// an avatar; built in one go as a scene is.
    LevelsMap* BuildMap(int count, int first = 1) {
        LevelsMap* map = nullptr;
        // The map's references are assigned after its component is added. Building in one go keeps
        // it from starting before the camera, the avatar and the buttons are all in place.
        Engine::Get().Build([&] {
            GameObject* camera = GameObject::Create("Main Camera");
            camera->AddComponent<Camera>()->SetOrthographicSize(5);
            camera->transform().SetPosition({0, 0, -10});
            auto* mapCamera = camera->AddComponent<MapCamera>();
            mapCamera->Bounds = {{-10, -10}, {10, 200}};
            GameObject* avatar = GameObject::Create("Avatar");
            auto* mover = avatar->AddComponent<WaypointsMover>();
            for (int i = 0; i < count; ++i) {
                GameObject* o = GameObject::Create("Level" + std::to_string(first + i));
                // Buttons stand 3 units apart, each with its pivot 1 above. The fourth is at y = 9
                // and its pivot at y = 10, which is where the avatar stands.
                o->transform().SetPosition({0, 3.0f * i, 0});
                auto* level = o->AddComponent<MapLevel>();
                level->Number = first + i;
                level->PathPivot = {0, 3.0f * i + 1, 0};
                level->Lock = GameObject::Create("Lock", &o->transform());
                level->Star1 = GameObject::Create("Star1", &o->transform());
                level->Star2 = GameObject::Create("Star2", &o->transform());
                level->Star3 = GameObject::Create("Star3", &o->transform());
                // The path lists the pivots in the order of the buttons, so walking from one level
                // to another passes the pivots between them.
                mover->waypoints.push_back(level->PathPivot);
            }
            map = GameObject::Create("LevelsMap")->AddComponent<LevelsMap>();
            map->WaypointsMover = mover;
            map->MapCamera = mapCamera;
        });
        return map;
    }
    // Each active star counts as 1, giving a number from 0 to 3. Which of the three are lit is not
    // checked.
    static int ShownStars(const MapLevel& level) {
        return level.Star1->activeSelf() + level.Star2->activeSelf() + level.Star3->activeSelf();
    }
    std::string logged;
};

// A level is open if it is the first or the one before it has stars, whatever it holds itself.
// Level 3 is locked because level 2 has none, while level 4 is open thanks to the 2 stars stored
// for level 3. The avatar goes to the last open level, so it stands on 4, beyond a locked one.
TEST_F(LevelsMapTest, ALevelOpensWhenTheOneBeforeHasStarsAndTheAvatarStandsOnTheLast) {
    Stars(1, 3);
    Stars(2, 0);
    Stars(3, 2);
    LevelsMap* map = BuildMap(6);
    struct Case {
        int level;
        bool locked;
        int shownStars;
    };
    // Level 3 holds 2 stars but is locked, so it shows none.
    for (const Case& c : {Case{1, false, 3}, Case{2, false, 0}, Case{3, true, 0}, Case{4, false, 0},
                          Case{5, true, 0}}) {
        SCOPED_TRACE(c.level);
        MapLevel* level = map->GetLevel(c.level);
        ASSERT_TRUE(level);
        EXPECT_EQ(LevelsMap::IsLevelLocked(c.level), c.locked);
        EXPECT_EQ(level->IsLocked, c.locked);
        EXPECT_EQ(level->Lock->activeSelf(), c.locked);
        EXPECT_EQ(ShownStars(*level), c.shownStars);
    }
    // The lock hides the stars but does not discard them: the count is still 2.
    EXPECT_EQ(map->GetLevel(3)->StarsCount, 2);
    ASSERT_TRUE(map->CharacterLevel);
    EXPECT_EQ(map->CharacterLevel->Number, 4);
    EXPECT_EQ(map->WaypointsMover->transform().position(), map->GetLevel(4)->PathPivot);
    // The camera is centred on the avatar (within the bounds).
    EXPECT_FLOAT_EQ(map->MapCamera->transform().position().y, map->GetLevel(4)->PathPivot.y);
    // Centring moves the camera in the plane only. Its depth has to stay at -10 for it to go on
    // seeing the map.
    EXPECT_FLOAT_EQ(map->MapCamera->transform().position().z, -10);
}

// Position counts, not the number. Among 45 buttons the 20th and the 40th are hard, which is 20
// and 40 when numbering starts at 1, but 120 and 140 when it starts at 101.
TEST_F(LevelsMapTest, EveryTwentiethButtonIsAHardLevelByPosition) {
    for (int first : {1, 101}) {
        SCOPED_TRACE(first);
        // Removes the first map before the second is built, since otherwise the buttons of both
        // would be found together.
        Engine::Get().Reset();
        LevelsMap* map = BuildMap(45, first);
        std::vector<int> hard;
        for (MapLevel* level : map->GetMapLevels())
            if (level->isHardLevel) hard.push_back(level->Number);
        EXPECT_EQ(hard, (std::vector<int>{first + 19, first + 39}));
    }
}

TEST_F(LevelsMapTest, CompletingALevelKeepsTheBestStarsAndRefusesBadCounts) {
    Stars(4, 1);  // level 5 is open
    LevelsMap* map = BuildMap(6);
    // Four stars are more than a level can have, so the call logs an error and stores nothing.
    LevelsMap::CompleteLevel(5, 4);
    EXPECT_NE(logged.find("Can't complete level 5. Invalid stars count 4."), std::string::npos);
    EXPECT_FALSE(PlayerPrefs::HasKey("Level.005.StarsCount"));

    // Without a count one star is recorded, which is enough to open the level after it.
    LevelsMap::CompleteLevel(5);
    EXPECT_EQ(PlayerPrefs::GetInt("Level.005.StarsCount"), 1);
    EXPECT_FALSE(map->GetLevel(6)->IsLocked) << "the buttons are refreshed at once";

    Stars(5, 3);
    // The store holds 3 by now, and a worse result must not lower it.
    LevelsMap::CompleteLevel(5, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Level.005.StarsCount"), 3);

    // Emptied so that the search below can only find what the next call logs.
    logged.clear();
    LevelsMap::CompleteLevel(3, 2);  // level 2 has no stars
    EXPECT_NE(logged.find("Can't complete locked level 3."), std::string::npos);
    EXPECT_FALSE(PlayerPrefs::HasKey("Level.003.StarsCount"));
}

// With stars on level 1 only, the avatar starts on level 2 and level 3 is locked. A refused level
// raises no event. An accepted one raises LevelSelected at once and LevelReached when the walk is
// over.
TEST_F(LevelsMapTest, OnlyAPlayableLevelIsAnnouncedAndTheAvatarWalksThere) {
    Stars(1, 2);
    LevelsMap* map = BuildMap(4);
    map->TranslationType = TranslationType::Walk;
    std::vector<int> chosen, reached;
    LevelsMap::LevelSelected.Subscribe(
        [&](ark::Object*, const LevelReachedEventArgs& e) { chosen.push_back(e.Number); });
    LevelsMap::LevelReached.Subscribe(
        [&](ark::Object*, const LevelReachedEventArgs& e) { reached.push_back(e.Number); });
    LevelsMap::OnLevelSelected(3);
    EXPECT_TRUE(chosen.empty());
    EXPECT_NE(logged.find("Can't go to locked level number 3."), std::string::npos);

    LevelsMap::OnLevelSelected(1);  // back from 2 to 1 along the path
    EXPECT_EQ(chosen, std::vector<int>{1});
    EXPECT_TRUE(map->WaypointsMover->walking());
    // One second of frames, enough for the walk between neighbouring pivots to end. CharacterLevel
    // is checked after it.
    Frames(60);
    EXPECT_EQ(reached, std::vector<int>{1});
    EXPECT_EQ(map->CharacterLevel->Number, 1);
    EXPECT_EQ(map->WaypointsMover->transform().position(), map->GetLevel(1)->PathPivot);
}

TEST_F(LevelsMapTest, ClearingProgressLocksEverythingButTheFirstLevel) {
    for (int n = 1; n <= 3; ++n) Stars(n, 3);
    LevelsMap* map = BuildMap(4);
    EXPECT_EQ(map->CharacterLevel->Number, 4);
    // Clearing empties the store and refreshes the map, so the avatar comes back from 4 to 1
    // without a rebuild.
    LevelsMap::ClearAllProgress();
    EXPECT_FALSE(PlayerPrefs::HasKey("Level.001.StarsCount"));
    EXPECT_EQ(map->CharacterLevel->Number, 1);
    EXPECT_TRUE(map->GetLevel(2)->IsLocked);
}

TEST_F(LevelsMapTest, AButtonGrowsUnderThePointerShrinksWhilePressedAndTapsOnlyWhenStill) {
    LevelsMap* map = BuildMap(2);
    MapLevel* level = map->GetLevel(1);
    std::vector<int> chosen;
    LevelsMap::LevelSelected.Subscribe(
        [&](ark::Object*, const LevelReachedEventArgs& e) { chosen.push_back(e.Number); });
    // The first button lies at the world's origin. The point is worked out after the map is built
    // because building it moves the camera.
    const Vector2 at = ToScreen({0, 0});
    Input::FeedPointerMove(at);
    Frames(1);
    EXPECT_FLOAT_EQ(level->transform().localScale().x, 1.05f);
    Input::FeedPointer(at, true);
    // Input is noticed once per frame, so a frame has to run between pressing and releasing for
    // both to be seen.
    Frames(1);
    EXPECT_FLOAT_EQ(level->transform().localScale().x, 0.95f);
    Input::FeedPointer(at, false);
    Frames(1);
    // The choice is made on release, not on the press. The size goes from 1.05 under the pointer
    // to 0.95 while pressed and then back to 1.
    EXPECT_EQ(chosen, std::vector<int>{1});
    EXPECT_FLOAT_EQ(level->transform().localScale().x, 1);

    // A press that becomes a drag of the map chooses nothing.
    Input::FeedPointer(at, true);
    Frames(1);
    Input::FeedPointerMove({at.x, at.y + 60});
    Frames(1);
    // Released at the very point where the press began, so comparing start and end would call this
    // a tap. The movement in between has to be remembered.
    Input::FeedPointer(at, false);
    Frames(1);
    EXPECT_EQ(chosen, std::vector<int>{1});
    map->IsClickEnabled = false;
    Input::FeedPointer(at, true);
    Frames(1);
    Input::FeedPointer(at, false);
    Frames(1);
    EXPECT_EQ(chosen, std::vector<int>{1}) << "clicks switched off";
}

// The preview ignores the stored progress and the locks. It goes by the button's position and
// starts again after three stars, so the sixth of six buttons shows 1.
TEST_F(LevelsMapTest, TheStarPreviewCountsRoundAndTheSolidDisplaySwaps) {
    LevelsMap* map = BuildMap(6);
    map->SetStarsEnabled(true);
    std::vector<int> shown;
    for (MapLevel* level : map->GetMapLevels()) shown.push_back(ShownStars(*level));
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 0, 1}));
    MapLevel* level = map->GetLevel(1);
    level->StarsHoster = GameObject::Create("Stars", &level->transform());
    level->SolidStarsHoster = GameObject::Create("Solid", &level->transform());
    // The two star displays exclude each other: choosing one type hides the other's holder.
    map->SetStarsType(StarsType::Solid);
    EXPECT_FALSE(level->StarsHoster->activeSelf());
    EXPECT_TRUE(level->SolidStarsHoster->activeSelf());
}

// Three digits are a minimum and not a fixed width: 7 is padded to 007, while 1234 keeps its four
// digits.
TEST(PreferenceMapProgressManager, KeysHaveAtLeastThreeDigits) {
    EXPECT_EQ(PreferenceMapProgressManager::Key(7), "Level.007.StarsCount");
    EXPECT_EQ(PreferenceMapProgressManager::Key(1234), "Level.1234.StarsCount");
}

// ---- the camera ----------------------------------------------------------------------------

class MapCameraTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The shape of the screen gives the width of the view: 16 units high on 540 x 960 pixels
        // makes 16 x 540 / 960 = 9 units wide.
        Screen::SetSize(540, 960);
        GameObject* o = GameObject::Create("Main Camera");
        o->transform().SetPosition({0, 0, -10});
        camera = o->AddComponent<Camera>();
        camera->SetOrthographicSize(8);  // 16 high, 9 wide
        mapCamera = o->AddComponent<MapCamera>();
        mapCamera->Bounds = {{-8, -20}, {8, 100}};
    }
    void TearDown() override {
        // The pointer test is global, so it is removed here even if a test has stopped halfway.
        EventSystem::SetPointerOverTest({});
        EngineFixture::TearDown();
    }
    float Y() const { return mapCamera->transform().position().y; }
    Camera* camera = nullptr;
    MapCamera* mapCamera = nullptr;
};

TEST_F(MapCameraTest, BoundsKeepTheViewInsideAndAWideViewSitsAtTheUpperLimit) {
    EXPECT_EQ(mapCamera->ApplyBounds({0, -50}).y, -12);  // -20 + 16/2
    EXPECT_EQ(mapCamera->ApplyBounds({0, 500}).y, 92);   // 100 - 16/2
    // The left edge of the view may not pass -8, and half the width is 4.5, so the centre stops at
    // -8 + 4.5 = -3.5.
    EXPECT_EQ(mapCamera->ApplyBounds({-7, 0}).x, -3.5f);
    // Bounds narrower than the 9-unit view: the upper limit wins, max - w/2.
    mapCamera->Bounds = {{-2, -20}, {2, 100}};
    // The lower limit would be -2 + 4.5 = 2.5 and the upper one is 2 - 4.5 = -2.5. They have
    // crossed, and the upper one is applied last, so the start position makes no difference.
    EXPECT_EQ(mapCamera->ApplyBounds({0, 0}).x, 2 - 4.5f);
    EXPECT_EQ(mapCamera->ApplyBounds({-9, 0}).x, 2 - 4.5f);
}

// While the finger is down, the camera moves by the finger's path in world units. After release it
// keeps gliding with the last frame's movement, which shrinks from frame to frame.
TEST_F(MapCameraTest, ADragMovesTheMapWithTheFingerAndItGlidesOnSlowingDown) {
    Input::FeedPointer({270, 300}, true);
    Frames(1);
    for (int i = 1; i <= 5; ++i) {
        Input::FeedPointerMove({270, 300 - 20.0f * i});
        Frames(1);
    }
    // 100 pixels down on a 960-pixel screen of 16 units: the map follows, the camera goes up.
    EXPECT_NEAR(Y(), 100 * 16.0f / 960, 1e-3);
    // Only the last frame's 20 pixels are kept, not the 100 of the whole drag. A finger moving
    // down gives a positive value because the camera goes up.
    EXPECT_EQ(mapCamera->deltaV.y, 20);
    Input::FeedPointer({270, 200}, false);
    Frames(1);
    // Measured after the frame that handles the release, so the two steps that follow belong to
    // the glide alone.
    const float released = Y();
    Frames(1);
    const float first = Y() - released;
    Frames(1);
    const float second = Y() - released - first;
    EXPECT_GT(first, 0);
    EXPECT_LT(second, first) << "the glide slows down";
    // The speed first loses a share of 10 per second, 10/60 in one frame, and is then divided by
    // 30: 20 x 5/6 / 30 is about 0.556 units.
    EXPECT_NEAR(first, 20 * (1 - 10.0f / 60) / 30, 1e-4);
}

TEST_F(MapCameraTest, ADragOverTheInterfaceLeavesTheMapButTheGlideKeepsItsLastMovement) {
    Input::FeedPointer({270, 300}, true);
    Frames(1);
    Input::FeedPointerMove({270, 280});
    Frames(1);
    const float moved = Y();
    EXPECT_GT(moved, 0);
    // From here on the pointer counts as being over the interface, although the drag began on the
    // map.
    EventSystem::SetPointerOverTest([](Vector2) { return true; });
    Input::FeedPointerMove({270, 250});
    Frames(1);
    EXPECT_EQ(Y(), moved) << "no drag over the interface";
    // From 280 to 250 are 30 pixels. They are recorded without being applied, so the later glide
    // starts from 30 and not from the 20 of the move before.
    EXPECT_EQ(mapCamera->deltaV.y, 30) << "the movement is still recorded";
    Input::FeedPointer({270, 250}, false);
    Frames(2);
    EXPECT_GT(Y(), moved) << "the glide uses it";
}

TEST(MapLevelNumber, TheNumberComesFromTheButtonsName) {
    struct Case {
        const char* name;
        int number;
    };
    // The name has to be "Level" followed by digits and nothing else. No digits, a letter after
    // them or another prefix gives 0.
    for (const Case& c : {Case{"Level12", 12}, Case{"Level7", 7}, Case{"Level", 0},
                          Case{"Level1x", 0}, Case{"Button3", 0}})
        EXPECT_EQ(MapLevelNumber::NumberFromName(c.name), c.number) << c.name;
}

// This kind of button is opened by a score stored for the level before, so Score4 opens level 5.
// The stars kept for level 5 decide how many of its star children light up.
TEST_F(LevelsMapTest, APlainButtonOpensWithTheScoreBeforeAndShowsItsStars) {
    PlayerPrefs::SetInt("Score4", 900);
    Stars(5, 2);
    GameObject* button = GameObject::Create("Button");
    GameObject* lock = GameObject::Create("Lock", &button->transform());
    std::vector<GameObject*> stars;
    for (int i = 1; i <= 3; ++i) {
        // The button is given no pointers to its stars, so it has to find them by these names
        // among its children.
        stars.push_back(GameObject::Create("Star" + std::to_string(i), &button->transform()));
        stars.back()->SetActive(false);
    }
    auto* level = button->AddComponent<Level>();
    // The number and the lock are set before the first frame, in which the button reads them. The
    // lock begins active and the stars hidden, so each change seen below is the button's own
    // doing.
    level->number = 5;
    level->lockimage = lock;
    Frames(1);
    EXPECT_FALSE(lock->activeSelf());
    EXPECT_TRUE(stars[0]->activeSelf());
    EXPECT_TRUE(stars[1]->activeSelf());
    EXPECT_FALSE(stars[2]->activeSelf());
}

// ---- the avatar's path -----------------------------------------------------------------------

TEST(WaypointsMover, CurvedPartsPassThroughTheirWaypoints) {
    // The curve runs from p1 to p2. The outer points p0 and p3 only shape how it leaves and
    // arrives.
    const Vector3 p0{0, 0, 0}, p1{1, 2, 0}, p2{3, 3, 0}, p3{4, 7, 0};
    EXPECT_EQ(WaypointsMover::CatmullRom(p0, p1, p2, p3, 0), p1);
    const Vector3 end = WaypointsMover::CatmullRom(p0, p1, p2, p3, 1);
    // Compared with a tolerance because the sum of the terms at 1 may carry rounding, whereas at 0
    // the result is exactly p1.
    EXPECT_NEAR(end.x, p2.x, 1e-5);
    EXPECT_NEAR(end.y, p2.y, 1e-5);
    // The curve bends: at the middle it is off the straight chord.
    const Vector3 mid = WaypointsMover::CatmullRom(p0, p1, p2, p3, 0.5f);
    // By the usual Catmull-Rom formula the middle is (-p0 + 9 p1 + 9 p2 - p3) / 16, so y = 38 / 16
    // = 2.375 against 2.5 on the chord. For these points x is 2 on both, so only y can show the
    // bend.
    EXPECT_NE(mid.y, (p1.y + p2.y) / 2);
}

}  // namespace
}  // namespace ark::test
