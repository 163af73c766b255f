/*
 * Carries a boost purchase from the button to its effect. SetBoost gives the shop panel a
 * callback; when the player buys, the callback takes the gems, reports the purchase and has the
 * button activate the boost. Two boosts live as flags in BoostVariables, so a button enabled later
 * can show its mark again, while the colour ball is put on the launcher's ball and its mark lasts
 * until the next throw. A nonzero throwToken_ means the button is listening for that throw.
 */
#include "progress/boost.h"

#include "ball/ball.h"
#include "grid/square.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "progress/boost_shop.h"
#include "progress/boost_variables.h"
#include "progress/init_script.h"
#include "round/game_event.h"
#include "round/mainscript.h"

using InitScriptName::InitScript;

namespace {
// Looked up by name on each call. The result is null when the object is not found or has no
// Square, so callers check it.
Square* LauncherCell() {
    ark::GameObject* launcher = ark::GameObject::Find(Square::kCatapultName);
    return launcher ? launcher->GetComponent<Square>() : nullptr;
}
}  // namespace

// Clears first because CheckBoost can only turn the mark on. A ColorBallBoost button has no flag
// to check and so comes up unmarked.
void Boost::OnEnable() {
    DisableCheck();
    CheckBoost();
}

// The throw handler captures `this`, so it must not stay subscribed once the button is disabled.
void Boost::OnDisable() {
    if (throwToken_) Ball::OnThrew.Unsubscribe(throwToken_);
    throwToken_ = 0;
}

void Boost::OnClickBoost() {
    SetBoost(boostType);
}

void Boost::SetBoost(BoostType t) {
    // These refusals apply only while a round object exists; without one the shop opens directly.
    // In a round, the state must be Playing or PlayMenu, the mark must be hidden, and the ball
    // being launched must carry no power-up.
    if (mainscript* round = mainscript::Instance()) {
        const GameState state = GameEvent::Current();
        if (state != GameState::Playing && state != GameState::PlayMenu) return;
        if (check && check->activeSelf()) return;
        if (Ball* ball = round->lauchingBall.get(); ball && ball->PowerUp() != Powerups::NONE)
            return;
    }
    BoostShop* shop = BoostShop::Instance.get();
    if (!shop) return;
    // The shop keeps this callback after SetBoost returns, so it holds a Handle instead of relying
    // on `this`. BuyBoost and showPurchased are static and need no button; SpendBoost runs only if
    // the button still exists.
    shop->SetBoost(t, [self = ark::Handle<Boost>(this), t](int price) {
        BuyBoost(t, 1, price);
        if (showPurchased) showPurchased(t);
        if (Boost* button = self.get()) button->SpendBoost(t);
    });
}

// Does not compare the price with the balance: BoostShop::BuyBoost has done so before it runs the
// callback. Without an InitScript, the static balance and the stored one are both updated here so
// that they agree.
void Boost::BuyBoost(BoostType, int, int price) {
    if (InitScript* player = InitScript::Instance.get()) {
        player->SpendGems(price);
    } else {
        InitScript::Gems -= price;
        ark::PlayerPrefs::SetInt(InitScript::kGemsKey, InitScript::Gems);
    }
    ark::PlayerPrefs::Save();
}

void Boost::SpendBoost(BoostType t) {
    if (InitScript* player = InitScript::Instance.get()) player->BoostActivated = true;
    const bool inRound = mainscript::Instance() != nullptr;
    switch (t) {
        case BoostType::ExtraSwitchBallsBoost:
            BoostVariables::ExtraSwitchBallsBoost = true;
            break;
        case BoostType::ColorBallBoost:
            if (inRound)
                if (Square* cell = LauncherCell())
                    if (Ball* ball = cell->Busy()) ball->SetBoost(BoostType::ColorBallBoost);
            break;
        case BoostType::AimBoost:
            BoostVariables::AimBoost = true;
            if (inRound)
                if (Square* cell = LauncherCell())
                    if (ark::GameObject* effect = cell->aim_boost_effect.get())
                        effect->SetActive(true);
            break;
    }
    if (check) check->SetActive(true);
    // The token check stops a second subscription, which would overwrite the first token and leave
    // that handler impossible to remove by token.
    if (t == BoostType::ColorBallBoost && !throwToken_) {
        // The rainbow ball is one ball: its mark goes once it is shot.
        throwToken_ = Ball::OnThrew.Subscribe([this] { DisableCheck(); }, this);
    }
}

void Boost::CheckBoost() {
    const bool active =
        (boostType == BoostType::ExtraSwitchBallsBoost && BoostVariables::ExtraSwitchBallsBoost) ||
        (boostType == BoostType::AimBoost && BoostVariables::AimBoost);
    if (active && check) check->SetActive(true);
}

// Also runs as the throw handler, so it ends its own subscription and a later purchase can
// subscribe afresh.
void Boost::DisableCheck() {
    if (check) check->SetActive(false);
    if (throwToken_) Ball::OnThrew.Unsubscribe(throwToken_);
    throwToken_ = 0;
}
