/*
 * Plays the splash as a timed chain: Run uncovers the logo, turns the shine on, covers the screen
 * again and loads nextScene. Run does not wait for Fade itself but for fadeTime, which also sets
 * the speed of Fade.
 */
#include "screens/splash_qor.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/time.h"
#include "platform/ui_canvas_group.h"
#include "utils/logs_manager.h"

void SplashQor::Start() {
    if (ark::GameObject* shine = shineObject.get()) shine->SetActive(false);
    StartCoroutine(Run());
}

ark::Sequence SplashQor::Run() {
    co_await ark::WaitForSeconds(1);
    StartCoroutine(Fade(0));
    co_await ark::WaitForSeconds(fadeTime);
    if (ark::GameObject* shine = shineObject.get()) shine->SetActive(true);
    co_await ark::WaitForSeconds(shineTime);
    co_await ark::WaitForSeconds(waitTime);
    StartCoroutine(Fade(1));
    co_await ark::WaitForSeconds(fadeTime);
    Vennic::Utils::Logs::LogsManager::Log("okdd_nextScene: " + nextScene);
    ark::Engine::Get().LoadScene(nextScene);
}

ark::Sequence SplashQor::Fade(float target) {
    float t = 0;
    for (;;) {
        ark::CanvasGroup* group = fadeScreen.get();
        if (!group) co_return;
        t += ark::Time::deltaTime() / fadeTime;
        // Lerp starts from the current alpha while t grows, so the fade speeds up: with t rising
        // 0.2 a frame, alpha goes 1, 0.8, 0.48, 0.192, 0.038 and then snaps to 0.
        group->alpha = ark::Mathf::Lerp(group->alpha, target, t);
        if (target > 0.5f ? group->alpha >= 0.9f : group->alpha <= 0.1f) {
            group->alpha = target;
            co_return;
        }
        co_await ark::NextFrame();
    }
}
