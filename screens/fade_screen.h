#pragma once
// The full-screen cover that hides every scene change. Each scene has one; the cover of a new
// scene starts as opaque as the last one was left, so a scene that was entered through a fade
// stays covered until its start-up show uncovers it.
#include "platform/component.h"
#include "platform/object.h"
#include "platform/sequence.h"

namespace ark {
class CanvasGroup;
}

class FadeScreen final : public ark::Component {
  public:
    static inline ark::Handle<FadeScreen> instance;
    /// The opacity the last cover had; the next scene's cover starts from it.
    static inline float lastOpacity = 0;

    ark::Handle<ark::CanvasGroup> canvasGroup;
    ark::Coroutine fadeinProcess{}, fadeoutProcess{};

    void Awake() override;
    void OnDestroy() override;

    /// Covers the screen (class-wide, on instance).
    static void Fadein();
    /// Uncovers it.
    static void Fadeout();
    /// The current opacity, 0 when there is no cover.
    static float Opacity();

  private:
    void SetOpacity(float alpha);
    void StopFades();
    ark::Sequence Fade(float target);
};
