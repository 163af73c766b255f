/*
 * Turns the settings stored on a component into a running tween. Begin checks that type and method
 * fit, then either calls Run at once or, with Onclick, leaves that to OnClickTwana. Run branches
 * by type into a one-off sound, a volume change, a path or a change of pose; the pose branch reads
 * its start with Current, its goal with Amounts, and writes each step through Apply. Repeating
 * components begin on every enable, the others from Start.
 */
#include "screens/itwana.h"

#include "platform/audio.h"
#include "platform/game_object.h"
#include "platform/random.h"
#include "platform/transform.h"
#include "utils/logs_manager.h"

#include <memory>
#include <vector>

using Vennic::Utils::Logs::LogsManager;

std::string_view itwana::TypeName(Type type) {
    switch (type) {
        case Type::None:
            return "None";
        case Type::Scale:
            return "Scale";
        case Type::Move:
            return "Move";
        case Type::Rotate:
            return "Rotate";
        case Type::Stab:
            return "Stab";
        case Type::FollowPath:
            return "FollowPath";
        case Type::Audio:
            return "";
    }
    return "";
}

void itwana::OnEnable() {
    if (!repeat) return;
    // The pose is recorded before Begin, because a From tween moves the object to its starting
    // value at once and disabling would then restore the wrong pose.
    saved_ = true;
    const ark::Transform& t = transform();
    savedPosition_ = t.localPosition();
    savedScale_ = t.localScale();
    savedRotation_ = t.localEulerZ();
    Begin();
}

void itwana::OnDisable() {
    // Without saved_, a component whose repeat was switched on after it was enabled would be put
    // back to a pose that was never recorded.
    if (!repeat || !saved_) return;
    // The tween is stopped before the pose is restored, so that no later step can overwrite it.
    ark::Tween::Stop(tween_);
    ark::Transform& t = transform();
    t.SetLocalPosition(savedPosition_);
    t.SetLocalScale(savedScale_);
    t.SetLocalEulerZ(savedRotation_);
}

void itwana::Start() {
    // started_ keeps the tween from beginning twice when Begin was already called before Start.
    if (!repeat && !started_) Begin();
}

void itwana::OnClickTwana() {
    LogsManager::Log("enter");
    // prepared_ is never cleared, so every click runs the tween again, even with Onclick off.
    // Before Begin has accepted the settings, a click only writes to the log.
    if (prepared_) StartCoroutine(RunNextFrame());
}

ark::Sequence itwana::RunNextFrame() {
    co_await ark::NextFrame();
    Run();
}

bool itwana::Begin() {
    started_ = true;
    if (type == Type::None) {
        LogsManager::LogError("itwana on " + gameObject().name() + ": select a correct tween type");
        return false;
    }
    // Stab, FollowPath and Audio accept only To and From, while the pose types accept every method
    // but None. Stab needs one of the two even though Run plays the clip the same way for both.
    const bool known = [this] {
        switch (type) {
            case Type::Stab:
            case Type::FollowPath:
                return method == Method::To || method == Method::From;
            case Type::Audio:
                return method == Method::To || method == Method::From;
            default:
                return method != Method::None;
        }
    }();
    if (!known) {
        LogsManager::LogError("there is no method in Type " + std::string(TypeName(type)));
        return false;
    }
    prepared_ = true;
    if (Onclick) return true;
    return Run();
}

ark::TweenParams itwana::Params() const {
    ark::TweenParams params;
    params.time = time;
    params.delay = delay;
    params.ignoreTimeScale = ignoreTimeScale;
    params.local = true;
    // Update ignores both easeType and loopType: it is always linear, and the loop stays at the
    // default of TweenParams.
    if (method == Method::Update) {
        params.ease = ark::EaseType::linear;
    } else {
        params.ease = easeType;
        params.loop = loopType;
    }
    return params;
}

namespace {

/// The value a tween of that type animates: the local scale, the turn as (0, 0, z) or the
/// local position.
ark::Vector3 Pose(const ark::Transform& t, itwana::Type type) {
    switch (type) {
        case itwana::Type::Scale:
            return t.localScale();
        case itwana::Type::Rotate:
            return {0, 0, t.localEulerZ()};
        default:
            return t.localPosition();
    }
}

}  // namespace

ark::Vector3 itwana::Current() const {
    return Pose(transform(), type);
}

void itwana::Apply(ark::Vector3 value) {
    ark::Transform& t = transform();
    switch (type) {
        case Type::Scale:
            t.SetLocalScale(value);
            break;
        case Type::Rotate:
            // The field is flat: only the turn about z shows.
            t.SetLocalEulerZ(value.z);
            break;
        default:
            t.SetLocalPosition(value);
            break;
    }
}

ark::Vector3 itwana::Amounts(ark::Vector3 current) const {
    // The target's pose is read once, when the tween starts, so a target that moves later is not
    // followed. A missing target gives the current value, which makes a To tween stand still.
    if (axis == Axis::Gameobject) {
        const ark::GameObject* target = Location.get();
        return target ? Pose(target->transform(), type) : current;
    }
    const bool useX = axis == Axis::X || axis == Axis::XY || axis == Axis::XZ || axis == Axis::XYZ;
    const bool useY = axis == Axis::Y || axis == Axis::XY || axis == Axis::YZ || axis == Axis::XYZ;
    const bool useZ = axis == Axis::Z || axis == Axis::XZ || axis == Axis::YZ || axis == Axis::XYZ;
    // An axis that is not selected keeps its current value and so does not move: axis XY with x =
    // 2 and y = 3 on a current (1, 1, 5) gives (2, 3, 5).
    return {useX ? x : current.x, useY ? y : current.y, useZ ? z : current.z};
}

bool itwana::Run() {
    ark::GameObject* self = &gameObject();
    ark::TweenParams params = Params();
    if (type == Type::Stab) {
        if (ark::AudioSource* source = GetComponent<ark::AudioSource>())
            source->PlayOneShot(clip, volume);
        return true;
    }
    if (type == Type::Audio) {
        ark::AudioSource* source = GetComponent<ark::AudioSource>();
        if (!source) return false;
        const float now = source->volume();
        // The amount x is the volume to reach (To) or to start from (From).
        const float from = method == Method::To ? now : x;
        const float to = method == Method::To ? x : now;
        // The callback keeps a handle rather than the raw pointer, since the source can be
        // destroyed while the tween is still running.
        ark::Handle<ark::AudioSource> handle = source;
        tween_ = ark::Tween::ValueTo(
            self, from, to,
            [handle](float v) {
                if (ark::AudioSource* s = handle.get()) s->SetVolume(v);
            },
            params);
        return true;
    }
    if (type == Type::FollowPath) {
        std::vector<ark::Vector3> points;
        if (ark::GameObject* path = ark::GameObject::Find(pathName))
            for (const ark::Transform* point : path->transform().children())
                points.push_back(point->position());
        if (points.empty()) return false;
        // From walks the path backwards, but the object still sets out from where it stands:
        // children A, B, C give the route self, C, B, A.
        if (method == Method::From) points.assign(points.rbegin(), points.rend());
        // This point also guarantees at least two entries, which the size() - 2 in the callback
        // depends on.
        points.insert(points.begin(), transform().position());
        ark::Handle<ark::GameObject> handle = self;
        tween_ = ark::Tween::ValueTo(
            self, 0, 1,
            [handle, points](float f) {
                ark::GameObject* object = handle.get();
                if (!object) return;
                // Every segment gets an equal share of f, whatever its length. Five points make
                // four segments, so f = 0.6 gives at = 2.4, which is 0.4 of the way along segment
                // 2. At f = 1 the clamp below picks segment 3 with part 1, the last point, instead
                // of reading past the end.
                const float at = f * static_cast<float>(points.size() - 1);
                size_t i = static_cast<size_t>(at);
                if (i >= points.size() - 1) i = points.size() - 2;
                const float part = at - static_cast<float>(i);
                object->transform().SetPosition(points[i] + (points[i + 1] - points[i]) * part);
            },
            params);
        return true;
    }

    const ark::Vector3 start = Current();
    const ark::Vector3 amounts = Amounts(start);
    ark::Vector3 from = start, to = amounts;
    bool shake = false, punch = false;
    switch (method) {
        case Method::To:
        case Method::Update:
            break;
        case Method::From:
            from = amounts;
            to = start;
            break;
        // Unless axis is Gameobject, Add uses x, y and z directly, so an axis left out of the
        // selection still moves when its amount is not 0.
        case Method::Add:
            to = start + (axis == Axis::Gameobject ? amounts : ark::Vector3(x, y, z));
            break;
        // A By scale of 1 changes nothing and 2 doubles the size; a By turn of z = 0.5 from 90
        // degrees ends at 270.
        case Method::By:
            // Scales multiply, turns count whole revolutions, moves add.
            if (type == Type::Scale)
                to = {start.x * x, start.y * y, start.z * z};
            else if (type == Type::Rotate)
                to = start + ark::Vector3(0, 0, z * 360);
            else
                to = start + ark::Vector3(x, y, z);
            break;
        case Method::Punch:
            punch = true;
            break;
        case Method::Shake:
            shake = true;
            break;
        default:
            return false;
    }
    // Punch and shake do not consult axis either; an axis that must stay still needs an amount of
    // 0.
    const ark::Vector3 amplitude{x, y, z};
    ark::Handle<itwana> owner = this;
    // Both methods override the easing set in the scene. The shake fades out with 1 - f and so
    // relies on f rising evenly.
    if (punch) params.ease = ark::EaseType::punch;
    if (shake) params.ease = ark::EaseType::linear;
    tween_ = ark::Tween::ValueTo(
        self, 0, 1,
        [owner, from, to, start, amplitude, punch, shake](float f) {
            itwana* me = owner.get();
            if (!me) return;
            if (punch) return me->Apply(start + amplitude * f);
            if (shake) {
                // The last step lands exactly on the start pose. Before that the random offset
                // shrinks: an amplitude of 8 at f = 0.75 stays within 2 either way.
                if (f >= 1) return me->Apply(start);
                const float left = 1 - f;
                return me->Apply(start +
                                 ark::Vector3(ark::Random::Range(-1.0f, 1.0f) * amplitude.x,
                                              ark::Random::Range(-1.0f, 1.0f) * amplitude.y,
                                              ark::Random::Range(-1.0f, 1.0f) * amplitude.z) *
                                     left);
            }
            me->Apply(from + (to - from) * f);
        },
        params);
    // The starting value is applied right away rather than with the tween's first step, so the
    // object does not show its end pose in the meantime, for example during a delay.
    if (method == Method::From) Apply(from);
    return true;
}
