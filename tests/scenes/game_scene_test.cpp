// The round scene "game" with the packaged catalogue: each kind of level is built on its
// honeycomb, scrolled or hung in view, and the field fits the screen.
#include "scenes/game_scene.h"

#include "ball/ball.h"
#include "grid/creator_ball.h"
#include "grid/lock_level_rounded.h"
#include "grid/smooth_move.h"
#include "grid/square.h"
#include "items/level_editor_base.h"
#include "level/level_data.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/player_prefs.h"
#include "platform/sprite_renderer.h"
#include "platform/ui_image.h"
#include "platform/ui_text.h"
#include "round/class_wide_state.h"
#include "round/game_event.h"
#include "round/mainscript.h"
#include "scenes/scene_registry.h"
#include "screens/round_panels.h"
#include "support/engine_fixture.h"

#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace ark::test {
namespace {

/// A level text: the keyword lines, then the map rows.
std::string LevelText(int mode, int rows, const std::vector<std::string>& map) {
    std::ostringstream text;
    text << "MODE " << mode << "\nSIZE 11/" << rows << "\nLIMIT 0/20\nCOLOR LIMIT 3\n"
         << "STARS 100/200/300\nPOWERUPS 1/1/1/1\n";
    for (const std::string& row : map) text << row << "\n";
    return text.str();
}

/// Codes of the packaged catalogue used here.
enum Code {
    // A code is the index of its kind in the packaged catalogue, which the tests rely on when they
    // compare a ball's kind by address.
    kEmpty = 0,
    kBlue = 1,
    kGreen = 2,
    kRed = 3,
    kRandom = 7,
    kBluePet = 9,
    kRandomPet = 15,
    kCentre = 26
};

// Plays the real round scene on a level text handed in through the builder's loader hook. Tests
// then look at the cells, balls and stars that were built, and at the statuses recorded on the
// way.
class GameSceneTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Preferences live in memory, so the levels chosen by these tests neither read nor change
        // stored ones.
        PlayerPrefs::OpenInMemory();
        ResetClassWideState();
        scenes::RegisterAll();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        // Class-wide state outlives the scene's objects, so it is reset on both sides of a test;
        // what one test installs must not shape the next.
        ResetClassWideState();
        PlayerPrefs::Close();
    }

    /// Loads "game" with `text` as its level and runs `frames` frames.
    void Play(const std::string& text, int frames) {
        // The text is captured by value because the loader is kept after this call returns. `done`
        // runs only for an accepted level, so the builder is never given the size of a refused
        // one.
        creatorBall::levelLoader = [text](const std::function<void(int, int)>& done) {
            LevelLoadResult result = LevelData::ProcessGameDataFromString(text, "test level");
            if (result && done) done(LevelData::maxRows, LevelData::maxCols);
            return result;
        };
        // Subscribed before the scene is loaded, so `states` also holds the very first status of
        // the round.
        GameEvent::OnStatus.Subscribe([this](GameState s) { states.push_back(s); });
        ASSERT_TRUE(Load(scenes::kGameScene));
        Frames(frames);
        creator = creatorBall::Instance.get();
        ASSERT_NE(creator, nullptr);
    }

    static std::vector<Ball*> GridBalls() {
        std::vector<Ball*> out;
        // Only direct children of the ball parent that carry a Ball are taken, which keeps balls
        // outside the grid out of the counts. The scene must be loaded, as the parent is looked up
        // by name.
        for (Transform* child : Find(creatorBall::kBallParentName)->transform().children())
            if (Ball* b = child->gameObject().GetComponent<Ball>()) out.push_back(b);
        return out;
    }
    static int CountStars() { return static_cast<int>(FindObjectsOfType<SmoothMove>().size()); }
    static std::string IconPicture() {
        return Find("Target_Icon")->GetComponent<UiImage>()->sprite;
    }
    float LowestBall() const {
        // An empty field gives 1e9, far from any height a test expects, so a missing grid cannot
        // pass for a scrolled one.
        float lowest = 1e9f;
        for (Ball* b : GridBalls()) lowest = std::min(lowest, b->transform().position().y);
        return lowest;
    }

    creatorBall* creator = nullptr;
    std::vector<GameState> states;
};

TEST_F(GameSceneTest, ATopLevelLeavesStarsOnItsEmptyTopRowCells) {
    // Three cells of the top row are empty, columns 1, 3 and 5. The second row has an empty cell
    // as well, which must get no star.
    Play(LevelText(0, 70, {"1 0 2 0 3 0 1 2 3 1 2", "1 0 1 2 2 3 3 1 1 2 2", "0 0 3 3"}), 5);
    std::set<std::pair<int, int>> starCells;
    // A star is matched to its cell by position. The set would hide two stars in one cell, and a
    // star lying in no cell would not show in it, so the plain count is checked as well.
    for (SmoothMove* star : FindObjectsOfType<SmoothMove>())
        for (const auto& handle : creator->squares)
            if (Vector3::Distance(handle->transform().position(), star->transform().position()) <
                0.01f)
                starCells.insert({handle->row, handle->col});
    EXPECT_EQ(starCells, (std::set<std::pair<int, int>>{{0, 1}, {0, 3}, {0, 5}}));
    EXPECT_EQ(CountStars(), 3);
    // Each star counts when it appears; every top-row cell holds a code of the catalogue.
    EXPECT_EQ(LevelData::GetTargetCount(), 3);
    EXPECT_EQ(LevelData::GetTotalTargetCount(), 11);
    // One ball for each code that is not 0: 8 in the first row, 10 in the second, 2 in the short
    // third.
    EXPECT_EQ(GridBalls().size(), 8u + 10u + 2u);
    // Top-row balls are the level's targets.
    for (Ball* b : GridBalls())
        EXPECT_EQ(b->isTarget, b->square && b->square->row == 0) << b->gameObject().name();
    EXPECT_EQ(IconPicture(), "ui_star_full");
    EXPECT_EQ(Find("Target")->GetComponent<Text>()->text, "3/11") << "a Top level counts too";
}

TEST_F(GameSceneTest, TheTargetIconShowsTheLevelsOwnPetAndItsCount) {
    struct Case {
        const char* row;
        const char* picture;
        const char* count;
    };
    // The icon takes the colour of the pet in the map rather than a general pet picture: code 9
    // shows the blue one, code 11 the red one. The count starts at 0 of the pets in the row.
    const Case cases[] = {
        {"1 2 9 9 2 1", "pet_BLUE", "0/2"},
        {"1 2 11 2 1", "pet_RED", "0/1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Play(LevelText(2, 70, {c.row}), 5);
        EXPECT_EQ(IconPicture(), c.picture);
        EXPECT_EQ(Find("Target")->GetComponent<Text>()->text, c.count);
    }
}

TEST_F(GameSceneTest, EveryBallLiesInItsCellAndIsLinkedToIt) {
    const std::vector<std::string> map = {"1 2 3 9 1 2 3 1 2 3 1", "0 3 3 2 2 1 1 0 9",
                                          "2 0 0 0 0 0 0 0 0 0 3"};
    Play(LevelText(2, 70, map), 3);
    const std::span<const ItemKind> catalogue = LevelEditorBase::Catalogue();
    for (int r = 0; r < 3; ++r) {
        std::istringstream row(map[static_cast<size_t>(r)]);
        for (int c = 0, code = 0; c < 11; ++c) {
            // At the end of a short row the failed read leaves `code` as it was. Without the reset
            // the second row's last code, 9, would be expected again in columns 9 and 10.
            if (!(row >> code)) code = 0;
            const Square* cell = creator->GetSquare(r, c);
            const Ball* ball = cell->Busy();
            if (code == 0) {
                EXPECT_EQ(ball, nullptr) << r << "," << c;
                continue;
            }
            ASSERT_NE(ball, nullptr) << r << "," << c;
            // Compared by address: the ball must point at the catalogue's own entry, not at an
            // equal one.
            EXPECT_EQ(ball->itemKind(), &catalogue[static_cast<size_t>(code)]) << r << "," << c;
            // The link has to hold from both ends: the cell names its ball and the ball names its
            // cell.
            EXPECT_EQ(ball->square.get(), cell);
            EXPECT_NEAR(
                Vector3::Distance(ball->transform().position(), cell->transform().position()), 0,
                1e-4f);
        }
    }
    EXPECT_EQ(LevelData::GetTotalTargetCount(), 2);  // the two pets
    EXPECT_EQ(CountStars(), 0);
    EXPECT_EQ(IconPicture(), "pet_BLUE");
}

TEST_F(GameSceneTest, RandomBallsTakeTheLevelsColours) {
    // Only codes 1 and 3 are written as fixed colours, so the 13 random balls, 7 in the first row
    // and 6 in the second, may become blue or red. Green must not appear although the colour limit
    // is 3.
    Play(LevelText(2, 70, {"1 3 1 3 7 7 7 7 7 7 7", "7 7 7 7 7 7 15 15 15 15 15"}), 3);
    const LevelEditorBase* settings = LevelEditorBase::THIS.get();
    std::set<ItemColor> randomColours;
    int randomPets = 0;
    for (Ball* b : GridBalls()) {
        const ItemKind* kind = b->itemKind();
        if (kind == settings->At(kRandomPet)) {
            ++randomPets;  // a random pet keeps its kind, colour and all
            continue;
        }
        ASSERT_EQ(kind->itemType, ItemTypes::Simple);
        // A random ball ends up with the ordinary kind of its colour, so nothing later has to
        // treat it differently from a ball written into the map.
        EXPECT_EQ(kind, settings->GetItemKindByColor(kind->color));
        // Leaves out the four fixed balls in columns 0 to 3 of the first row; they would put both
        // colours into the set by themselves.
        if (b->square->row == 1 || b->square->col >= 4) randomColours.insert(kind->color);
    }
    EXPECT_EQ(randomPets, 5);
    EXPECT_EQ(randomColours, (std::set<ItemColor>{ItemColor::BLUE, ItemColor::RED}));
}

TEST_F(GameSceneTest, ASecondBuilderBuildsNothing) {
    // The loader is set here and not through Play, because the second builder has to be added
    // after the scene is loaded but before its first frame runs.
    creatorBall::levelLoader = [](const std::function<void(int, int)>& done) {
        LevelLoadResult result = LevelData::ProcessGameDataFromString(
            LevelText(2, 70, {"1 2 3", "3 2 1"}), "test level");
        if (result && done) done(LevelData::maxRows, LevelData::maxCols);
        return result;
    };
    ASSERT_TRUE(Load(scenes::kGameScene));
    GameObject* second = GameObject::Create("Creator");
    second->transform().SetPosition(scenes::kCreatorPosition);
    second->AddComponent<creatorBall>();
    Frames(2);
    // Six balls are the three and three of the map; a second build would add its own. The second
    // builder is gone as well.
    EXPECT_EQ(GridBalls().size(), 6u);
    EXPECT_EQ(FindObjectsOfType<creatorBall>().size(), 1u);
    // 781 cells are 71 rows of 11, one row more than the 70 of the SIZE line. Another grid would
    // raise the number.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag(creatorBall::kMeshTag).size(), 781u);
}

TEST_F(GameSceneTest, ARoundedLevelHangsAroundItsCentreBallSixRowsLower) {
    std::vector<std::string> map(9, "0 0 0 0 0 0 0 0 0 0 0");
    // The centre ball, code 26, sits in column 5 of map row 5 with six neighbours around it. Row 5
    // is built as grid row 11, and the rows above and below it shift by six in the same way.
    map[4] = "0 0 0 0 2 2 0 0 0 0 0";
    map[5] = "0 0 0 0 1 26 1 0 0 0 0";
    map[6] = "0 0 0 0 3 3 0 0 0 0 0";
    Play(LevelText(1, 16, map), 3);
    const GameObject* meshes = Find(creatorBall::kMeshesName);
    // The root is raised by 3 units to make up for the rows added above the map.
    EXPECT_NEAR(meshes->transform().position().y, scenes::kMeshesPosition.y + 3, 1e-5f);
    ASSERT_NE(meshes->GetComponent<LockLevelRounded>(), nullptr);
    const GameObject* top = Find(creatorBall::kTopBorderName);
    // A rounded level has no ceiling to hang from: the top border is taken off the turning grid
    // and not drawn.
    EXPECT_EQ(top->transform().parent(), nullptr);
    EXPECT_FALSE(top->GetComponent<SpriteRenderer>()->enabled());
    // The banner comes at once, without the WaitForPopup phase in which other levels scroll into
    // place.
    EXPECT_EQ(GameEvent::Current(), GameState::PrePlayBanner);
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back(), GameState::PrePlayBanner);

    struct Expect {
        int row, col, code;
    };
    for (const Expect& e :
         {Expect{10, 4, kGreen}, Expect{10, 5, kGreen}, Expect{11, 4, kBlue},
          Expect{11, 5, kCentre}, Expect{11, 6, kBlue}, Expect{12, 4, kRed}, Expect{12, 5, kRed}}) {
        const Ball* ball = creator->GetSquare(e.row, e.col)->Busy();
        ASSERT_NE(ball, nullptr) << e.row << "," << e.col;
        EXPECT_EQ(ball->itemKind(), LevelEditorBase::ItemAt(e.code));
    }
    EXPECT_EQ(GridBalls().size(), 7u);
    // The grid turns about its root, which is where the centre ball hangs.
    const Ball* centre = creator->GetSquare(11, 5)->Busy();
    EXPECT_NEAR(Vector3::Distance(centre->transform().position(), meshes->transform().position()),
                0, 1e-4f);
    EXPECT_TRUE(centre->CompareTag("centerball"));
    EXPECT_EQ(LevelData::GetTotalTargetCount(), 1);
    EXPECT_EQ(IconPicture(), "centerball");
    // Nothing scrolls a rounded level.
    const Vector3 hung = meshes->transform().position();
    // Compared exactly, since even a slight drift over these 200 frames would mean that something
    // still moves the grid.
    Frames(200);
    EXPECT_EQ(meshes->transform().position(), hung);
}

TEST_F(GameSceneTest, ATallLevelScrollsUpUntilItsLowestBallIsAtTheLine) {
    // 24 full rows reach below the line where the lowest ball must come to rest, so the start has
    // to scroll the field.
    std::vector<std::string> map(24, "1 2 3 1 2 3 1 2 3 1 2");
    Play(LevelText(2, 70, map), 1);
    EXPECT_EQ(GameEvent::Current(), GameState::WaitForPopup);
    EXPECT_EQ(creator->lastRow, 70);
    Frames(200);
    // The scroll stops by the lowest ball and not by a row count: its centre ends at a height of
    // 0.2.
    EXPECT_NEAR(LowestBall(), 0.2f, 1e-3f);
    EXPECT_EQ(creator->lastRow, 71);  // the low ball asked for one more row of cells
    EXPECT_FALSE(creator->levelMoving);
    ASSERT_GE(states.size(), 2u);
    // The order matters: the round waits in WaitForPopup while the field scrolls, and the banner
    // comes only after that.
    EXPECT_EQ(states[0], GameState::WaitForPopup);
    EXPECT_EQ(states[1], GameState::PrePlayBanner);
}

TEST_F(GameSceneTest, AShortLevelKeepsItsTopRowAtTheTop) {
    Play(LevelText(2, 70, {"1 2 3 1 2 3 1 2 3 1 2", "1 2 3 1 2 3 1 2 3 1"}), 200);
    // Two rows lie well above the line, so after 200 frames cell 0,0 is still at its starting
    // height. The round must still get past WaitForPopup to the banner, though there is nothing to
    // scroll.
    EXPECT_NEAR(creator->GetSquare(0, 0)->transform().position().y, scenes::kRowZeroHeight, 1e-4f);
    EXPECT_EQ(states.front(), GameState::WaitForPopup);
    EXPECT_NE(std::find(states.begin(), states.end(), GameState::PrePlayBanner), states.end());
}

TEST_F(GameSceneTest, ARefusedLevelBuildsNothing) {
    // A level played before leaves its map behind; the refused one must not rebuild it.
    ASSERT_NE(LevelEditorBase::CreateFromResource(), nullptr);
    ASSERT_TRUE(LevelData::ProcessGameDataFromString(LevelText(2, 70, {"1 1 1"}), "earlier"));
    std::vector<std::string> lines;
    log::SetSink([&](log::Level, std::string_view line) { lines.emplace_back(line); });
    // The round goes back to the map at the end of its first frame; what it built is looked
    // at while the frame is drawn.
    size_t balls = 99, squares = 99, cells = 99;
    engine().renderHook = [&] {
        if (const creatorBall* built = creatorBall::Instance.get()) {
            squares = built->squares.size();
            cells = built->map.size();
            balls = GridBalls().size();
        }
    };
    creatorBall::levelLoader = [](const std::function<void(int, int)>&) {
        return LevelData::ProcessGameDataFromString("MODE 0\nSIZE 11/70\nSTARS 1/2/3\n1 2 99\n",
                                                    "test level");
    };
    ASSERT_TRUE(Load(scenes::kGameScene));
    Frames(1);
    // The hook and the sink both refer to locals of this test, so they are taken away before those
    // go out of scope.
    engine().renderHook = nullptr;
    log::SetSink({});
    EXPECT_EQ(balls, 0u);
    EXPECT_EQ(squares, 0u);
    EXPECT_EQ(cells, 0u);
    EXPECT_EQ(engine().activeSceneName(), "map") << "a level that cannot be built leaves";
    bool named = false;
    // One line among all those logged has to name both the level and the line of the wrong code.
    for (const std::string& line : lines)
        named |= line.find("test level, line 4") != std::string::npos;
    EXPECT_TRUE(named);
}

TEST_F(GameSceneTest, EveryShippedLevelStartsWithSomeOfItsTargetInSight) {
    ASSERT_NE(LevelEditorBase::CreateFromResource(), nullptr);
    int levels = 0;
    // Walks the packaged levels from 1 up to the first missing number, choosing each through the
    // preference that the scene reads.
    for (int level = 1; RoundPanels::HasLevel(level); ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        ++levels;
        PlayerPrefs::SetInt("OpenLevel", level);
        ASSERT_TRUE(Load(scenes::kGameScene));
        // At most 600 frames are allowed for the scroll, so a level that never reaches its banner
        // fails here instead of hanging the test.
        for (int i = 0; i < 600 && GameEvent::Current() != GameState::PrePlayBanner; ++i) Frames(1);
        ASSERT_EQ(GameEvent::Current(), GameState::PrePlayBanner) << "the start scroll ended";
        const std::optional<float> top = scenes::VisibleFieldTop();
        ASSERT_TRUE(top);
        int targets = 0, inSight = 0;
        for (Ball* b : GridBalls()) {
            if (!b->isTarget) continue;
            ++targets;
            // The 0.3 keeps a ball from counting when only its lower edge shows: its centre must
            // lie at least that far below the visible top.
            if (b->transform().position().y <= *top - 0.3f) ++inSight;
        }
        // A level without target balls in its grid has nothing to show and is let through.
        if (targets > 0) {
            EXPECT_GT(inSight, 0) << targets << " targets, all under the bar";
        }
    }
    // Keeps the test from passing on an empty loop when the packaged levels are not found.
    EXPECT_GE(levels, 60);
}

TEST_F(GameSceneTest, TheFieldFitsEveryScreen) {
    struct Case {
        int width, height;
    };
    for (const Case& c :
         {Case{540, 960}, Case{1080, 2340}, Case{768, 1024}, Case{600, 1600}, Case{1080, 1920}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The previous screen's scene and its status subscribers are dropped first, so each size
        // starts from a newly built round.
        Engine::Get().Reset();
        GameEvent::OnStatus.Clear();
        Screen::SetSize(c.width, c.height);
        Play(LevelText(2, 70, {"1 2 3 1 2 3 1 2 3 1 2"}), 2);
        const Camera* camera = Camera::main();
        const Vector3 bottomLeft = camera->ViewportToWorldPoint({0, 0, 0});
        const Vector3 topRight = camera->ViewportToWorldPoint({1, 1, 0});
        // The view's width is its height times the aspect. 600x1600 has an aspect of 0.375 against
        // 0.5625 for 540x960, two thirds of the width at the same size, so a narrow screen needs a
        // larger size and none may go below the base one.
        EXPECT_GE(camera->orthographicSize(), scenes::kCameraSize);
        for (const char* wall : {"LeftBorder", "RightBorder"}) {
            const float x = Find(wall)->transform().position().x;
            // Measured at the wall's inner face: half its thickness is taken off the distance of
            // its middle from the centre line.
            EXPECT_GE(std::abs(x) - scenes::kWallThickness / 2, 3.845f) << wall;
            // For the right wall this keeps its inner face inside the view, and the next check
            // does the same for the left wall. The rest of a wall may lie outside.
            EXPECT_LE(x - scenes::kWallThickness / 2, topRight.x) << wall;
            EXPECT_GE(x + scenes::kWallThickness / 2, bottomLeft.x) << wall;
        }
        // The launcher, the launch band and the top wall are all in view.
        EXPECT_GT(scenes::kSparePosition.y - 0.4f, bottomLeft.y);
        EXPECT_LT(scenes::kCatapultPosition.y, scenes::kLowestLaunchHeight);
        EXPECT_LT(scenes::kTopBorderHeight, topRight.y);
        EXPECT_LT(scenes::kHighestLaunchHeight, scenes::kTopBorderHeight);
        // Stars fly to the icon of the score bar, above the field.
        const Vector3 icon = scenes::TargetIconWorldPoint();
        EXPECT_GT(icon.y, scenes::kTopBorderHeight);
        EXPECT_LT(icon.y, topRight.y);
        EXPECT_LT(icon.x, 0);
    }
    // The screen size is not tied to this scene, so the usual one is put back for the tests that
    // follow.
    Screen::SetSize(540, 960);
}

TEST_F(GameSceneTest, TheBackdropFollowsTheChapter) {
    struct Case {
        int level;
        const char* picture;
    };
    // A chapter is 20 levels long, so the cases sit on its edges: 20 is still the first backdrop
    // and 21 the second. After six chapters the pictures start over: (121 - 1) / 20 = 6, and 6
    // modulo 6 is 0, the first again.
    for (const Case& c :
         {Case{1, "bg_1"}, Case{20, "bg_1"}, Case{21, "bg_2"}, Case{40, "bg_2"}, Case{41, "bg_3"},
          Case{61, "bg_4"}, Case{81, "bg_5"}, Case{120, "bg_6"}, Case{121, "bg_1"}}) {
        Engine::Get().Reset();
        GameEvent::OnStatus.Clear();
        // The map text is the same for every case; the backdrop goes by the chosen level number
        // alone.
        PlayerPrefs::SetInt("OpenLevel", c.level);
        Play(LevelText(2, 70, {"1 2"}), 1);
        EXPECT_EQ(Find("Background")->GetComponent<SpriteRenderer>()->sprite(), c.picture)
            << c.level;
    }
}

}  // namespace
}  // namespace ark::test
