#pragma once
// Routes the rewards of rewarded advertisements. This holds what the lose sequence reads: the
// count of continues granted by advertisement. The rewards themselves come with the
// advertisement work.
#include "utils/singleton_mono.h"

#include <cstdint>

class RewardedAdController final : public Vennic::Utils::SingletonMono<RewardedAdController> {
  public:
    /// 1 when the controller is made, plus 1 for every continue granted by advertisement.
    int32_t preFailedLives = 1;

    /// The controller of the run, made (and kept across scenes) when there is none yet.
    static RewardedAdController& Get();
};
