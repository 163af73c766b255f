/*
 * Scales its object up over time and reports the end once.
 */
#include "round/begin_leaf_animation.h"

#include "platform/game_object.h"
#include "platform/time.h"
#include "platform/transform.h"

#include <algorithm>

void BeginLeafAnimation::Update() {
    if (finished_) return;
    elapsed_ += ark::Time::deltaTime();
    // A duration of zero or less finishes on the first update.
    const float grown = duration > 0 ? std::min(elapsed_ / duration, 1.0f) : 1.0f;
    transform().SetLocalScale({grown, grown, 1});
    if (grown < 1) return;
    finished_ = true;
    if (OnFinished) OnFinished();
}
