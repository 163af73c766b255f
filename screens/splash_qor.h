#pragma once
// The splash: the logo fades in, shines a moment and fades out, then the preload scene loads.
#include "platform/component.h"
#include "platform/object.h"
#include "platform/sequence.h"

#include <string>

namespace ark {
class CanvasGroup;
class GameObject;
}  // namespace ark

class SplashQor final : public ark::Component {
  public:
    std::string nextScene;
    ark::Handle<ark::CanvasGroup> fadeScreen;  // the cover whose opacity this drives
    ark::Handle<ark::GameObject> shineObject;
    float shineTime = 0.4f, waitTime = 0.3f, fadeTime = 0.35f;

    void Start() override;

  private:
    ark::Sequence Run();
    ark::Sequence Fade(float target);
};
