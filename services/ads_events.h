#pragma once
// Counts game-state changes against the settings' advertisement-event list. The counts are
// kept for the record only: nothing reads them and no advertisement is shown from them.
#include "platform/component.h"
#include "platform/event.h"

enum class GameState : int32_t;

class AdsEvents final : public ark::Component {
  public:
    void OnEnable() override;
    void OnDisable() override;

    /// Adds 1 to `calls` of every record for `state`.
    static void Count(GameState state);

  private:
    ark::Event<GameState>::Token token_ = 0;
};
