// The ball factory: how a new ball's colour and kind are decided, and what each kind of ball is
// given when it is made.
#include "grid/center_ball.h"
#include "support/playfield_fixture.h"
#include "tests/grid/builder_fixture.h"

#include <set>

namespace ark::test {
namespace {

class BallFactoryTest : public BuilderFixture {
  protected:
    void SetUp() override {
        BuilderFixture::SetUp();
        MakeField(TargetType::RescuePets);
    }

    /// A grid ball of `code` under "-Ball", optionally destroyed or on the shot-ball layer.
    Ball* FieldBall(int code, bool destroyed = false, bool shot = false) {
        Ball* ball = creator->createBall({0, 0, 0}, Kind(code)->color, false, 1, Kind(code));
        if (destroyed) ball->Destroyed(true);
        if (shot) ball->gameObject().SetLayer(GameLayers::NewBall);
        return ball;
    }

    /// The colours of `draws` launcher balls, each put away before the next is made so that
    /// it never becomes one of the balls the next one looks at.
    std::set<ItemColor> LauncherColours(int draws = 40) {
        std::set<ItemColor> seen;
        for (int i = 0; i < draws; ++i) {
            Ball* made = creator->createBall({0, -5, 0}, ItemColor::random, true, 1);
            if (!made) {
                ADD_FAILURE() << "no launcher ball";
                break;
            }
            seen.insert(made->itemKind()->color);
            made->gameObject().SetActive(false);
            Destroy(&made->gameObject());
        }
        return seen;
    }
};

TEST_F(BallFactoryTest, LauncherColourRules) {
    using C = ItemColor;
    struct Case {
        const char* name;
        std::vector<int> field;  // grid balls in creation order, oldest first
        int destroyedTail;       // how many of the last balls are destroyed
        int shotTail;            // how many of the last balls lie on the shot-ball layer
        std::vector<C> onField;  // the round controller's colours on the field
        std::set<C> expected;
    };
    const std::vector<int> twelveBlue(12, kBlue);
    auto blueThenRed = [](int blue, int red) {
        std::vector<int> codes(blue, kBlue);
        codes.insert(codes.end(), red, kRed);
        return codes;
    };
    const Case cases[] = {
        {"no colour left on the field: the level's colours", {kStone}, 0, 0, {}, {C::GREEN}},
        {"fewer than 13 balls: every colour on the field",
         twelveBlue,
         0,
         0,
         {C::BLUE, C::RED},
         {C::BLUE, C::RED}},
        {"13 balls: only the colours among them",
         blueThenRed(7, 13),
         0,
         0,
         {C::BLUE, C::RED},
         {C::RED}},
        {"older balls do not count", blueThenRed(1, 13), 0, 0, {C::BLUE, C::RED}, {C::RED}},
        {"the last 13 all stones: every colour on the field",
         [] {
             std::vector<int> codes(7, kBlue);
             codes.insert(codes.end(), 13, kStone);
             return codes;
         }(),
         0,
         0,
         {C::BLUE, C::GREEN},
         {C::BLUE, C::GREEN}},
        {"a colour gone from the field is not drawn",
         blueThenRed(7, 13),
         0,
         0,
         {C::BLUE},
         {C::BLUE}},
        {"pets give their colour",
         std::vector<int>(13, kRedCub),
         0,
         0,
         {C::RED, C::BLUE},
         {C::RED}},
        {"power-up balls give none",
         std::vector<int>(13, kFireA),
         0,
         0,
         {C::RED, C::BLUE},
         {C::RED, C::BLUE}},
        {"destroyed balls give none",
         blueThenRed(0, 13),
         13,
         0,
         {C::RED, C::BLUE},
         {C::RED, C::BLUE}},
        {"shot balls give none", blueThenRed(0, 13), 0, 13, {C::RED, C::BLUE}, {C::RED, C::BLUE}},
        {"one live red among destroyed ones",
         blueThenRed(0, 13),
         12,
         0,
         {C::RED, C::BLUE},
         {C::RED}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (Transform* child : std::vector<Transform*>(ballParent->transform().children()))
            Destroy(&child->gameObject());
        Frames(1);
        LevelData::colorsDict = {{0, C::GREEN}};
        mainscript::colorsDict.clear();
        for (size_t i = 0; i < c.onField.size(); ++i)
            mainscript::colorsDict[static_cast<int32_t>(i)] = c.onField[i];
        const int n = static_cast<int>(c.field.size());
        for (int i = 0; i < n; ++i)
            FieldBall(c.field[i], i >= n - c.destroyedTail, i >= n - c.shotTail);
        EXPECT_EQ(LauncherColours(), c.expected);
    }
}

TEST_F(BallFactoryTest, KindAndColourOfANewBall) {
    using C = ItemColor;
    LevelData::colorsDict = {{0, C::GREEN}};
    struct Case {
        const char* name;
        int code;  // -1: no kind
        C color;
        bool newball;
        int expectedKind;  // catalogue code of the ball's kind
        C expectedColor;
    };
    const Case cases[] = {
        {"no kind: the plain ball of the colour", -1, C::RED, false, kRed, C::RED},
        {"no kind, random: a level colour", -1, C::random, false, kGreen, C::GREEN},
        {"random plain ball: the plain ball of a level colour", kRandomBall, C::random, false,
         kGreen, C::GREEN},
        {"random pet keeps its kind and stays random", kRandomCub, C::random, false, kRandomCub,
         C::random},
        {"a pet is kept", kRedCub, C::RED, false, kRedCub, C::RED},
        {"a launcher ball ignores the colour asked for", -1, C::BLUE, true, kGreen, C::GREEN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ball* ball = creator->createBall({1, 2, 0}, c.color, c.newball, 1,
                                         c.code < 0 ? nullptr : Kind(c.code));
        ASSERT_NE(ball, nullptr);
        EXPECT_EQ(ball->itemKind(), Kind(c.expectedKind));
        EXPECT_EQ(ball->itemKind()->color, c.expectedColor);
        EXPECT_EQ(Vector2(ball->transform().position()), Vector2(1, 2));
        EXPECT_EQ(ball->gameObject().name().rfind("ball", 0), 0u);
    }
    // A cub made by CreateItem is a plain ball of the cub's colour.
    Ball* item = creator->CreateItem({0, 0, 0}, *Kind(kRedCub));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->itemKind(), Kind(kRed));
}

TEST_F(BallFactoryTest, WithoutAColourOrAPlainKindNoBallIsMade) {
    const size_t before = Engine::Get().objectCount();
    LevelData::colorsDict.clear();
    EXPECT_EQ(creator->createBall({}, ItemColor::random, false, 1), nullptr);
    // The test catalogue's only yellow entry is a power-up.
    EXPECT_EQ(creator->createBall({}, ItemColor::YELLOW, false, 1), nullptr);
    EXPECT_EQ(Engine::Get().objectCount(), before);
}

TEST_F(BallFactoryTest, EachTypeGetsItsSetUp) {
    LevelData::colorsDict = {{0, ItemColor::BLUE}};
    Ball* fire = creator->createBall({}, ItemColor::BLUE, false, 1, Kind(kFireB));
    EXPECT_EQ(fire->PowerUp(), Powerups::FIRE);
    EXPECT_TRUE(fire->CompareTag("Ball"));

    Ball* anchor = creator->createBall({}, ItemColor{}, false, 1, Kind(kAnchor));
    EXPECT_TRUE(anchor->CompareTag("centerball"));
    EXPECT_EQ(anchor->GetComponent<CenterBall>(), nullptr);

    Ball* centre = creator->createBall({}, ItemColor{}, false, 1, Kind(kCentre));
    EXPECT_TRUE(centre->CompareTag("centerball"));
    ASSERT_NE(centre->GetComponent<CenterBall>(), nullptr);
    const Rigidbody2D* body = centre->GetComponent<Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->gravityScale(), 0);
    EXPECT_EQ(body->interpolation(), RigidbodyInterpolation2D::Interpolate);
    EXPECT_FALSE(centre->m_circleCollider2d->enabled());

    Ball* hole = creator->createBall({}, ItemColor{}, false, 1, Kind(kBlackHole));
    EXPECT_NE(hole->gameObject().name().find("black_hole"), std::string::npos);

    // Every grid ball hangs under "-Ball"; a launcher ball is set up as a shot ball.
    for (Ball* b : {fire, anchor, centre, hole})
        EXPECT_EQ(b->transform().parent(), &ballParent->transform());
    Ball* shot = creator->createBall({}, ItemColor::random, true, 1);
    EXPECT_EQ(shot->gameObject().layer(), GameLayers::NewBall);
}

}  // namespace
}  // namespace ark::test
