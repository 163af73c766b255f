/*
 * Pairs a target kind with the object that counts it and forwards the level's counting calls to
 * that object. Install gives LevelData the factory that makes these pairs.
 */
#include "round/target_manager.h"

#include "level/level_data.h"

TargetManager::TargetManager(TargetType t) : targetType(t) {
    switch (t) {
        case TargetType::RescuePets:
            target = std::make_unique<CubTarget>();
            break;
        case TargetType::Top:
            target = std::make_unique<BallTarget>();
            break;
        case TargetType::Round:
            // The centre ball is the one thing a rounded level asks for.
            target = std::make_unique<Target>();
            // Without this the total would stay 0 and the level would be complete at once, since 0
            // >= 0 holds.
            target->total_target_count = 1;
            break;
    }
}

void TargetManager::Install() {
    LevelData::targetFactory = [](TargetType t) -> std::unique_ptr<ITargetManager> {
        return std::make_unique<TargetManager>(t);
    };
}

void TargetManager::AddTargetCount(int inc) {
    if (target) target->AddTargetCount(inc);
}

int TargetManager::GetTargetCount() const {
    return target ? target->target_count : 0;
}

int TargetManager::GetTotalTargetCount() const {
    return target ? target->total_target_count : 0;
}

void TargetManager::SetTotalTargetCount(int n) {
    if (target) target->total_target_count = n;
}

// With no target object the level never counts as complete.
bool TargetManager::CheckTargetComplete() const {
    return target && target->CheckTargetComplete();
}
