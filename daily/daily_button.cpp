/*
 * Ties the map's daily button to the stored result for the current date. Start reads the day's
 * level and record once and keeps the day and text, and Click hands that same pair to the round
 * before switching the game to the play menu. A map left open past midnight therefore still plays
 * the day it was started on.
 */
#include "daily/daily_button.h"

#include "daily/daily_cache.h"
#include "daily/daily_round.h"
#include "platform/game_object.h"
#include "platform/transform.h"
#include "platform/wall_clock.h"
#include "progress/init_script.h"
#include "round/game_event.h"
#include "screens/menu_manager.h"

namespace daily {

void DailyButton::Start() {
    today_ = Day::Of(ark::WallClock::Now());
    const Cached cached = ReadCache(today_);
    if (cached.state != Cached::State::Proven) {
        gameObject().SetActive(false);
        return;
    }
    text_ = cached.text;
    const int won = BestStars(today_);
    // With 2 stars won, pictures 0 and 1 show and picture 2 is hidden.
    for (size_t i = 0; i < stars.size(); ++i)
        if (ark::GameObject* star = stars[i].get()) star->SetActive(static_cast<int>(i) < won);
}

void DailyButton::Click() {
    // The text stays empty unless Start found a proven level.
    if (text_.empty() || InitScriptName::InitScript::MenuShowing()) return;
    DailyRound::Start(today_, text_);
    if (MenuManager* menus = MenuManager::Instance.get()) {
        menus->ChangeHardLevel(false);
        // The play menu serves every level: an introduction left from a level goes away.
        if (ark::GameObject* menu = menus->MenuPlay.get())
            if (ark::Transform* body = menu->transform().Find("Image")) {
                if (ark::Transform* variation = body->Find("Variation"))
                    variation->gameObject().SetActive(false);
                if (ark::Transform* gems = body->Find("GemsIcon"))
                    gems->gameObject().SetActive(true);
            }
    }
    GameEvent::SetCurrent(GameState::PlayMenu);
}

}  // namespace daily
