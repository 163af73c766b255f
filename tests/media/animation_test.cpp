// Animation clips and the animator: keyframes move and fade objects (seen on rendered pixels),
// clips end or loop, events and end callbacks fire once per pass, triggers switch states.
#include "platform/animation.h"

#include "platform/animator.h"
#include "support/render_fixture.h"

#include <gtest/gtest.h>

namespace ark::test {
namespace {

// Between two keys the value is proportional to the time: at 0.5 it is halfway from 0 to 10, so 5,
// and at 2 halfway from 10 to -10, so 0. Before the first key and after the last the end values
// hold, as -1 and 9 show.
TEST(AnimationCurveTest, InterpolatesLinearlyAndHoldsOutside) {
    const AnimationCurve curve{{1, 10}, {0, 0}, {3, -10}};  // keys sort themselves
    const struct {
        float time, value;
    } cases[] = {{-1, 0}, {0, 0}, {0.5f, 5}, {1, 10}, {2, 0}, {3, -10}, {9, -10}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(curve.Evaluate(c.time), c.value) << "t = " << c.time;
    EXPECT_FLOAT_EQ(curve.duration(), 3);
    // A curve without keys evaluates to 0 instead of failing.
    EXPECT_FLOAT_EQ(AnimationCurve{}.Evaluate(1), 0);
}

class AnimationTest : public RenderFixture {
  protected:
    /// A one-second clip: slides from x = -2 to x = 2 and fades out.
    static AnimationClip SlideAndFade(const std::string& name = "slide") {
        AnimationClip clip(name);
        // Each key is a time in seconds followed by the value at that time.
        clip.Position({{0, {-2, 0, 0}}, {1, {2, 0, 0}}});
        clip.Alpha({{0, 1}, {1, 0}});
        return clip;
    }
    // Null until MakeAnimated runs, so a test calls that before using it.
    SpriteRenderer* sprite_ = nullptr;
    Animation* MakeAnimated() {
        SolidTexture("white", Color::White());
        sprite_ = MakeSprite("mover", "white", {0, 0}, {0.5f, 0.5f});
        auto* animation = sprite_->gameObject().AddComponent<Animation>();
        animation->AddClip(SlideAndFade());
        return animation;
    }
};

TEST_F(AnimationTest, ClipMovesAndFadesTheObjectThenEnds) {
    Animation* animation = MakeAnimated();
    int ends = 0;
    std::vector<std::string> finished;
    animation->finished.Subscribe([&](const std::string& clip) { finished.push_back(clip); });
    ASSERT_TRUE(animation->Play("slide", [&] { ++ends; }));

    Render();  // posed at time 0 at once
    EXPECT_TRUE(Near(PixelAtWorld({-2, 0}), Color::White()));
    EXPECT_TRUE(IsBackground(PixelAtWorld({0, 0})));

    // Frames advance by 1/60 s, so 30 of them reach 0.5 s: x is -2 + 0.5 * 4 = 0 and alpha is 0.5.
    // White at half alpha over black gives the grey expected below.
    Frames(30);
    Render();
    EXPECT_NEAR(sprite_->transform().position().x, 0.0f, 0.01f);
    EXPECT_TRUE(IsBackground(PixelAtWorld({-2, 0})));
    EXPECT_TRUE(Near(PixelAtWorld({0, 0}), {0.5f, 0.5f, 0.5f, 1}))
        << Describe(PixelAtWorld({0, 0}));
    EXPECT_TRUE(animation->isPlaying());
    EXPECT_EQ(ends, 0);

    // 70 frames in total, past the 60 the clip lasts. The pose must rest exactly on the last keys,
    // and the end callback must not fire again in the surplus frames.
    Frames(40);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_FLOAT_EQ(sprite_->transform().position().x, 2.0f);
    EXPECT_FLOAT_EQ(sprite_->color.a, 0.0f);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(finished, std::vector<std::string>{"slide"});
    Render();
    // The sprite does stand at x = 2, but with alpha 0 only the background shows.
    EXPECT_TRUE(IsBackground(PixelAtWorld({2, 0})));
}

TEST_F(AnimationTest, UnknownClipIsRefusedAndStopSkipsTheCallback) {
    Animation* animation = MakeAnimated();
    EXPECT_FALSE(animation->Play("nope"));
    int ends = 0;
    animation->Play("slide", [&] { ++ends; });
    Frames(10);
    animation->Stop();
    // Stop leaves the object where the clip had brought it, part of the way across. The 60 frames
    // that follow would have finished the clip had it still been running.
    const float x = sprite_->transform().position().x;
    Frames(60);
    EXPECT_EQ(ends, 0);
    EXPECT_FLOAT_EQ(sprite_->transform().position().x, x);
}

TEST_F(AnimationTest, LoopingClipWrapsAndFiresItsEventEveryPass) {
    Animation* animation = MakeAnimated();
    AnimationClip spin("spin");
    spin.loop = true;
    spin.Rotation({{0, 0}, {0.5f, 180}});
    int halfway = 0;
    // The clip lasts 0.5 s, so the event falls due at 0.25, 0.75 and 1.25 s, all before the 1.33 s
    // played below.
    spin.AddEvent(0.25f, [&] { ++halfway; });
    animation->AddClip(spin);
    animation->Play("spin");
    Frames(80);  // 1.33 s: into the third pass
    EXPECT_TRUE(animation->isPlaying());
    EXPECT_EQ(halfway, 3);
    // 1.333 s is 0.333 s into the third pass, and 0.333 / 0.5 * 180 = 120 degrees. One frame turns
    // 6 degrees, so the tolerance of 1 catches an error of a single frame.
    EXPECT_NEAR(sprite_->transform().localEulerZ(), 120.0f, 1.0f);
}

TEST_F(AnimationTest, CurvesOnAChildPathMoveOnlyThatChild) {
    GameObject* root = GameObject::Create("root");
    GameObject* arm = GameObject::Create("arm", &root->transform());
    GameObject::Create("hand", &arm->transform());
    auto* animation = root->AddComponent<Animation>();
    AnimationClip clip("wave");
    // The path is relative to the object that holds the Animation, so root itself is not part of
    // it.
    clip.Scale({{0, {1, 1, 1}}, {1, {3, 3, 1}}}, "arm/hand");
    animation->AddClip(clip);
    animation->defaultClip = "wave";
    animation->playAutomatically = true;
    // Half of the one-second clip takes the scale from 1 to 2. A frame adds about 0.033, so the
    // tolerance of 0.05 allows for the one extra frame.
    Frames(31);
    EXPECT_NEAR(root->transform().Find("arm/hand")->localScale().x, 2.0f, 0.05f);
    EXPECT_EQ(arm->transform().localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(root->transform().localScale(), Vector3(1, 1, 1));
}

TEST_F(AnimationTest, EndCallbackMayStartTheNextClip) {
    Animation* animation = MakeAnimated();
    AnimationClip back("back");
    back.Position({{0, {2, 0, 0}}, {0.5f, {0, 1, 0}}});
    animation->AddClip(back);
    int backEnds = 0;
    // The callback starts a clip on the same Animation that is just finishing one. Ending "slide"
    // must therefore not clear what the callback has set up.
    animation->Play("slide", [&] { animation->Play("back", [&] { ++backEnds; }); });
    Frames(61);
    EXPECT_TRUE(animation->IsPlaying("back"));
    Frames(40);
    EXPECT_EQ(backEnds, 1);
    EXPECT_EQ(sprite_->transform().position(), Vector3(0, 1, 0));
}

// Gives the animator three states that can be told apart by position: idle rests at the origin,
// run holds x = 1, and jump rises to y = 1 and returns within 0.5 s. The transitions are left to
// each test. Idle is added first and is the state entered when no default is chosen.
class AnimatorTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        object_ = GameObject::Create("actor");
        animator_ = object_->AddComponent<Animator>();
        AnimationClip idle("idle");
        idle.loop = true;
        idle.Position({{0, {0, 0, 0}}, {1, {0, 0, 0}}});
        AnimationClip jump("jump");
        jump.Position({{0, {0, 0, 0}}, {0.25f, {0, 1, 0}}, {0.5f, {0, 0, 0}}});
        AnimationClip run("run");
        run.loop = true;
        run.Position({{0, {1, 0, 0}}, {1, {1, 0, 0}}});
        animator_->AddState("idle", idle);
        animator_->AddState("jump", jump);
        animator_->AddState("run", run);
        // Subscribed before any frame runs, so entered_ also records the entry into the starting
        // state.
        animator_->stateEntered.Subscribe([this](const std::string& s) { entered_.push_back(s); });
    }
    GameObject* object_ = nullptr;
    Animator* animator_ = nullptr;
    std::vector<std::string> entered_;
};

TEST_F(AnimatorTest, TriggersMoveBetweenStatesAndAreUsedUp) {
    animator_->AddTriggerTransition(Animator::kAnyState, "jump", "Jump");
    // Followed when the jump clip ends. Jump does not loop, so that happens after 30 frames, and
    // the 15 + 20 frames below go past it.
    animator_->AddExitTransition("jump", "idle");
    Frames(1);
    EXPECT_TRUE(animator_->IsInState("idle"));

    animator_->SetTrigger("Jump");
    Frames(15);  // a quarter second into the jump: at its top
    EXPECT_TRUE(animator_->IsInState("jump"));
    EXPECT_FALSE(animator_->GetTrigger("Jump"));
    EXPECT_NEAR(object_->transform().position().y, 1.0f, 0.1f);

    Frames(20);  // the jump ended and its exit led back
    EXPECT_TRUE(animator_->IsInState("idle"));
    EXPECT_EQ(entered_, (std::vector<std::string>{"idle", "jump", "idle"}));
}

TEST_F(AnimatorTest, ResetTriggerCancelsAndUnusedTriggersWait) {
    // Jump can be reached only from run, so a trigger set during idle finds no transition and
    // stays set.
    animator_->AddTriggerTransition("run", "jump", "Jump");
    Frames(1);
    animator_->SetTrigger("Jump");
    Frames(3);
    EXPECT_TRUE(animator_->IsInState("idle"));  // no transition from idle
    EXPECT_TRUE(animator_->GetTrigger("Jump"));
    animator_->Play("run");
    Frames(1);
    EXPECT_TRUE(animator_->IsInState("jump"));  // the waiting trigger is used now

    // The trigger is set and reset before a frame runs, so the transition from run never sees it.
    animator_->Play("run");
    animator_->SetTrigger("Jump");
    animator_->ResetTrigger("Jump");
    Frames(2);
    EXPECT_TRUE(animator_->IsInState("run"));
}

TEST_F(AnimatorTest, BoolAndIntParametersHoldStates) {
    // The condition stays true while run is active, and a transition from any state also applies
    // to run itself. It must not enter run again on each frame, which the entered_ check below
    // confirms.
    animator_->AddBoolTransition(Animator::kAnyState, "run", "Running", true);
    animator_->AddBoolTransition("run", "idle", "Running", false);
    animator_->AddIntTransition("idle", "jump", "Level", 3);
    Frames(1);
    animator_->SetBool("Running", true);
    Frames(5);
    EXPECT_TRUE(animator_->IsInState("run"));
    EXPECT_EQ(entered_,
              (std::vector<std::string>{"idle", "run"}));  // entered once, not every frame
    EXPECT_FLOAT_EQ(object_->transform().position().x, 1.0f);

    animator_->SetBool("Running", false);
    // Level leads to jump only from idle, so clearing Running has to bring the animator back there
    // first. Two frames are enough for both steps.
    animator_->SetInteger("Level", 3);
    Frames(2);
    EXPECT_TRUE(animator_->IsInState("jump"));
    EXPECT_EQ(animator_->GetInteger("Level"), 3);
}

TEST_F(AnimatorTest, DefaultStateCanBeChosen) {
    // Chosen before the first frame, this takes precedence over idle, which was added first.
    animator_->SetDefaultState("run");
    Frames(1);
    EXPECT_TRUE(animator_->IsInState("run"));
    // Play reports an unknown state by returning false.
    EXPECT_FALSE(animator_->Play("swim"));
}

}  // namespace
}  // namespace ark::test
