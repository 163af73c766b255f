#pragma once
// What the ball and grid pieces need from the round controller (mainscript). The round
// controller implements this interface and publishes itself in `instance` when it wakes up;
// until then, and after it is gone, Current() reads none and the callers skip what needs it.
#include "platform/component.h"
#include "platform/object.h"

class Ball;

namespace ark {
class GameObject;
}

/// The play-field borders the round controller holds; balls copy them before their first frame.
struct PlayfieldBorders {
    float bottomBorder = 0;
    float topBorder = 0;
    float leftBorder = 0;
    float rightBorder = 0;
    float gameOverBorder = 0;
};

class RoundControllerLink {
  public:
    virtual ~RoundControllerLink() = default;

    /// The round controller of the running round, set by the round controller itself.
    static inline ark::Handle<ark::Component> instance;

    /// The published round controller, or nullptr when there is none (or it is gone).
    static RoundControllerLink* Current() {
        ark::Component* component = instance.get();
        if (!component) return nullptr;
        // The cross-cast once per published object: every falling ball asks on its first step.
        if (!(instance.id() == castFor_)) {
            castFor_ = instance.id();
            cast_ = dynamic_cast<RoundControllerLink*>(component);
        }
        return cast_;
    }

    virtual PlayfieldBorders Borders() const = 0;
    /// The round controller's pause flag (`isPaused`).
    virtual bool IsPaused() const = 0;
    /// The game state is Playing.
    virtual bool IsPlaying() const = 0;
    /// Makes `ball` the ball that the next shot launches (`lauchingBall`).
    virtual void SetLaunchingBall(Ball* ball) = 0;
    /// Destroys one object after `delay` seconds with the single-ball destruction rules.
    virtual void DestroySingle(ark::GameObject* object, float delay) = 0;

  private:
    static inline ark::ObjectId castFor_{};
    static inline RoundControllerLink* cast_ = nullptr;
};
