// A ball's set-up, its kind and power-up switching, attachments and the small queries.
#include "items/color_manager.h"
#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/crash_reports.h"
#include "support/playfield_fixture.h"

namespace ark::test {
namespace {

// Checks a single ball outside the real round: its set-up as a shot or grid ball, changes of kind,
// power-up and boost, its attachments, and its queries about colours and nearby objects. Tests
// create balls on a bare playfield and add a camera or a fake round controller only where the ball
// needs one. Much of a ball's state changes within the call, but start-up work and the removal of
// objects need a frame, so the tests run one before checking those. Crash reports are global, so
// they are reset before and after each test.
class BallSetupTest : public PlayfieldFixture {
  protected:
    void SetUp() override {
        PlayfieldFixture::SetUp();
        CrashReports::Reset();
        // Gives the rainbow boost something to create; the boost test later finds this object by
        // its name under the ball.
        Engine::Get().RegisterTemplate(Ball::kRainbowEffect,
                                       [] { return GameObject::Create("rainbow"); });
    }
    void TearDown() override {
        PlayfieldFixture::TearDown();
        CrashReports::Reset();
    }
    static GameObject* MakeCamera() {
        GameObject* camera = GameObject::Create("Main Camera");
        // The tag marks this as the main camera, which shot balls take as their parent.
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>()->SetOrthographicSize(7.8f);
        return camera;
    }
};

// A shot ball becomes a child of the camera yet keeps its world position, so re-parenting must not
// shift it from (1, -5, 0).
TEST_F(BallSetupTest, ShotBallRidesWithTheCameraOnItsOwnBody) {
    GameObject* camera = MakeCamera();
    Ball* ball = NewBall(kBlue, {1, -5, 0});
    ball->SetupBall(true, 1, Kind(kBlue));
    ball->SetupBall(true, 1, Kind(kBlue));  // a side ball of a TRIPLE shot is set up twice

    EXPECT_TRUE(ball->enabled());
    EXPECT_EQ(ball->gameObject().layer(), GameLayers::NewBall);
    EXPECT_EQ(ball->transform().parent(), &camera->transform());
    EXPECT_EQ(ball->transform().position(), Vector3(1, -5, 0));
    // The second set-up has to reuse the body from the first one; adding another would make this
    // two.
    ASSERT_EQ(ball->gameObject().GetComponents<Rigidbody2D>().size(), 1u);
    Rigidbody2D* body = ball->rb.get();
    ASSERT_NE(body, nullptr);
    // Without gravity the waiting ball does not fall away from its place.
    EXPECT_EQ(body->gravityScale(), 0);
    EXPECT_EQ(body->interpolation(), RigidbodyInterpolation2D::Interpolate);
    EXPECT_FALSE(ball->m_circleCollider2d->enabled());
}

TEST_F(BallSetupTest, GridBallIsDisabledAndCountsForTheTargetByRowAndKind) {
    struct Case {
        TargetType level;
        int row;
        int code;
        bool isTarget;
    };
    // On a Top level the row decides for plain balls: row 0 counts, row 1 does not. On the other
    // two levels a plain ball does not count even in row 0. A cub counts on each of the three
    // levels, whatever the row listed here.
    const Case cases[] = {
        {TargetType::Top, 0, kBlue, true},          {TargetType::Top, 1, kBlue, false},
        {TargetType::RescuePets, 0, kBlue, false},  {TargetType::Round, 0, kBlue, false},
        {TargetType::RescuePets, 7, kRedCub, true}, {TargetType::Round, 3, kRedCub, true},
        {TargetType::Top, 5, kRedCub, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << static_cast<int>(c.level) << " row " << c.row
                                        << " code " << c.code);
        LevelData::SetTarget(c.level);
        Ball* ball = NewBall(c.code);
        // A deliberately different size, so that the 0.65 checked below can only come from the
        // set-up.
        ball->m_boxCollider2d->SetSize({1, 1});
        ball->SetupBall(false, c.row, Kind(c.code));
        EXPECT_FALSE(ball->enabled());
        EXPECT_EQ(ball->isTarget, c.isTarget);
        EXPECT_EQ(ball->gameObject().layer(), GameLayers::Ball);
        EXPECT_EQ(ball->m_boxCollider2d->size(), Vector2(0.65f, 0.65f));
        EXPECT_EQ(ball->m_boxCollider2d->offset(), Vector2(0, 0));
    }
}

TEST_F(BallSetupTest, ShotBallCopiesTheBordersBeforeItsFirstFrame) {
    MakeCamera();
    FakeRoundController* round = MakeRoundController();
    // Pausing the round first shows that the ball copies this flag along with the borders.
    round->paused = true;
    Ball* ball = NewBall(kBlue, {0, -5, 0});
    ball->SetupBall(true, 1, Kind(kBlue));
    // The copy is made when the ball starts, so one frame has to run after the set-up.
    Frames(1);
    EXPECT_EQ(ball->bottomBorder, round->borders.bottomBorder);
    EXPECT_EQ(ball->leftBorder, round->borders.leftBorder);
    EXPECT_EQ(ball->rightBorder, round->borders.rightBorder);
    EXPECT_EQ(ball->gameOverBorder, round->borders.gameOverBorder);
    EXPECT_TRUE(ball->isPaused);
    // A shot ball has no place in the grid yet, and its drop target is simply where it stands.
    EXPECT_EQ(ball->meshPos, Ball::kNoMeshPos);
    EXPECT_EQ(ball->dropTarget, Vector3(0, -5, 0));
    EXPECT_EQ(CrashReports::NonFatalCount(), 0u);
}

// A missing controller is reported once and does not stop the ball: its borders just keep their
// zero values.
TEST_F(BallSetupTest, ShotBallWithoutRoundControllerReportsIt) {
    MakeCamera();
    Ball* ball = NewBall(kBlue, {0, -5, 0});
    ball->SetupBall(true, 1, Kind(kBlue));
    Frames(1);
    EXPECT_EQ(CrashReports::NonFatalCount(), 1u);
    EXPECT_EQ(ball->bottomBorder, 0);
}

// Setting a kind spawns the effect of the kind being left, even when the new kind is the same. So
// the count goes 0, 1 for the repeat, 2 on the change to the shell, and stays at 2 because the
// shell has no effect of its own. The attachment, in contrast, is created once.
TEST_F(BallSetupTest, SettingTheSameKindAgainRepeatsTheEffectButNotTheAttachment) {
    Ball* ball = NewBall(kWithEffect);
    EXPECT_EQ(CountNamed(kEffectTemplate), 0) << "a fresh ball leaves no effect";
    ball->itemKind(Kind(kWithEffect));
    EXPECT_EQ(CountNamed(kEffectTemplate), 1);
    ball->itemKind(Kind(kApplyShell));  // leaving the kind also leaves its effect
    EXPECT_EQ(CountNamed(kEffectTemplate), 2);
    ball->itemKind(Kind(kApplyShell));
    EXPECT_EQ(CountNamed(kEffectTemplate), 2);
    EXPECT_EQ(ball->attachmentList.size(), 1u);
    EXPECT_EQ(CountNamed(kShellTemplate), 1);
    // A null kind is ignored, and the ball keeps the one it had.
    ball->itemKind(nullptr);
    EXPECT_EQ(ball->itemKind(), Kind(kApplyShell));
}

TEST_F(BallSetupTest, AttachmentsAreDrawnByTheirKind) {
    struct Case {
        int code;
        bool ballVisible;
        int attachmentOrder;
    };
    // A shell drawn instead of the ball hides the ball's sprite and sits at order 0; one drawn
    // over it gets 20 and one drawn behind gets -20, with the ball still visible.
    for (const Case& c : {Case{kReplaceShell, false, 0}, Case{kApplyShell, true, 20},
                          Case{kBehindShell, true, -20}}) {
        SCOPED_TRACE(c.code);
        Ball* ball = NewBall(c.code);
        ASSERT_EQ(ball->attachmentList.size(), 1u);
        GameObject* shell = ball->attachmentList[0].get();
        EXPECT_EQ(shell->name(), kShellTemplate);
        EXPECT_EQ(shell->transform().parent(), &ball->transform());
        EXPECT_EQ(shell->transform().localPosition(), Vector3(0, 0, 0));
        EXPECT_EQ(ball->m_spriteRenderer->enabled(), c.ballVisible);
        // The sprite is assigned even when the renderer is off, so a hidden ball already has the
        // right picture.
        EXPECT_EQ(ball->m_spriteRenderer->sprite(), Kind(c.code)->sprite);
        EXPECT_EQ(shell->GetComponent<SpriteRenderer>()->sortingOrder(), c.attachmentOrder);
        EXPECT_TRUE(ball->IsAttachmentExist(kShellTemplate));
    }
}

// Undoing a destruction always restores the collider here, but the sprite comes back only for a
// kind whose attachment is drawn over or behind the ball.
TEST_F(BallSetupTest, DestroyedHidesAndShowsByTheAttachment) {
    struct Case {
        const char* name;
        int code;
        bool visibleAgain;
    };
    const Case cases[] = {
        {"no attachment", kBlue, false},
        {"drawn over", kApplyShell, true},
        {"drawn behind", kBehindShell, true},
        {"drawn instead", kReplaceShell, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ball* ball = NewBall(c.code);
        ball->Destroyed(true);
        EXPECT_TRUE(ball->Destroyed());
        EXPECT_FALSE(ball->m_spriteRenderer->enabled());
        EXPECT_FALSE(ball->m_boxCollider2d->enabled());
        // Removed attachments disappear at the end of the frame, so the ball may still find them
        // before this.
        Frames(1);
        EXPECT_FALSE(ball->IsAttachmentExist(kShellTemplate)) << "attachments are gone";

        ball->Destroyed(false);
        EXPECT_FALSE(ball->Destroyed());
        EXPECT_TRUE(ball->m_boxCollider2d->enabled());
        EXPECT_EQ(ball->m_spriteRenderer->enabled(), c.visibleAgain);
    }
}

TEST_F(BallSetupTest, AShellRemovedAndGivenAgainInOneFrameStays) {
    // A breakable ball opening into a kind with the same shell does exactly this.
    Ball* ball = NewBall(kApplyShell);
    // The old shell is still waiting to be removed when the same kind is set again. The new
    // request must not count that shell as present and then lose it. After the frame there must be
    // exactly one: zero would mean it was lost, two that the old one stayed.
    ball->DestroyAttachments();
    ball->itemKind(Kind(kApplyShell));
    Frames(1);
    EXPECT_TRUE(ball->IsAttachmentExist(kShellTemplate));
    EXPECT_EQ(CountNamed(kShellTemplate), 1);
}

TEST_F(BallSetupTest, AKindWithoutAttachmentShowsAHiddenBallAgain) {
    Ball* ball = NewBall(kReplaceShell);
    // Confirms that the shell really hid the ball; otherwise the check after the change would
    // prove nothing.
    ASSERT_FALSE(ball->m_spriteRenderer->enabled());
    ball->itemKind(Kind(kRed));
    EXPECT_TRUE(ball->m_spriteRenderer->enabled());
    EXPECT_EQ(ball->m_spriteRenderer->sprite(), "ball_RED");
}

TEST_F(BallSetupTest, PowerUpTakesTheFirstExtraKindThatCarriesIt) {
    struct Case {
        Powerups power;
        int expectedCode;
    };
    // No extra kind carries ROCKET, so that ball stays blue, although PowerUp() still reports the
    // power it was given.
    for (const Case& c : {Case{Powerups::FIRE, kFireA}, Case{Powerups::TRIPLE, kTriple},
                          Case{Powerups::ROCKET, kBlue}}) {
        SCOPED_TRACE(static_cast<int>(c.power));
        Ball* ball = NewBall(kBlue);
        ball->PowerUp(c.power);
        EXPECT_EQ(ball->PowerUp(), c.power);
        EXPECT_EQ(ball->itemKind(), Kind(c.expectedCode));
        EXPECT_EQ(ball->m_spriteRenderer->sprite(), Kind(c.expectedCode)->sprite);
    }
    // SetPower switches the kind in the same way as PowerUp, here from a red ball.
    Ball* ball = NewBall(kRed);
    ball->SetPower(Powerups::TRIPLE);
    EXPECT_EQ(ball->itemKind(), Kind(kTriple));
}

TEST_F(BallSetupTest, RainbowBoostMatchesAnyColourAndKeepsTheBallsSize) {
    Ball* ball = NewBall(kRed);
    // A foreign tag is set first to show that SetBoost puts the Ball tag back, even for a boost
    // that leaves the colour rule alone.
    ball->gameObject().SetTag("Destroy");
    ball->SetBoost(BoostType::AimBoost);
    EXPECT_TRUE(ball->CompareTag("Ball"));
    EXPECT_FALSE(ball->colorBoost);

    ball->SetBoost(BoostType::ColorBallBoost);
    EXPECT_TRUE(ball->colorBoost);
    EXPECT_EQ(ball->m_spriteRenderer->sprite(), "powerup_RAINBOW");
    EXPECT_EQ(ball->transform().localScale(), Vector3(1, 1, 1));
    Transform* effect = ball->transform().Find("rainbow");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->localPosition(), Vector3(0, 0, -10));

    Ball* green = NewBall(kGreen);
    // The boost counts on the ball that is asked, not on the one passed in. The rainbow ball
    // accepts green although YELLOW is asked for, while the plain green ball refuses the rainbow
    // ball, and refuses null as well.
    EXPECT_TRUE(ball->ColorComparision(green, ItemColor::YELLOW));
    EXPECT_TRUE(green->ColorComparision(green, ItemColor::GREEN));
    EXPECT_FALSE(green->ColorComparision(ball, ItemColor::GREEN));
    EXPECT_FALSE(green->ColorComparision(nullptr, ItemColor::GREEN));
}

TEST_F(BallSetupTest, ScoreColourTakesTheFirstMatchingRow) {
    auto kind = [](ItemColor color, ItemTypes type, Powerups power) {
        ItemKind k("x", color, type);
        k.powerUp = power;
        return k;
    };
    struct Case {
        ItemKind kind;
        Color expected;
    };
    auto rgb = [](int r, int g, int b) { return Color(r / 255.0f, g / 255.0f, b / 255.0f); };
    // The order of the rows matters: a power-up is matched before the colour, so the blue TRIPLE
    // kind gets (255, 61, 130) and not the blue of the simple kind. Cubs use their colour's row,
    // and the unbreakable kind shares the blue one.
    Case cases[] = {
        {kind(ItemColor::RED, ItemTypes::Extra, Powerups::WATER), rgb(255, 61, 130)},
        {kind(ItemColor::BLUE, ItemTypes::Extra, Powerups::TRIPLE), rgb(255, 61, 130)},
        {kind(ItemColor::YELLOW, ItemTypes::Simple, Powerups::NONE), rgb(254, 205, 36)},
        {kind(ItemColor::GREEN, ItemTypes::Cub, Powerups::NONE), rgb(25, 201, 27)},
        {kind(ItemColor::BLUE, ItemTypes::Simple, Powerups::NONE), rgb(41, 178, 255)},
        {kind(ItemColor::Unbreakable, ItemTypes::Breakable, Powerups::NONE), rgb(41, 178, 255)},
        {kind(ItemColor::ORANGE, ItemTypes::Simple, Powerups::NONE), rgb(255, 90, 4)},
        {kind(ItemColor::VIOLET, ItemTypes::Simple, Powerups::NONE), rgb(193, 58, 196)},
        {kind(ItemColor::random, ItemTypes::Simple, Powerups::NONE), rgb(255, 0, 0)},
    };
    Ball* ball = NewBall(kBlue);
    for (Case& c : cases) {
        // Writing the field directly skips the setter, so only the colour lookup is exercised and
        // the ball's sprite and attachments stay as they were.
        ball->ItemKind = &c.kind;
        EXPECT_EQ(ball->GetScoreColor(), c.expected)
            << NameOf(c.kind.color) << " " << NameOf(c.kind.itemType);
    }
    ball->ItemKind = nullptr;  // the cases die with this scope; the ball lives until teardown
}

/// An object on the ball layer next to the ball, tagged `tag`.
GameObject* Neighbour(const std::string& tag, Vector3 at) {
    GameObject* object = GameObject::Create("thing");
    object->SetTag(tag);
    // The ball's search looks at this layer, so the object must be on it to be found.
    object->SetLayer(GameLayers::Ball);
    object->transform().SetPosition(at);
    object->AddComponent<BoxCollider2D>()->SetSize({0.3f, 0.3f});
    return object;
}

TEST_F(BallSetupTest, LightsNextToALandingBallGoWithItOnlyWhilePlaying) {
    FakeRoundController* round = MakeRoundController();
    Ball* ball = MakeGridBall(kBlue);
    ball->m_boxCollider2d->SetEnabled(false);  // so that the search finds the lights only
    GameObject* shot = GameObject::Create("shot");
    // Twelve lights at x from 0 to 0.22, all close to the ball, are two more than the search will
    // look at.
    for (int i = 0; i < 12; ++i) Neighbour("light", {0.02f * i, 0.1f, 0});

    // The same search runs twice with only this flag changed, so the lack of calls in the first
    // run is due to the flag and not to the layout.
    round->playing = false;
    ball->FindLight(shot);
    EXPECT_TRUE(round->destroySingleCalls.empty());

    round->playing = true;
    ball->FindLight(shot);
    // Only the first ten colliders found are looked at; each light takes the shot ball along.
    ASSERT_EQ(round->destroySingleCalls.size(), 20u);
    int withShot = 0;
    // The 20 calls are ten pairs of a light and the shot ball, so the shot ball must appear in
    // exactly half of them.
    for (const auto& [object, delay] : round->destroySingleCalls) {
        EXPECT_FLOAT_EQ(delay, 0.1f);
        if (object.get() == shot) ++withShot;
    }
    EXPECT_EQ(withShot, 10);
}

TEST_F(BallSetupTest, CloudsNextToALandingBallChangeColour) {
    MakeRoundController();
    // With a single colour to choose from, the cloud's new kind is certain to be green.
    LevelData::colorsDict = {{0, ItemColor::GREEN}};
    Ball* ball = MakeGridBall(kBlue);
    Ball* cloud = MakeGridBall(kRed, {0.67f, 0, 0});
    cloud->gameObject().SetTag("cloud");
    ball->FindLight(&ball->gameObject());
    EXPECT_EQ(cloud->itemKind(), Kind(kGreen));
    // The landing ball is on the same layer but lacks the cloud tag, so its own colour must not
    // change.
    EXPECT_EQ(ball->itemKind(), Kind(kBlue));
}

TEST_F(BallSetupTest, CubsPlayTheirIdleClipUntilTheyStopBeingCubs) {
    Ball* cub = MakeGridBall(kRedCub);
    Ball* former = MakeGridBall(kRedCub, {2, 0, 0});
    former->itemKind(Kind(kRed));
    Ball* hidden = MakeGridBall(kRedCub, {-2, 0, 0});
    hidden->Destroyed(true);
    // A long run of 1800 frames gives the idle clip time to start. The other two get just as long,
    // so their empty clip names show that it does not start for them.
    Frames(30 * 60);
    EXPECT_EQ(cub->anim->currentClip(), Ball::kCubIdleClip);
    EXPECT_EQ(former->anim->currentClip(), "");
    EXPECT_EQ(hidden->anim->currentClip(), "");
}

TEST_F(BallSetupTest, OfAnswersWithTheObjectsLiveBallOnly) {
    // Ball::Of keeps what it found by the object's slot: a removed ball, a later ball and a
    // slot that another object took over must each be answered as they are now.
    GameObject* holder = GameObject::Create("holder");
    // Asked before any ball exists, so that an empty answer, if kept, would show up as wrong once
    // the first ball is added.
    EXPECT_EQ(Ball::Of(*holder), nullptr);
    Ball* first = holder->AddComponent<Ball>();
    EXPECT_EQ(Ball::Of(*holder), first);
    Destroy(first);
    // Destroy takes effect at the end of the frame, so the ball is gone only after this.
    Frames(1);
    EXPECT_EQ(Ball::Of(*holder), nullptr);
    Ball* second = holder->AddComponent<Ball>();
    EXPECT_EQ(Ball::Of(*holder), second);

    // The slot is read while the holder still exists, because it is needed to recognise the object
    // that takes it over.
    const uint32_t slot = holder->id().slot;
    Destroy(holder);
    Frames(1);
    GameObject* taker = nullptr;
    // A freed slot need not go to the very next object, so up to 64 are made until one receives
    // it.
    for (int i = 0; i < 64 && !taker; ++i)
        if (GameObject* made = GameObject::Create("taker"); made->id().slot == slot) taker = made;
    ASSERT_NE(taker, nullptr) << "no new object took the freed slot";
    // The last answer kept for this slot was the holder's second ball; handing that out for the
    // new object would return a ball that no longer exists.
    EXPECT_EQ(Ball::Of(*taker), nullptr);
    Ball* third = taker->AddComponent<Ball>();
    EXPECT_EQ(Ball::Of(*taker), third);
}

}  // namespace
}  // namespace ark::test
