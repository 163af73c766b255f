/*
 * Animates positions, scales, rotations and plain values over time. The Tween functions queue a
 * Running entry through Add, and TweensUpdate advances the entries, turning elapsed time into a 0
 * to 1 progress, bending it with Ease and applying it through Write. Stopping an entry only marks
 * it finished; TweensUpdate removes marked entries after its walk and then runs the completion
 * callbacks. All entries live in the single list held by tweens.
 */
#include "platform/tween.h"

#include "engine_hooks.h"
#include "platform/game_object.h"

#include <cmath>
#include <memory>
#include <vector>

namespace ark {
namespace {

// Four parabolas joined end to end, touching 1 at each impact; 7.5625 is 2.75 squared, so the
// first arc reaches 1 exactly at t = 1 / 2.75. This is the ease-out form.
float Bounce(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float InPower(float t, int p) {
    return std::pow(t, static_cast<float>(p));
}

// Builds the three variants of a curve from its ease-in form.
float Variant(float (*in)(float), int variant, float t) {
    switch (variant) {
        case 0:
            return in(t);
        case 1:
            return 1 - in(1 - t);
        default:
            return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
    }
}

}  // namespace

// Relies on the numeric order of EaseType: each curve family holds in, out and in-out in a row. In
// the first twelve, n / 3 picks the power and n % 3 the variant, so 4 is the cubic ease-out. Later
// families subtract the number of their first member, and inserting a value in the enum would
// shift them all.
float Ease(EaseType type, float t) {
    t = Mathf::Clamp01(t);
    const int n = static_cast<int>(type);
    if (n <= 11) {
        static float (*const powers[4])(float) = {
            [](float x) { return InPower(x, 2); }, [](float x) { return InPower(x, 3); },
            [](float x) { return InPower(x, 4); }, [](float x) { return InPower(x, 5); }};
        return Variant(powers[n / 3], n % 3, t);
    }
    switch (type) {
        case EaseType::easeInSine:
        case EaseType::easeOutSine:
        case EaseType::easeInOutSine:
            return Variant([](float x) { return 1 - std::cos(x * kPi / 2); }, n - 12, t);
        case EaseType::easeInExpo:
        case EaseType::easeOutExpo:
        case EaseType::easeInOutExpo:
            // The power alone would start at about 0.001, so 0 is returned there to begin without
            // a step.
            return Variant([](float x) { return x <= 0 ? 0.0f : std::pow(2.0f, 10 * (x - 1)); },
                           n - 15, t);
        case EaseType::easeInCirc:
        case EaseType::easeOutCirc:
        case EaseType::easeInOutCirc:
            return Variant([](float x) { return 1 - std::sqrt(1 - x * x); }, n - 18, t);
        case EaseType::linear:
            return t;
        case EaseType::spring:
            return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) *
                   (1 + 1.2f * (1 - t));
        case EaseType::easeInBounce:
        case EaseType::easeOutBounce:
        case EaseType::easeInOutBounce:
            // Bounce is already the ease-out form, so it is mirrored to get the ease-in that
            // Variant expects.
            return Variant([](float x) { return 1 - Bounce(1 - x); }, n - 23, t);
        case EaseType::easeInBack:
        case EaseType::easeOutBack:
        case EaseType::easeInOutBack:
            // Dips below 0 before it rises, to about -0.088 at x = 0.5, so targets are briefly
            // overshot.
            return Variant([](float x) { return x * x * (2.70158f * x - 1.70158f); }, n - 26, t);
        case EaseType::easeInElastic:
        case EaseType::easeOutElastic:
        case EaseType::easeInOutElastic:
            return Variant(
                [](float x) {
                    if (x <= 0 || x >= 1) return x;
                    return -std::pow(2.0f, 10 * (x - 1)) * std::sin((x - 1.075f) * 2 * kPi / 0.3f);
                },
                n - 29, t);
        // Starts and ends at 0, so the object swings away and comes back to where it began.
        case EaseType::punch:
            return t <= 0 || t >= 1
                       ? 0.0f
                       : std::pow(2.0f, -10 * t) * std::sin((t - 0.075f) * 2 * kPi / 0.3f);
        default:
            return t;
    }
}

// The position in the table is cast to EaseType, so the names must stay in enum order. Matching is
// exact, and an unknown name gives linear.
EaseType EaseFromName(std::string_view name) {
    static const char* const names[] = {
        "easeInQuad",      "easeOutQuad",      "easeInOutQuad", "easeInCubic",    "easeOutCubic",
        "easeInOutCubic",  "easeInQuart",      "easeOutQuart",  "easeInOutQuart", "easeInQuint",
        "easeOutQuint",    "easeInOutQuint",   "easeInSine",    "easeOutSine",    "easeInOutSine",
        "easeInExpo",      "easeOutExpo",      "easeInOutExpo", "easeInCirc",     "easeOutCirc",
        "easeInOutCirc",   "linear",           "spring",        "easeInBounce",   "easeOutBounce",
        "easeInOutBounce", "easeInBack",       "easeOutBack",   "easeInOutBack",  "easeInElastic",
        "easeOutElastic",  "easeInOutElastic", "punch"};
    for (int i = 0; i < static_cast<int>(std::size(names)); ++i)
        if (name == names[i]) return static_cast<EaseType>(i);
    return EaseType::linear;
}

namespace {

enum class Channel { Position, Scale, Rotation, Value };

struct Running {
    Tween::Id id;
    // Looked up again on each update; once it yields null, the tween ends without its completion
    // callback.
    Handle<GameObject> object;
    Channel channel;
    bool relative;  // MoveBy: the offset is added to the start when the tween begins
    Vector3 from, to;
    std::function<void(float)> valueUpdate;
    TweenParams params;
    float elapsed = 0;
    bool begun = false;
    bool finished = false;
};

struct TweenState {
    // Held by pointer, so a Running reference stays valid when a callback adds a tween and the
    // vector grows.
    std::vector<std::unique_ptr<Running>> list;
    Tween::Id next = 1;
};
TweenState& tweens() {
    static TweenState s;
    return s;
}

// Rotation travels in x, matching RotateTo and Write.
Vector3 Read(GameObject& o, Channel c, bool local) {
    Transform& t = o.transform();
    switch (c) {
        case Channel::Position:
            return local ? t.localPosition() : t.position();
        case Channel::Scale:
            return t.localScale();
        case Channel::Rotation:
            return {local ? t.localEulerZ() : t.eulerZ(), 0, 0};
        default:
            return {};
    }
}

// The Value channel ignores v and blends from.x to to.x by eased, handing the result to the
// callback.
void Write(Running& r, GameObject& o, Vector3 v, float eased) {
    Transform& t = o.transform();
    switch (r.channel) {
        case Channel::Position:
            r.params.local ? t.SetLocalPosition(v) : t.SetPosition(v);
            break;
        case Channel::Scale:
            t.SetLocalScale(v);
            break;
        case Channel::Rotation:
            r.params.local ? t.SetLocalEulerZ(v.x) : t.SetEulerZ(v.x);
            break;
        case Channel::Value:
            if (r.valueUpdate) r.valueUpdate(r.from.x + (r.to.x - r.from.x) * eased);
            break;
    }
}

// Returns 0 for a null object; real ids start at 1. The from argument matters only to ValueTo,
// because the other channels read their start when the tween begins.
Tween::Id Add(GameObject* o, Channel c, Vector3 to, bool relative, TweenParams p,
              std::function<void(float)> update = {}, Vector3 from = {}) {
    if (!o) return 0;
    auto r = std::make_unique<Running>();
    r->id = tweens().next++;
    r->object = o;
    r->channel = c;
    r->relative = relative;
    r->to = to;
    r->from = from;
    r->valueUpdate = std::move(update);
    r->params = std::move(p);
    const Tween::Id id = r->id;
    tweens().list.push_back(std::move(r));
    return id;
}

}  // namespace

Tween::Id Tween::MoveTo(GameObject* o, Vector3 target, TweenParams p) {
    return Add(o, Channel::Position, target, false, std::move(p));
}
Tween::Id Tween::MoveBy(GameObject* o, Vector3 offset, TweenParams p) {
    return Add(o, Channel::Position, offset, true, std::move(p));
}
Tween::Id Tween::ScaleTo(GameObject* o, Vector3 target, TweenParams p) {
    return Add(o, Channel::Scale, target, false, std::move(p));
}
Tween::Id Tween::RotateTo(GameObject* o, float z, TweenParams p) {
    return Add(o, Channel::Rotation, {z, 0, 0}, false, std::move(p));
}
Tween::Id Tween::ValueTo(GameObject* o, float from, float to, std::function<void(float)> update,
                         TweenParams p) {
    return Add(o, Channel::Value, {to, 0, 0}, false, std::move(p), std::move(update), {from, 0, 0});
}

// An entry stopped between updates is skipped and erased by the next one, and its onComplete
// doesn't run.
void Tween::Stop(Id id) {
    for (auto& r : tweens().list)
        if (r->id == id) r->finished = true;
}
void Tween::StopAll(GameObject* o) {
    for (auto& r : tweens().list)
        if (r->object.get() == o) r->finished = true;
}
bool Tween::IsRunning(Id id) {
    for (auto& r : tweens().list)
        if (r->id == id) return !r->finished && r->object;
    return false;
}
int Tween::CountFor(const GameObject* o) {
    int n = 0;
    for (auto& r : tweens().list)
        if (!r->finished && r->object.get() == o) ++n;
    return n;
}

namespace detail {

void TweensUpdate(float deltaTime, float unscaledDeltaTime) {
    auto& list = tweens().list;
    const size_t count = list.size();  // tweens added by callbacks start next frame
    std::vector<std::function<void()>> completions;
    for (size_t i = 0; i < count; ++i) {
        Running& r = *list[i];
        if (r.finished) continue;
        GameObject* o = r.object.get();
        if (!o) {
            r.finished = true;
            continue;
        }
        // elapsed includes the delay: with delay 0.5 and time 1, an elapsed 1.0 means halfway.
        r.elapsed += r.params.ignoreTimeScale ? unscaledDeltaTime : deltaTime;
        if (r.elapsed < r.params.delay) continue;
        // The start is read only once the delay is over, so movement during the delay is taken
        // into account.
        if (!r.begun) {
            r.begun = true;
            if (r.channel != Channel::Value) {
                r.from = Read(*o, r.channel, r.params.local);
                if (r.relative) r.to = r.from + r.to;
            }
        }
        // The minimum avoids dividing by 0 when the time is 0.
        const float duration = std::max(r.params.time, 1e-6f);
        float t = (r.elapsed - r.params.delay) / duration;
        bool done = false;
        if (t >= 1) {
            if (r.params.loop == LoopType::none) {
                t = 1;
                done = true;
            } else {
                // Carries the excess into the next pass, so looping doesn't drift: 1.3 seconds
                // into a 1 second tween becomes 0.3. pingPong also swaps the ends, so the next
                // pass runs back.
                r.elapsed = r.params.delay + std::fmod(r.elapsed - r.params.delay, duration);
                if (r.params.loop == LoopType::pingPong) std::swap(r.from, r.to);
                t = (r.elapsed - r.params.delay) / duration;
            }
        }
        const float e = Ease(r.params.ease, t);
        Write(r, *o, r.channel == Channel::Value ? r.to : r.from + (r.to - r.from) * e, e);
        // Writes the exact target, which from + (to - from) may miss by rounding. Punch is left
        // out because it ends at its start, and Value because its callback would be called twice.
        if (r.channel != Channel::Value && done && r.params.ease != EaseType::punch)
            Write(r, *o, r.to, 1);
        if (done) {
            r.finished = true;
            if (r.params.onComplete) completions.push_back(r.params.onComplete);
        }
    }
    std::erase_if(list, [](const auto& r) { return r->finished; });
    // Run from a separate list after the erase, so a callback can add or stop tweens without
    // disturbing the walk.
    for (auto& c : completions) c();
}

void TweensClear() {
    tweens().list.clear();
}

}  // namespace detail
}  // namespace ark
