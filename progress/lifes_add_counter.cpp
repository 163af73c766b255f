#include "progress/lifes_add_counter.h"

#include "platform/time.h"
#include "platform/wall_clock.h"
#include "progress/init_script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using InitScriptName::InitScript;

void LIFESAddCounter::Awake() {
    text = GetComponent<ark::Text>();
}

void LIFESAddCounter::OnEnable() {
    startTimer = false;
}

void LIFESAddCounter::Start() {
    if (const InitScript* player = InitScript::Instance.get())
        TotalTimeForRestLife = player->TotalTimeForRestLifeSec +
                               player->TotalTimeForRestLifeHours * 60 * 60 +
                               player->TotalTimeForRestLifeMin * 60;
}

void LIFESAddCounter::Update() {
    const InitScript* player = InitScript::Instance.get();
    if (!player) return;
    // With several labels showing (the map's and a shop's), one runs the timer and the others
    // show it; each running it would refill twice as fast.
    if (!counting || !counting->isActiveAndEnabled()) counting = this;
    if (counting == this) {
        if (!startTimer && InitScript::Lifes < InitScript::CapOfLife && CheckPassedTime())
            startTimer = true;
        if (startTimer) TimeCount(ark::Time::deltaTime());
        // Time up to now is counted: a label that takes over, or a resume after a pause that
        // kept the frames running, counts only what came after.
        InitScript::DateOfExit = InitScript::NowText();
    }

    ark::Text* label = text.get();
    if (!label) return;
    if (InitScript::Lifes < InitScript::CapOfLife) {
        label->SetEnabled(true);
        label->text =
            TimeLeftText(InitScript::RestLifeTimer, player->TotalTimeForRestLifeHours > 0);
    } else {
        label->text = kFullText;
    }
}

void LIFESAddCounter::OnApplicationPause(bool paused) {
    if (paused)
        InitScript::DateOfExit = InitScript::NowText();
    else
        startTimer = false;
}

void LIFESAddCounter::OnApplicationQuit() {
    InitScript::DateOfExit = InitScript::NowText();
}

bool LIFESAddCounter::CheckPassedTime() {
    InitScript* player = InitScript::Instance.get();
    if (!player) return false;
    const double now = ark::WallClock::NowSeconds();
    const std::optional<ark::DateTime> exit = ark::DateTime::Parse(InitScript::DateOfExit);
    const bool known = exit && *exit != ark::DateTime{};
    // Nothing to count from, or a text no longer readable: counting starts now.
    if (!known) InitScript::DateOfExit = InitScript::NowText();
    // A clock set back would give negative time away; it counts as none.
    const double elapsed = known ? std::max(0.0, now - static_cast<double>(exit->ToSeconds())) : 0;
    if (elapsed >
        static_cast<double>(TotalTimeForRestLife) * (InitScript::CapOfLife - InitScript::Lifes)) {
        player->RestoreLifes();
        InitScript::RestLifeTimer = 0;
        return false;
    }
    TimeCount(static_cast<float>(elapsed));
    return true;
}

void LIFESAddCounter::TimeCount(float tick) {
    if (InitScript::RestLifeTimer <= 0) ResetTimer();
    InitScript::RestLifeTimer = std::min(InitScript::RestLifeTimer - tick, TotalTimeForRestLife);
    if (InitScript::RestLifeTimer <= 1 && InitScript::Lifes < InitScript::CapOfLife) {
        if (InitScript* player = InitScript::Instance.get()) player->AddLife(1);
        ResetTimer();
    }
}

void LIFESAddCounter::ResetTimer() {
    InitScript::RestLifeTimer = TotalTimeForRestLife;
}

std::string LIFESAddCounter::TimeLeftText(float seconds, bool withHours) {
    const double left = std::max(0.0, static_cast<double>(seconds));
    char out[32];
    if (withHours) {
        const double h = std::floor(left / 3600);
        const double m = std::floor((left - h * 3600) / 60);
        const double s = std::floor(left - h * 3600 - m * 60);
        std::snprintf(out, sizeof out, "%02d:%02d:%02d", static_cast<int>(h), static_cast<int>(m),
                      static_cast<int>(s));
    } else {
        const double m = std::floor(left / 60);
        const double s = std::floor(left - m * 60);
        std::snprintf(out, sizeof out, "%02d:%02d", static_cast<int>(m), static_cast<int>(s));
    }
    return out;
}
