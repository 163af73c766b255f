// The round's counters and their helpers: number forms, the labels chosen by object name, the
// moves warning, the text outline, the configurable tween, the coin flight and the run-wide
// round counter.
#include "items/level_editor_base.h"
#include "level/level_data.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/transform.h"
#include "platform/ui_text.h"
#include "progress/init_script.h"
#include "round/game_event.h"
#include "screens/coins_animation.h"
#include "screens/counter.h"
#include "screens/custom_outline.h"
#include "screens/itwana.h"
#include "screens/level_counter.h"
#include "screens/number_format.h"
#include "screens/total_score.h"
#include "support/engine_fixture.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace ark::test {
namespace {

using InitScriptName::InitScript;

// Checks how numbers, counter labels, the outline mesh and the tweens come out, in three groups
// with different needs. The plain tests call the formatters and the mesh builder directly, with no
// engine fixture. HudTest builds the settings, state machine and player that the labels draw on,
// then runs frames and compares text and colour. TweenComponentTest collects the log and lets
// frames pass until a motion has ended. Separators, level state, status handlers and the log sink
// are static, so the code that changes them also puts them back.
TEST(NumberForms, GroupedAndShortForms) {
    // Fixed separators keep the expected strings independent of the machine's locale.
    NumberFormat::Use({',', '.'});
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // The edge cases are in the rounding: 999.96 to one decimal becomes 1000.0 and so gains a
    // group separator it did not need before, and -0.01 to no decimals must lose its sign along
    // with its value.
    for (const Case& c :
         {Case{1234567, 0, "1,234,567"}, Case{999, 0, "999"}, Case{0, 1, "0.0"},
          Case{-1234.56, 1, "-1,234.6"}, Case{999.96, 1, "1,000.0"}, Case{-0.01, 0, "0"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NumberFormat::Format(c.value, c.decimals), c.text);
    }
    // The all-time score: the suffix is chosen before the one-decimal rounding.
    for (const auto& [score, text] : std::vector<std::pair<double, std::string>>{
             {1234567, "1.2M"}, {999, "999.0"}, {999999, "1,000.0K"}, {0, "0.0"}})
        EXPECT_EQ(TotalScore::Format(score), text) << score;
    using ConsoleApplication1::helper;
    // The full form divides without rounding, 1234567 / 1000^2 = 1.234567, and repeats the plain
    // number in brackets.
    EXPECT_EQ(helper::ToMyNumberFull(1234567), "1.234567 M (1234567)");
    EXPECT_EQ(helper::ToMyNumber(1e24), "") << "no suffix from 1000^8 on";
    // 1e21 is 1000^7, the last power of 1000 with a suffix. The call returns the suffix alone,
    // without the number.
    EXPECT_EQ(helper::ToMyNumber(1e21), "S");

    // Group and decimal marks trade places here. 1234567.25 is an exact tie at one decimal, and
    // the expected ",3" shows that ties round away from zero.
    NumberFormat::Use({'.', ','});
    EXPECT_EQ(NumberFormat::N1(1234567.25), "1.234.567,3") << "a regional setting's separators";
    NumberFormat::UseLocale();
}

// Every test gets an empty in-memory store and the objects a label may read: the settings with
// their prices, the state machine and the player.
class HudTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PlayerPrefs::OpenInMemory();
        NumberFormat::Use({',', '.'});
        // Level state and status handlers are static, so whatever an earlier test left there has
        // to go before new objects are made.
        LevelData::ResetState();
        GameEvent::OnStatus.Clear();
        auto* settings = GameObject::Create("settings")->AddComponent<LevelEditorBase>();
        // These numbers turn up again as label text: 12 for both prices, and 5 as "+5".
        settings->CostIfRefill = 12;
        settings->ExtraFailedMoves = 5;
        settings->FailedCost = 12;
        // Assigned by hand, so the settings can be reached before a frame has run.
        LevelEditorBase::THIS = settings;
        machine = GameObject::Create("GameEvent")->AddComponent<GameEvent>();
        player = GameObject::Create("InitScript")->AddComponent<InitScript>();
    }
    // The engine goes first, while the level state and the preferences still exist for anything
    // its objects do on the way out. The store is closed last.
    void TearDown() override {
        EngineFixture::TearDown();
        NumberFormat::UseLocale();
        LevelData::ResetState();
        GameEvent::OnStatus.Clear();
        PlayerPrefs::Close();
    }
    // The object's name is what tells the Counter which value to show, so a test picks a counter
    // by its name. The Text goes on first, so it is already there when the Counter is added.
    static Text* Label(const std::string& name) {
        GameObject* object = GameObject::Create(name);
        Text* text = object->AddComponent<Text>();
        object->AddComponent<Counter>();
        return text;
    }
    GameEvent* machine = nullptr;
    InitScript* player = nullptr;
};

TEST_F(HudTest, EveryCounterShowsItsValue) {
    PlayerPrefs::SetInt("Coins", 1234567);
    PlayerPrefs::SetInt("OpenLevel", 12);
    player->Gems = 31;
    // Ten is above the limit the label applies: it shows 5 and, as checked below, writes 5 back to
    // the preferences.
    player->Lifes = 10;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Coins", "1,234,567"}, {"Gems", "31"},        {"Lifes", "5"},
        {"Level", "12"},        {"PriceRefill", "12"}, {"FailedExtraMoves", "+5"},
        {"FailedCost", "12"}};
    std::vector<Text*> labels;
    // All labels exist before the single frame that fills them in. They are stored in the order of
    // the cases, so labels[i] belongs to cases[i].
    for (const auto& c : cases) labels.push_back(Label(c.first));
    Frames(1);
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(labels[i]->text, cases[i].second);
    EXPECT_EQ(PlayerPrefs::GetInt("Lifes"), 5) << "the lives label stores the clamped count";
    // A count of zero gives the bare plus sign, any stock left gives the number itself: 0 becomes
    // "+", 3 becomes "3".
    EXPECT_EQ(Counter::GetPlus(0), "+");
    EXPECT_EQ(Counter::GetPlus(3), "3");
}

// The warning needs both few moves and the Playing state, so the test changes one condition at a
// time and then raises the moves to see that the colour does not go back.
TEST_F(HudTest, TheMovesLabelTurnsRedWhilePlayingAndStaysRed) {
    Text* moves = Label("Moves");
    const Color normal = moves->color;
    auto* outline = moves->gameObject().AddComponent<CustomOutline>();
    // Starts switched off, so finding it enabled later proves that the warning did it.
    outline->SetEnabled(false);
    auto* animation = moves->gameObject().AddComponent<Animation>();
    AnimationClip pulse("pulse");
    pulse.Scale({{0, {1, 1, 1}}, {0.5f, {1.2f, 1.2f, 1}}, {1, {1, 1, 1}}});
    animation->AddClip(std::move(pulse));
    animation->defaultClip = "pulse";

    // 5 is inside the warning and the 6 set further down is just above it, so the two values sit
    // on either side of the limit.
    LevelData::LimitAmount(5);
    GameEvent::SetCurrent(GameState::BlockedGame);
    Frames(1);
    EXPECT_EQ(moves->color, normal) << "only while the player can shoot";
    GameEvent::SetCurrent(GameState::Playing);
    Frames(1);
    EXPECT_EQ(moves->text, "5");
    EXPECT_EQ(moves->color, Counter::kFewMovesColor);
    EXPECT_TRUE(outline->enabled());
    // The text carries an outline flag of its own, apart from the component's enabled state, and
    // the warning sets both.
    EXPECT_TRUE(moves->outline);
    EXPECT_TRUE(animation->isPlaying());

    // A continue brings the moves above the warning; the label stays red.
    LevelData::LimitAmount(6);
    Frames(2);
    EXPECT_EQ(moves->text, "6");
    EXPECT_EQ(moves->color, Counter::kFewMovesColor);
}

// The mesh grows in place from 6 to 54 vertices: eight shifted copies of 6, then the original 6.
// Later geometry is drawn over earlier, which is why the text must come last.
TEST(CustomOutlineMesh, EightCopiesUnderTheTextAndTheGlint) {
    CustomOutline outline;
    outline.m_size = 2;
    outline.effectColor = {0, 0, 0, 0.5f};
    // All six vertices share one point, so a copy's position minus (10, 20) is exactly its offset.
    std::vector<UiVertex> quad(6, UiVertex{{10, 20}, {1, 1, 1, 0.5f}});
    outline.glintEffect = true;
    outline.glintVertex = 5;
    outline.glintWidth = 1;
    outline.glintColor = {1, 1, 0, 1};
    outline.ModifyMesh(quad);
    ASSERT_EQ(quad.size(), 54u);
    // With a size of 2 the four diagonal copies move by 2 on both axes, and the four straight ones
    // by 3 on one axis. The order matters, as copies are compared by index.
    const std::vector<Vector2> offsets = {{2, 2}, {2, -2}, {-2, 2}, {-2, -2},
                                          {0, 3}, {3, 0},  {-3, 0}, {0, -3}};
    for (size_t copy = 0; copy < 8; ++copy) {
        EXPECT_EQ(quad[copy * 6 + 1].position, Vector2(10, 20) + offsets[copy]) << copy;
        EXPECT_FLOAT_EQ(quad[copy * 6 + 1].color.a, 0.25f) << "effect alpha × text alpha";
    }
    // Corners 4, 5 and 0 (5 ± 1, wrapped) glint; the text itself comes last.
    const std::vector<bool> glint = {true, false, false, false, true, true};
    // The text starts at vertex 48, after 8 copies of 6.
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(quad[48 + i].color == Color(1, 1, 0, 1), glint[i]) << i;
}

// Collects the log text, since a refused tween reports its reason there and otherwise just returns
// false.
class TweenComponentTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        log::SetSink([this](log::Level, std::string_view text) { logged.emplace_back(text); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to be removed before the fixture is gone.
        log::SetSink({});
        EngineFixture::TearDown();
    }
    // Puts a new object in `object` and returns its tween before any frame has run, which leaves
    // the caller time to set repeat or Onclick.
    itwana* Make(itwana::Type type, itwana::Method method, itwana::Axis axis, Vector3 amounts) {
        object = GameObject::Create("Tweened");
        // A start away from the origin makes To, From and Add end in different places.
        object->transform().SetLocalPosition({1, 1, 0});
        auto* tween = object->AddComponent<itwana>();
        tween->type = type;
        tween->method = method;
        tween->axis = axis;
        tween->x = amounts.x;
        tween->y = amounts.y;
        tween->z = amounts.z;
        tween->time = 0.5f;
        return tween;
    }
    GameObject* object = nullptr;
    std::vector<std::string> logged;
};

TEST_F(TweenComponentTest, MethodsReachTheirEnds) {
    using T = itwana::Type;
    using M = itwana::Method;
    using A = itwana::Axis;
    struct Case {
        const char* name;
        T type;
        M method;
        A axis;
        Vector3 amounts;
        Vector3 end;  // position, scale or (0, 0, turn) at the end
    };
    // The ends follow from the start at (1, 1, 0): Add gives 1 + 2 = 3 and 1 - 1 = 0, From runs
    // back to (1, 1), and with axis X alone the 9 given for y is ignored. Rotate By counts in
    // whole turns, so 0.5 ends at 180 degrees.
    const std::vector<Case> cases = {
        {"move to x keeps y", T::Move, M::To, A::X, {4, 9, 0}, {4, 1, 0}},
        {"move from ends where it was", T::Move, M::From, A::XY, {4, 9, 0}, {1, 1, 0}},
        {"move add", T::Move, M::Add, A::XY, {2, -1, 0}, {3, 0, 0}},
        {"move punch comes back", T::Move, M::Punch, A::X, {2, 0, 0}, {1, 1, 0}},
        {"move shake comes back", T::Move, M::Shake, A::XY, {0.3f, 0.3f, 0}, {1, 1, 0}},
        {"scale to", T::Scale, M::To, A::XY, {2, 3, 0}, {2, 3, 1}},
        {"scale by multiplies", T::Scale, M::By, A::XYZ, {2, 2, 1}, {2, 2, 1}},
        {"rotate by turns", T::Rotate, M::By, A::Z, {0, 0, 0.5f}, {0, 0, 180}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.type, c.method, c.axis, c.amounts);
        // The tween lasts half a second, and 45 frames leave it some room to finish.
        Frames(45);
        const Transform& t = object->transform();
        const Vector3 end = c.type == T::Scale    ? t.localScale()
                            : c.type == T::Rotate ? Vector3{0, 0, t.localEulerZ()}
                                                  : t.localPosition();
        EXPECT_NEAR(end.x, c.end.x, 1e-3f);
        EXPECT_NEAR(end.y, c.end.y, 1e-3f);
        EXPECT_NEAR(end.z, c.end.z, 1e-3f);
        Destroy(object);
        Frames(1);
    }
}

TEST_F(TweenComponentTest, RepeatOnClickAndRefusedSetUps) {
    // With repeat the tween starts on every enable and the object goes back on disable.
    itwana* tween = Make(itwana::Type::Move, itwana::Method::To, itwana::Axis::X, {5, 0, 0});
    tween->repeat = true;
    // The tween was made active, so it is switched off and on to produce an enable with repeat
    // already set.
    object->SetActive(false);
    object->SetActive(true);
    // Ten frames stop the tween partway, so the return to (1, 1, 0) on disable is a real jump
    // back.
    Frames(10);
    EXPECT_GT(object->transform().localPosition().x, 1.0f);
    object->SetActive(false);
    EXPECT_EQ(object->transform().localPosition(), Vector3(1, 1, 0));

    // On click: nothing until the click, then the tween runs from the next frame.
    tween = Make(itwana::Type::Move, itwana::Method::To, itwana::Axis::X, {5, 0, 0});
    tween->Onclick = true;
    Frames(5);
    EXPECT_EQ(object->transform().localPosition().x, 1.0f);
    tween->OnClickTwana();
    EXPECT_THAT(logged, ::testing::Contains(::testing::HasSubstr("enter")));
    Frames(40);
    EXPECT_NEAR(object->transform().localPosition().x, 5.0f, 1e-3f);

    logged.clear();
    // Begin is called directly here, as a bad set-up must be refused at once: no type, a method
    // the type does not have, and no method at all.
    EXPECT_FALSE(Make(itwana::Type::None, itwana::Method::To, itwana::Axis::X, {})->Begin());
    EXPECT_FALSE(Make(itwana::Type::Audio, itwana::Method::Punch, itwana::Axis::X, {})->Begin());
    EXPECT_FALSE(Make(itwana::Type::Move, itwana::Method::None, itwana::Axis::X, {})->Begin());
    EXPECT_THAT(logged, ::testing::Contains(::testing::HasSubstr("select a correct tween type")));
    // Matching the end of the text tells the message with an empty type name from the one ending
    // in "Move", which begins the same way.
    EXPECT_THAT(logged, ::testing::Contains(::testing::EndsWith("there is no method in Type \n")));
    EXPECT_THAT(logged,
                ::testing::Contains(::testing::EndsWith("there is no method in Type Move\n")));
}

TEST_F(TweenComponentTest, CoinsFlyFromTheStartToTheCounter) {
    Engine::Get().RegisterTemplate("Prefabs/Coin", [] { return GameObject::Create("coin"); });
    GameObject* parent = GameObject::Create("Currency");
    // The points are children of the same parent as the coins, so their local positions can be
    // compared directly.
    const auto point = [parent](const char* name, Vector3 at) {
        GameObject* p = GameObject::Create(name, &parent->transform());
        p->transform().SetLocalPosition(at);
        return p;
    };
    auto* flight = GameObject::Create("coinsAnimation")->AddComponent<coinsAnimation>();
    flight->Coins = "Prefabs/Coin";
    flight->totalCoins = 4;
    flight->currencyParent = parent;
    flight->startposition = point("start", {0, -300, 0});
    flight->firstTarget = point("first", {-200, 200, 0});
    flight->secondTarget = point("second", {200, 500, 0});
    flight->TargetPosition = point("counter", {400, 850, 0});
    flight->radius = 100;
    EXPECT_EQ(coinsAnimation::instance.get(), flight);
    flight->AnimateCoins();
    Frames(600);
    ASSERT_EQ(flight->coinObj.size(), 4u);
    for (const Handle<GameObject>& coin : flight->coinObj) {
        ASSERT_TRUE(coin);
        EXPECT_TRUE(coin->GetComponent<Coins_animationScript>()->arrived);
        // The cast drops the fraction, so 850.4 passes while 849.9 would not.
        EXPECT_EQ(static_cast<int>(coin->transform().localPosition().y), 850);
        EXPECT_EQ(coin->transform().parent(), &parent->transform());
    }
}

TEST_F(TweenComponentTest, TheRoundCounterOutlivesItsScene) {
    // The scene makes a new counter on each load, so the second load produces the duplicate this
    // test is about.
    Engine::Get().RegisterScene(
        "a", [] { GameObject::Create("LevelCounter")->AddComponent<LevelCounter>(); });
    ASSERT_TRUE(Load("a"));
    Frames(1);
    // A handle turns false once its object is destroyed, so comparing it later also shows that the
    // first counter survived.
    Handle<LevelCounter> first = LevelCounter::THIS;
    ASSERT_TRUE(first);
    ASSERT_TRUE(Load("a"));
    Frames(2);
    EXPECT_EQ(LevelCounter::THIS, first) << "the first one stays; the scene's new one goes";
    EXPECT_EQ(FindObjectsOfType<LevelCounter>().size(), 1u);
}

}  // namespace
}  // namespace ark::test
