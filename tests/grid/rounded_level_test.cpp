// Rounded levels: the turn after each landing, the turning itself, and the centre ball that
// leaves once nothing touches it.
#include "grid/center_ball.h"
#include "grid/lock_level_rounded.h"
#include "support/playfield_fixture.h"
#include "tests/grid/builder_fixture.h"

#include <cmath>

namespace ark::test {
namespace {

class RoundedLevelTest : public BuilderFixture {
  protected:
    void SetUp() override {
        BuilderFixture::SetUp();
        MakeField(TargetType::Round);
        rotator = meshes->AddComponent<LockLevelRounded>();
        Frames(1);
    }
    LockLevelRounded* rotator = nullptr;
};

TEST_F(RoundedLevelTest, TurnAfterALanding) {
    const Vector3 centre = meshes->transform().position();
    // The launcher straight below the centre.
    GameObject::Find(Square::kCatapultName)->transform().SetPosition({centre.x, -5.6f, 0});
    struct Case {
        const char* name;
        float startRotation;
        Vector3 landing;  // relative to the centre
        float expectedNewRot;
    };
    // Landing 1 to the right: the shot's path and the centre-to-ball line are 100.845° apart.
    const float side = std::acos(-1 / std::hypot(1.0f, 5.22f)) * kRad2Deg / 4;
    const Case cases[] = {
        {"straight between the launcher and the centre", 0, {0, -2, 0}, 0},
        {"right of the centre: turns anticlockwise", 0, {1, 0, 0}, side},
        {"left of the centre: turns clockwise", 0, {-1, 0, 0}, -side},
        {"the turn adds to the grid's rotation", 10, {1, 0, 0}, 10 + side},
        {"straight above the centre: a quarter of 180°", 0, {0, 2, 0}, -45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        meshes->transform().SetEulerZ(c.startRotation);
        rotator->Rotate({}, centre + c.landing);
        EXPECT_NEAR(rotator->newRot, c.expectedNewRot, 1e-3f);
        EXPECT_TRUE(rotator->addForce);
    }
    EXPECT_NEAR(side, 25.21f, 0.01f);
}

TEST_F(RoundedLevelTest, TheGridTurnsAboutItsRootTowardsTheNewRotation) {
    GameObject* cell = GameObject::Create("probe", &meshes->transform());
    cell->transform().SetLocalPosition({1.5f, 0.8f, 0});
    const Vector3 pivot = meshes->transform().position();
    const float reach = Vector3::Distance(cell->transform().position(), pivot);
    rotator->newRot = 30;
    Frames(1);
    // One frame covers about a sixtieth of the way.
    EXPECT_NEAR(meshes->transform().eulerZ(), 0.5f, 0.05f);
    float previous = meshes->transform().eulerZ();
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        const float now = meshes->transform().eulerZ();
        ASSERT_GE(now, previous);
        ASSERT_LE(now, 30.0f);
        previous = now;
    }
    EXPECT_NEAR(previous, 30.0f, 0.2f);
    EXPECT_EQ(meshes->transform().position(), pivot);
    EXPECT_NEAR(Vector3::Distance(cell->transform().position(), pivot), reach, 1e-4f);
}

TEST_F(RoundedLevelTest, TheCentreBallLeavesWithTheLastBallTouchingIt) {
    LevelData::colorsDict = {{0, ItemColor::BLUE}};
    const Vector3 at{0.165f, 2.62f, 0};
    // A handle, not a pointer: the centre ball is destroyed during the test.
    Handle<Ball> centre = creator->createBall(at, ItemColor{}, false, 5, Kind(kCentre));
    ASSERT_NE(centre, nullptr);
    const Vector3 ring[] = {{0.67f, 0, 0},       {-0.67f, 0, 0},      {0.335f, 0.58f, 0},
                            {-0.335f, 0.58f, 0}, {0.335f, -0.58f, 0}, {-0.335f, -0.58f, 0}};
    std::vector<Handle<GameObject>> touching;
    for (const Vector3& offset : ring)
        touching.emplace_back(
            &creator->createBall(at + offset, ItemColor::BLUE, false, 1)->gameObject());
    // The next ring, a shot ball with its body and an untagged object do not count.
    creator->createBall(at + Vector3{1.34f, 0, 0}, ItemColor::BLUE, false, 1);
    Ball* shot = creator->createBall(at + Vector3{0.3f, 0, 0}, ItemColor::BLUE, true, 1);
    GameObject* other = GameObject::Create("ballOther");
    other->transform().SetPosition(at + Vector3{-0.2f, 0.1f, 0});
    other->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
    Frames(2);
    const CenterBall* list = centre->GetComponent<CenterBall>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->centerBallList.size(), 6u);

    // Things that were never in the list leave without effect.
    Destroy(&shot->gameObject());
    Destroy(other);
    for (size_t i = 0; i + 1 < touching.size(); ++i) {
        Destroy(touching[i].get());
        Frames(1);
        ASSERT_TRUE(centre) << "left after " << i + 1 << " balls";
        EXPECT_EQ(list->centerBallList.size(), touching.size() - i - 1);
    }
    EXPECT_EQ(LevelData::GetTargetCount(), 0);
    Destroy(touching.back().get());
    Frames(2);
    EXPECT_FALSE(centre);
    // The rounded level's one target is counted once.
    EXPECT_EQ(LevelData::GetTargetCount(), 1);
    EXPECT_TRUE(LevelData::targetManager->CheckTargetComplete());
}

TEST_F(RoundedLevelTest, AFallingNeighbourLeavesTooAndAnUntaggedCentreIgnoresContacts) {
    LevelData::colorsDict = {{0, ItemColor::BLUE}};
    const Vector3 at{0.165f, 2.62f, 0};
    // A handle, not a pointer: the centre ball is destroyed during the test.
    Handle<Ball> centre = creator->createBall(at, ItemColor{}, false, 5, Kind(kCentre));
    Ball* neighbour = creator->createBall(at + Vector3{0.67f, 0, 0}, ItemColor::BLUE, false, 1);
    Frames(2);
    ASSERT_EQ(centre->GetComponent<CenterBall>()->centerBallList.size(), 1u);
    // Moved away (as a falling ball is), the neighbour stops touching.
    neighbour->gameObject().transform().SetParent(nullptr);
    neighbour->gameObject().transform().SetPosition(at + Vector3{0, -3, 0});
    Frames(3);
    EXPECT_FALSE(centre);

    Handle<Ball> quiet = creator->createBall(at, ItemColor{}, false, 5, Kind(kCentre));
    quiet->gameObject().SetTag("Ball");
    Ball* near = creator->createBall(at + Vector3{0.67f, 0, 0}, ItemColor::BLUE, false, 1);
    Frames(2);
    EXPECT_TRUE(quiet->GetComponent<CenterBall>()->centerBallList.empty());
    Destroy(&near->gameObject());
    Frames(2);
    EXPECT_TRUE(quiet);
}

}  // namespace
}  // namespace ark::test
