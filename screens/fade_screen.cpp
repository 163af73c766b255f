/*
 * Moves a full-screen canvas group's opacity to 1 or 0 in a coroutine. Fadein and Fadeout act on
 * the current instance and stop any running fade first, so two coroutines never pull the opacity
 * in opposite directions. Every change goes through SetOpacity, which keeps the remembered
 * opacity, touch blocking and active flag in step.
 */
#include "screens/fade_screen.h"

#include "platform/math.h"
#include "platform/time.h"
#include "platform/ui_canvas_group.h"

void FadeScreen::Awake() {
    instance = this;
    if (!canvasGroup) canvasGroup = GetComponent<ark::CanvasGroup>();
    SetOpacity(lastOpacity);
}

void FadeScreen::OnDestroy() {
    // The cover of a new scene may already have taken over instance, so only the current holder
    // clears it.
    if (instance == this) instance.reset();
}

void FadeScreen::Fadein() {
    if (FadeScreen* fade = instance.get()) {
        fade->StopFades();
        fade->fadeinProcess = fade->StartCoroutine(fade->Fade(1));
    }
}

void FadeScreen::Fadeout() {
    if (FadeScreen* fade = instance.get()) {
        fade->StopFades();
        fade->fadeoutProcess = fade->StartCoroutine(fade->Fade(0));
    }
}

float FadeScreen::Opacity() {
    const FadeScreen* fade = instance.get();
    const ark::CanvasGroup* group = fade ? fade->canvasGroup.get() : nullptr;
    return group ? group->alpha : 0;
}

void FadeScreen::StopFades() {
    StopCoroutine(fadeinProcess);
    StopCoroutine(fadeoutProcess);
    fadeinProcess = fadeoutProcess = {};
}

void FadeScreen::SetOpacity(float alpha) {
    lastOpacity = alpha;
    if (ark::CanvasGroup* group = canvasGroup.get()) {
        group->alpha = alpha;
        // An uncovered screen lets every touch through to the scene.
        group->blocksRaycasts = alpha > 0;
        group->gameObject().SetActive(alpha > 0);
    }
}

ark::Sequence FadeScreen::Fade(float target) {
    float t = 0;
    for (;;) {
        ark::CanvasGroup* group = canvasGroup.get();
        if (!group) co_return;
        // Each Lerp starts from the opacity already reached, so the steps compound. Fading from 0
        // to 1 with frames of 0.1 s gives 0.2, 0.52, 0.808 and then 0.96, which passes 0.9 and
        // snaps to 1.
        t += 2 * ark::Time::deltaTime();
        const float alpha = ark::Mathf::Lerp(group->alpha, target, t);
        if (target > 0.5f ? alpha >= 0.9f : alpha <= 0.1f) {
            SetOpacity(target);
            co_return;
        }
        SetOpacity(alpha);
        co_await ark::NextFrame();
    }
}
