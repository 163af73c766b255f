/*
 * Registers the live start-up component in a shared handle for the static queries, and shows the
 * coin offer only when the readiness hook is set and answers true.
 */
#include "screens/startup.h"

#include "platform/game_object.h"
#include "screens/preload.h"

void Startup::Awake() {
    instance = this;
}

void Startup::Start() {
    if (ark::GameObject* popup = RedeemCoinsPopup.get())
        popup->SetActive(isRewardedVideoReady && isRewardedVideoReady());
}

void Startup::OnDestroy() {
    // Only the registered object clears the handle, so an older one destroyed late leaves its
    // successor registered.
    if (instance == this) instance.reset();
}

bool Startup::CheckAnimation() {
    if (!Preload::CheckFirstOpen()) return false;
    if (Startup* startup = instance.get())
        if (ark::GameObject* animation = startup->startAnimation.get()) animation->SetActive(true);
    return true;
}

bool Startup::PopupShown() {
    const Startup* startup = instance.get();
    const ark::GameObject* popup = startup ? startup->RedeemCoinsPopup.get() : nullptr;
    return popup && popup->activeInHierarchy();
}
