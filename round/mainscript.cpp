#include "round/mainscript.h"

#include "ball/ball.h"
#include "grid/creator_ball.h"
#include "grid/square.h"
#include "items/color_manager.h"
#include "level/level_data.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/time.h"
#include "progress/init_script.h"
#include "round/game_event.h"
#include "scenes/layers.h"
#include "screens/animation_manager.h"
#include "screens/level_counter.h"
#include "screens/progress_bar_script.h"
#include "utils/crash_helper.h"

#include <algorithm>

namespace {

constexpr const char* kMapScene = "map";
constexpr const char* kGameScene = "game";

bool HasColor(const std::map<int32_t, ItemColor>& colors, ItemColor color) {
    return std::any_of(colors.begin(), colors.end(),
                       [color](const auto& entry) { return entry.second == color; });
}

Square* CellOf(const ark::Handle<ark::GameObject>& holder) {
    ark::GameObject* object = holder.get();
    return object ? object->GetComponent<Square>() : nullptr;
}

}  // namespace

// ---- lifecycle -------------------------------------------------------------------------------

void mainscript::Awake() {
    if (!inst) {
        inst = this;
    } else if (inst != this) {
        ark::Destroy(&gameObject());
        return;
    }
    RoundControllerLink::instance = this;
    BallOnLine = {};
    touchTheBorder = {};
    ++LevelCounter::levelsCounted;
    if (!InitScriptName::InitScript::Instance)
        gameObject().AddComponent<InitScriptName::InitScript>();
    currentLevel = ark::PlayerPrefs::GetInt("OpenLevel", 1);
    StopControl = false;
    animTable.clear();
    if (ark::PlayerPrefs::GetInt("Sound", 0) == 0)
        ark::AudioMixer::SetFloat("soundVolume", ark::AudioMixer::kMinDecibels);
    if (ark::GameObject* holder = ark::GameObject::Find(creatorBall::kCreatorName))
        creatorBall = holder->GetComponent<::creatorBall>();

    // The level's completion check asks for the stars of this round, and crash reports name
    // the level being played.
    const ark::Handle<mainscript> self = this;
    LevelData::roundStars = [self] { return self ? self->stars : 0; };
    Vennic::Utils::CrashHelper::currentLevelProvider = [self]() -> std::optional<int> {
        if (!self) return std::nullopt;
        return self->currentLevel;
    };
    StartCoroutine(ShowArrows());
}

void mainscript::Start() {
    if (inst != this) return;
    Score(0);
    if (ark::PlayerPrefs::GetInt("noSound", 0) == 1) noSound = true;
    GameEvent::SetCurrent(GameState::WaitForPopup);
    Ball::OnBallDestroy.Subscribe([this](ItemColor color) { BlockGame(color); }, this);
    ark::PlayerPrefs::SetInt("Won", 0);
    ark::PlayerPrefs::Save();
}

void mainscript::OnDestroy() {
    Ball::OnBallDestroy.UnsubscribeOwner(this);
    if (inst != this) return;
    inst.reset();
    if (RoundControllerLink::instance == this) RoundControllerLink::instance.reset();
    LevelData::roundStars = nullptr;
    Vennic::Utils::CrashHelper::currentLevelProvider = nullptr;
}

void mainscript::Update() {
    if (inst != this) return;
    if (ark::AudioSource* audio = GetComponent<ark::AudioSource>())
        audio->SetVolume(noSound ? 0.0f : 1.0f);

    ark::Engine& engine = ark::Engine::Get();
    // With a panel open the back key closes the panel (BackButton), not the round.
    if (ark::Input::GetKeyDown(ark::KeyCode::Escape) && engine.activeSceneName() == kGameScene &&
        engine.HasScene(kMapScene) && AnimationManager::OpenPanels().empty())
        engine.LoadScene(kMapScene);

    if (dropDownTime != 0 && ark::Time::time() > dropDownTime) {
        dropDownTime = 0;
        StartCoroutine(getBallsForMesh());
    }

    // Every kind of level is won the same way, a rounded one too: its target (the centre ball
    // freed) complete with at least one star.
    const GameState state = GameEvent::Current();
    if (LevelData::CheckTargetComplete() &&
        (state == GameState::Playing || state == GameState::BlockedGame)) {
        GameEvent::SetCurrent(GameState::WinProccess);
    } else if (state == GameState::Playing && !block && !newBall &&
               !LevelData::CheckTargetComplete() &&
               (LevelData::LimitAmount() <= 0 || !AnythingToAimAt())) {
        // A field with nothing left to hit (the last pets freed below the first star) cannot be
        // played on: the round would wait for a shot that can never be fired.
        GameEvent::SetCurrent(GameState::OutOfMoves);
    }

    if (ProgressBarScript* bar = ProgressBarScript::Instance.get())
        bar->UpdateDisplay(ScoreBarValue(score));
    UpdateStars();
}

bool mainscript::ReadyToShoot() {
    const mainscript* round = Instance();
    if (!round || GameEvent::Current() != GameState::Playing || round->newBall2 ||
        round->gameOver || Square::waitForAnim || StopControl)
        return false;
    const Ball* loaded = round->lauchingBall.get();
    return loaded && loaded->newBall && !loaded->launched && !loaded->setTarget && loaded->ItemKind;
}

bool mainscript::AnythingToAimAt() const {
    if (!Balls) return true;
    for (const char* tag : {"Ball", "centerball"})
        for (ark::GameObject* object : ark::GameObject::FindGameObjectsWithTag(tag))
            if (object->layer() == GameLayers::Ball && object->activeInHierarchy())
                if (const Ball* ball = object->GetComponent<Ball>();
                    ball && !ball->Destroyed() && !ball->falling)
                    return true;
    return false;
}

// ---- the round's progress --------------------------------------------------------------------

int mainscript::StarsFor(int value, int current) {
    int result = current;
    if (value >= LevelData::star1 && result <= 0) result = 1;
    if (value >= LevelData::star2 && result <= 1) result = 2;
    if (value >= LevelData::star3 && result <= 2) result = 3;
    return result;
}

float mainscript::ScoreBarValue(int value) {
    // The bar is full at the third threshold; a level without one shows an empty bar.
    if (LevelData::star3 <= 0) return 0;
    return static_cast<float>(value) / static_cast<float>(LevelData::star3);
}

void mainscript::UpdateStars() {
    stars = StarsFor(score, stars);
    const int thresholds[3] = {LevelData::star1, LevelData::star2, LevelData::star3};
    for (size_t i = 0; i < starsObject.size(); ++i)
        if (ark::GameObject* star = starsObject[i].get(); star && score >= thresholds[i])
            star->SetActive(true);
}

ark::Sequence mainscript::ShowArrows() {
    // The first levels teach the controls once, as soon as the round can be played; the hint
    // goes as soon as the player aims, so it never covers the aiming line.
    co_await ark::WaitUntil([] { return GameEvent::Current() == GameState::Playing; });
    if (currentLevel > hintLevels) co_return;
    ark::GameObject* hint = arrows.get();
    if (!hint) co_return;
    hint->SetActive(true);
    const float until = ark::Time::time() + hintTime;
    co_await ark::WaitWhile([until] {
        return ark::Time::time() < until && !ark::Input::GetMouseButton(0) &&
               GameEvent::Current() == GameState::Playing;
    });
    if (ark::GameObject* shown = arrows.get()) shown->SetActive(false);
}

// ---- the move in progress --------------------------------------------------------------------

void mainscript::BlockGame(int /*color*/) {
    block = true;
    // Every destruction gets a GameBlocker run to clear the busy flag, also one that bypasses
    // destroyingBalls (a ball destroyed on its own, a stone that falls late): otherwise the
    // flag would stay set and a round without moves could never be lost.
    if (!blockCheckStarted || LevelMoving()) StartCoroutine(GameBlocker());
}

bool mainscript::LevelMoving() const {
    const ::creatorBall* creator = creatorBall::Instance.get();
    return creator && creator->levelMoving;
}

bool mainscript::HasLiveDestroyingBall() const {
    for (const ark::Handle<Ball>& entry : destroyingBalls) {
        const Ball* ball = entry.get();
        if (!ball) continue;
        // A stone the move left in place never goes, so it does not hold the field; one that
        // falls does, like any falling ball: its pot may still bring a star.
        const bool unbreakable = ball->ItemKind && ball->ItemKind->color == ItemColor::Unbreakable;
        if (!ball->Destroyed() && (!unbreakable || ball->falling)) return true;
    }
    return false;
}

ark::Sequence mainscript::GameBlocker() {
    blockCheckStarted = true;
    do {
        co_await ark::WaitForEndOfFrame();
    } while (HasLiveDestroyingBall() || LevelMoving() ||
             GameEvent::Current() == GameState::BlockedGame);
    blockCheckStarted = false;
    // The move itself hands the game back (the falling check or the black-hole ending sets
    // Playing from BlockedGame), so the state is left alone here: forcing Playing would undo a
    // win, a loss, a pause or the start banner reached while the field was still busy, and let
    // the player shoot during the win's bonus throws.
    destroyingBalls.clear();
    block = false;
}

Ball* mainscript::createFirstBall(ark::Vector3 position) {
    ark::GameObject* holder = ark::GameObject::Find(creatorBall::kCreatorName);
    ::creatorBall* builder = holder ? holder->GetComponent<::creatorBall>() : nullptr;
    if (!builder) return nullptr;
    return builder->createBall(position, ItemColor::random, true, 1, nullptr);
}

void mainscript::GetColorsInGame() {
    colorsDict.clear();
    for (ark::GameObject* object : ark::GameObject::FindGameObjectsWithTag("Ball")) {
        const Ball* ball = Ball::Of(*object);
        if (!ball || !ball->ItemKind) continue;
        const ItemColor color = ball->ItemKind->color;
        if (!IsColorBallType(ball->ItemKind->itemType) || color == ItemColor::Unbreakable ||
            ball->Destroyed() || object->layer() == GameLayers::NewBall)
            continue;
        if (!HasColor(colorsDict, color))
            colorsDict.emplace(static_cast<int32_t>(colorsDict.size()), color);
    }
}

void mainscript::SetColorsForNewBall() {
    GetColorsInGame();
    const Square* launcher = CellOf(boxCatapult);
    Ball* ball = launcher ? launcher->Busy() : nullptr;
    if (!ball || !ball->ItemKind || colorsDict.empty()) return;
    if (HasColor(colorsDict, ball->ItemKind->color)) return;
    const int key = ark::Random::Range(0, static_cast<int>(colorsDict.size()));
    if (ColorManager* colors = ball->GetComponent<ColorManager>())
        colors->SetColor(colorsDict[key]);
}

void mainscript::SetPower(int powerup) {
    const Square* launcher = CellOf(boxCatapult);
    if (Ball* ball = launcher ? launcher->Busy() : nullptr)
        ball->SetPower(static_cast<Powerups>(powerup));
}

void mainscript::ExtraTimer(float sec, bool dowhile, Callback callback) {
    StartCoroutine(ExtraTimerCor(sec, dowhile, std::move(callback)));
}

ark::Sequence mainscript::ExtraTimerCor(float sec, bool dowhile, Callback callback) {
    if (dowhile && callback) callback();
    co_await ark::WaitForSeconds(sec);
    if (!dowhile && callback) callback();
}

void mainscript::CheckBallsBorderCross() {
    ark::GameObject* parent = Balls.get();
    if (!parent) return;
    std::vector<ark::Handle<Ball>> balls;
    for (ark::Transform* child : parent->transform().children())
        if (Ball* ball = child->gameObject().GetComponent<Ball>()) balls.emplace_back(ball);
    for (const ark::Handle<Ball>& ball : balls)
        if (ball) ball->CheckBallCrossedBorder();
}

// ---- RoundControllerLink ---------------------------------------------------------------------

PlayfieldBorders mainscript::Borders() const {
    return {bottomBorder, topBorder, leftBorder, rightBorder, gameOverBorder};
}

bool mainscript::IsPlaying() const {
    return GameEvent::Current() == GameState::Playing;
}

void mainscript::SetLaunchingBall(Ball* ball) {
    lauchingBall = ball;
}
