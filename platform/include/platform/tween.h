#pragma once
// Tweening: move (or scale, or turn) a scene object over a time with a named easing and a
// completion callback. Tweens advance once a frame after every Update; a tween whose object is
// gone stops silently, without its callback.
#include "platform/math.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace ark {

class GameObject;

/// Easing curves, numbered as the game's configurable tween component numbers them.
enum class EaseType : int {
    easeInQuad = 0,
    easeOutQuad,
    easeInOutQuad,
    easeInCubic,
    easeOutCubic,
    easeInOutCubic,
    easeInQuart,
    easeOutQuart,
    easeInOutQuart,
    easeInQuint,
    easeOutQuint,
    easeInOutQuint,
    easeInSine,
    easeOutSine,
    easeInOutSine,
    easeInExpo,
    easeOutExpo,
    easeInOutExpo,
    easeInCirc,
    easeOutCirc,
    easeInOutCirc,
    linear,
    spring,
    easeInBounce,
    easeOutBounce,
    easeInOutBounce,
    easeInBack,
    easeOutBack,
    easeInOutBack,
    easeInElastic,
    easeOutElastic,
    easeInOutElastic,
    punch,
};

enum class LoopType : int { none = 0, loop = 1, pingPong = 2 };

/// The eased value at t in [0, 1] (0 at the start, 1 at the end, except punch which returns to 0).
float Ease(EaseType type, float t);
/// The easing of a name such as "easeOutQuad" or "linear"; linear when unknown.
EaseType EaseFromName(std::string_view name);

struct TweenParams {
    float time = 1;
    float delay = 0;
    EaseType ease = EaseType::easeOutExpo;
    LoopType loop = LoopType::none;
    bool local = false;  // animate the local value instead of the world one
    bool ignoreTimeScale = false;
    std::function<void()> onComplete;
};

class Tween {
  public:
    using Id = uint64_t;
    static Id MoveTo(GameObject* object, Vector3 target, TweenParams params);
    static Id MoveBy(GameObject* object, Vector3 offset, TweenParams params);
    static Id ScaleTo(GameObject* object, Vector3 target, TweenParams params);
    static Id RotateTo(GameObject* object, float eulerZ, TweenParams params);
    /// Calls `update` with the eased value between from and to each frame.
    static Id ValueTo(GameObject* owner, float from, float to, std::function<void(float)> update,
                      TweenParams params);
    static void Stop(Id id);
    static void StopAll(GameObject* object);
    static bool IsRunning(Id id);
    static int CountFor(const GameObject* object);
};

}  // namespace ark
