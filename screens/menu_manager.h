#pragma once
// The round's switchboard of menus. For now it only carries the flag the rocket and acid bursts
// raise while they run, so that the balls they destroy show the burst's own effect instead of
// the standard one.
#include "platform/component.h"
#include "platform/object.h"

class MenuManager final : public ark::Component {
  public:
    /// The switchboard of the running scene.
    static inline ark::Handle<MenuManager> Instance;

    /// Set while a rocket or acid burst runs: destroyed balls skip their standard burst effect.
    bool extraEffect = false;

    /// On creation: becomes Instance.
    void Awake() override;
    /// When it is removed: Instance is cleared if it was this one.
    void OnDestroy() override;

    /// Whether the running scene's switchboard has extraEffect set.
    static bool ExtraEffect();
    /// Sets extraEffect on the running scene's switchboard, if there is one.
    static void ExtraEffect(bool value);
};
