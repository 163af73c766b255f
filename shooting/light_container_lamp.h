#pragma once
// The lightning that runs from a power-up lamp to the launcher when the lamp is used: a burst
// of sparks thrown towards the launcher; the object hides itself once the sparks are gone.
#include "platform/component.h"
#include "platform/event.h"
#include "platform/math.h"
#include "platform/object.h"

namespace ark {
class ParticleSystem;
}

class LightContainerLamp final : public ark::Component {
  public:
    /// Never raised; kept for listeners that want to know when a lightning ends.
    static inline ark::Event<> OnFinished;
    /// The class-wide state as a fresh process has it: no listeners.
    static void ResetState() { OnFinished.Clear(); }

    /// The sparks, found among the children on start.
    ark::Handle<ark::ParticleSystem> ps;
    /// Where the launcher ("boxCatapult") is, found on start.
    ark::Vector3 catapult{};

    void Start() override;
    void OnEnable() override;
    /// Every frame: faces the launcher; hides the object once its sparks have stopped.
    void Update() override;
    void Hide();

  private:
    void FindTargets();
    void Aim();
};
