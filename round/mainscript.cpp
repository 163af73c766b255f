#include "round/mainscript.h"

#include "ball/ball.h"
#include "grid/creator_ball.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "round/game_event.h"

void mainscript::Awake() {
    if (!inst) {
        inst = this;
    } else if (inst != this) {
        ark::Destroy(&gameObject());
        return;
    }
    RoundControllerLink::instance = this;
    currentLevel = ark::PlayerPrefs::GetInt("OpenLevel", 1);
    if (ark::GameObject* holder = ark::GameObject::Find(creatorBall::kCreatorName))
        creatorBall = holder->GetComponent<::creatorBall>();
}

void mainscript::Start() {
    if (inst != this) return;
    GameEvent::SetCurrent(GameState::WaitForPopup);
    Ball::OnBallDestroy.Subscribe([this](ItemColor color) { BlockGame(color); }, this);
}

void mainscript::OnDestroy() {
    Ball::OnBallDestroy.UnsubscribeOwner(this);
    if (inst == this) inst.reset();
    if (RoundControllerLink::instance == this) RoundControllerLink::instance.reset();
}

void mainscript::BlockGame(int /*color*/) {
    block = true;
    if ((!destroyingBalls.empty() && !blockCheckStarted) || LevelMoving())
        StartCoroutine(GameBlocker());
}

void mainscript::connectNearBallsGlobal() {
    if (connectNearBallsGlobalHook) connectNearBallsGlobalHook();
}

bool mainscript::LevelMoving() const {
    const ::creatorBall* creator = creatorBall::Instance.get();
    return creator && creator->levelMoving;
}

bool mainscript::HasLiveDestroyingBall() const {
    for (const ark::Handle<Ball>& entry : destroyingBalls) {
        const Ball* ball = entry.get();
        if (!ball) continue;
        const bool unbreakable = ball->ItemKind && ball->ItemKind->color == ItemColor::Unbreakable;
        if (!unbreakable && !ball->Destroyed()) return true;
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
    GameEvent::SetCurrent(GameState::Playing);
    destroyingBalls.clear();
    block = false;
}

PlayfieldBorders mainscript::Borders() const {
    return {bottomBorder, topBorder, leftBorder, rightBorder, gameOverBorder};
}

bool mainscript::IsPlaying() const {
    return GameEvent::Current() == GameState::Playing;
}

void mainscript::SetLaunchingBall(Ball* ball) {
    lauchingBall = ball;
}

void mainscript::DestroySingle(ark::GameObject* object, float delay) {
    if (destroySingleHook) destroySingleHook(object, delay);
}
