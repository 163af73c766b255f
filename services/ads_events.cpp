/*
 * Adds to the call counts in the live settings on each game-state change while the component is
 * enabled.
 */
#include "services/ads_events.h"

#include "items/level_editor_base.h"
#include "round/game_event.h"

void AdsEvents::OnEnable() {
    // Token 0 means not subscribed; the test keeps a repeated enable from counting each change
    // twice.
    if (!token_) token_ = GameEvent::OnStatus.Subscribe([](GameState s) { Count(s); }, this);
}

void AdsEvents::OnDisable() {
    if (token_) GameEvent::OnStatus.Unsubscribe(token_);
    token_ = 0;
}

void AdsEvents::Count(GameState state) {
    LevelEditorBase* settings = LevelEditorBase::THIS.get();
    if (!settings) return;
    for (AdItem& item : settings->adsEvents)
        if (item.gameEvent == static_cast<int32_t>(state)) ++item.calls;
}
