#include "progress/rewarded_ad_controller.h"

#include "platform/game_object.h"

RewardedAdController& RewardedAdController::Get() {
    if (RewardedAdController* live = instance.get()) return *live;
    return *ark::GameObject::Create("RewardedAdController")->AddComponent<RewardedAdController>();
}
