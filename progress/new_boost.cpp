/*
 * Spends a booster by turning the launcher's ball into a power-up ball, and sells one more for
 * coins. The four button methods go through Use, which checks the count, finds the ball with
 * GetBusyBall, changes and hides it in ChangePowerUpType, starts ChangePowerUp to show it again,
 * and then lowers the stored count. With none left, Use opens the shop instead. throwBall has to
 * be set, by the scene or by Start, before a booster can find its ball.
 */
#include "progress/new_boost.h"

#include "ball/ball.h"
#include "grid/square.h"
#include "platform/crash_reports.h"
#include "platform/game_object.h"
#include "platform/ui_text.h"
#include "progress/boosters.h"
#include "progress/init_script.h"
#include "scenes/sound/sound_base.h"
#include "screens/animation_manager.h"
#include "utils/crash_helper.h"
#include "utils/logs_manager.h"

#include <exception>
#include <string>

using Vennic::Utils::CrashHelper;
using Vennic::Utils::Logs::LogsManager;

namespace {
constexpr const char* kObjectName = "BoostGroup";

// Accepts null because failure reports are written when a link in the chain may be missing.
std::string Describe(const ark::Component* component) {
    return component ? component->name() : "null";
}
std::string Describe(const ark::GameObject* object) {
    return object ? object->name() : "null";
}
}  // namespace

void NewBoost::Start() {
    shared = this;
    // The launcher cell is made after the bar in the round's set-up.
    if (!throwBall) throwBall = ark::GameObject::Find(Square::kCatapultName);
    UpdateBoostCountText();
}

// Another bar's Start may already have taken shared, so it is cleared only while it still points
// to this one.
void NewBoost::OnDestroy() {
    if (shared.get() == this) shared.reset();
}

void NewBoost::DestroyLine(int Id) {
    // The water booster has no guard of its own: a failure goes to the frame's handler.
    Use(Id, Powerups::WATER, "DestroyLine");
}

void NewBoost::IceBall(int Id) {
    Use(Id, Powerups::GROW, "IceBall");
}

void NewBoost::Rocket(int Id) {
    Use(Id, Powerups::ROCKET, "Rocket");
}

void NewBoost::ColorBall(int Id) {
    Use(Id, Powerups::ColorBall, "ColorBall");
}

// The count, the ball and its present power-up are checked before anything changes. The operation
// name only labels the logs and the failure report.
bool NewBoost::Use(int Id, Powerups type, const char* operation) {
    auto steps = [&]() -> bool {
        if (GetNumberOfBooster(Id) <= 0) {
            EnableShopMenu();
            return false;
        }
        SoundBase::PlayFirst(&SoundBase::powerup_click);
        Ball* ball = GetBusyBall(std::string("NewBoost.") + operation + "()");
        // An empty launcher cell, or a ball that already has this power-up: nothing is spent.
        if (!ball || ball->PowerUp() == type) return false;
        if (type == Powerups::ColorBall) ball->colorBoost = true;
        ChangePowerUpType(ball, type);
        StartCoroutine(ChangePowerUp(ark::Handle<Ball>(ball)));
        // Comes last, so an exception that leaves an earlier step skips the payment.
        ResetBoosterCount(Id);
        return true;
    };
    if (type == Powerups::WATER) return steps();
    try {
        return steps();
    } catch (const std::exception& failure) {
        // The launcher is looked up afresh, as the ball found inside the lambda is out of reach
        // here. Each link is tested, so the report itself copes with a missing launcher or cell.
        Square* cell = throwBall ? throwBall->GetComponent<Square>() : nullptr;
        CrashHelper::ReportCaughtFailure(
            "NewBoost", operation, kObjectName,
            {{"Id", Id},
             {"SoundBase.Instance", Describe(SoundBase::Instance.get())},
             {"throwBall", Describe(throwBall.get())},
             {"throwBall.Square", Describe(cell)},
             {"throwBall.Square.Busy", Describe(cell ? cell->Busy() : nullptr)}},
            failure);
        return false;
    }
}

int NewBoost::GetNumberOfBooster(int ID) const {
    return Boosters::Count(ID);
}

// Does not check for zero itself: Use has already turned away a count of 0 or less. A count of 3
// is stored as 2, and the labels follow at once.
void NewBoost::ResetBoosterCount(int boosterId) {
    Boosters::Set(boosterId, Boosters::Count(boosterId) - 1);
    UpdateBoostCountText();
}

// The position in the list is the booster number, so the labels must be in the order water, grow,
// rocket, colour ball. Empty handles are skipped.
void NewBoost::UpdateBoostCountText() {
    for (size_t i = 0; i < boostcountTxt.size(); ++i)
        if (ark::Text* label = boostcountTxt[i].get())
            label->text = std::to_string(Boosters::Count(static_cast<int>(i)));
}

void NewBoost::EnableShopMenu() {
    ark::GameObject* shop = ShopMenu.get();
    if (!shop) return;
    // Through the menus where there are some, so the shop opens (and is reported) like a panel.
    if (AnimationManager* menus = AnimationManager::instance.get())
        menus->ShowMenu(shop);
    else
        shop->SetActive(true);
}

// The two missing-object cases are logged as warnings, but an empty cell is not, since it is
// normal between a shot and the reload.
Ball* NewBoost::GetBusyBall(const std::string& LogContext) {
    if (!throwBall) {
        ark::CrashReports::Log(LogContext + " Warning: Missing throwBall (the launcher cell)");
        return nullptr;
    }
    Square* cell = throwBall->GetComponent<Square>();
    if (!cell) {
        ark::CrashReports::Log(LogContext + " Warning: Missing Square component on ThrowBall");
        return nullptr;
    }
    Ball* ball = cell->Busy();
    if (!ball)
        ark::CrashReports::Log(LogContext +
                               " Log: Busy ball on ThrowBall is null, this can occur after "
                               "firing before reloading");
    return ball;
}

// A standard exception is reported here and goes no further, so Use carries on after it.
void NewBoost::ChangePowerUpType(Ball* obj, Powerups type) {
    try {
        obj->attachmentList.clear();
        obj->PowerUp(type);
        obj->gameObject().SetActive(false);
    } catch (const std::exception& failure) {
        CrashHelper::ReportCaughtFailure(
            "NewBoost", "ChangePowerUpType", kObjectName,
            {{"obj", Describe(obj)},
             {"obj.attachmentList", obj ? obj->attachmentList.size() : 0},
             {"obj.gameObject", obj ? obj->gameObject().name() : std::string("null")},
             {"type", static_cast<int>(type)}},
            failure);
    }
}

// Takes a handle and not a pointer, because the ball may be destroyed during the 0.1 second wait;
// in that case nothing is left to show.
ark::Sequence NewBoost::ChangePowerUp(ark::Handle<Ball> obj) {
    co_await ark::WaitForSeconds(0.1f);
    Ball* ball = obj.get();
    if (!ball) co_return;
    ark::Transform& t = ball->transform();
    // The first child goes only when there are at least two, so a lone child stays.
    if (t.childCount() > 1)
        if (ark::Transform* first = t.GetChild(0)) ark::Destroy(&first->gameObject());
    ball->gameObject().SetActive(true);
}

bool NewBoost::RedeemBooster() {
    const int coins = InitScriptName::InitScript::GetCoins();
    // The price is read once, so the amount tested against the balance is also the amount charged.
    const int price = Boosters::Economy().boosterCoinPrice;
    // The balance must stay above nothing after the purchase: 300 coins buy nothing.
    if (coins <= price) {
        LogsManager::Log("Not enough coins");
        return false;
    }
    Boosters::Add(id, 1);
    UpdateBoostCountText();
    InitScriptName::InitScript::AddCoins(-price);
    return true;
}
