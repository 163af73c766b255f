/*
 * Animates transforms and alpha from keyframes. A clip ties curves to properties of objects found
 * by path and carries timed events; ClipPlayback moves a clip's time on, poses the objects and
 * then fires the events passed; Animation keeps clips by name and drives one playback from Update.
 * Handlers may start or stop clips in the middle of an advance, so each Begin and End changes a
 * generation number, which is compared after a handler has run. The playback holds a plain pointer
 * to the clip, which its owner must keep alive.
 */
#include "platform/animation.h"

#include "platform/game_object.h"
#include "platform/renderer.h"
#include "platform/time.h"
#include "platform/transform.h"

#include <algorithm>

namespace ark {

// Curves ---------------------------------------------------------------------------------------

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
    // Going through AddKey lets the list come in any order; for a repeated time the last value
    // wins.
    for (const Keyframe& k : keys) AddKey(k.time, k.value);
}

void AnimationCurve::AddKey(float time, float value) {
    // Keeps the keys sorted with no time twice, which the binary search in Evaluate depends on.
    auto it = std::lower_bound(keys_.begin(), keys_.end(), time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keys_.end() && it->time == time)
        it->value = value;
    else
        keys_.insert(it, {time, value});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    // Outside the keys the curve holds its first or last value.
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // Time now lies strictly between the first and last keys, so hi is a real key and has one
    // before it. With keys (0, 10) and (2, 20), time 0.5 gives t = 0.25 and the value 12.5.
    auto hi = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    auto lo = hi - 1;
    const float span = hi->time - lo->time;
    const float t = span > 0 ? (time - lo->time) / span : 1.0f;
    return lo->value + (hi->value - lo->value) * t;
}

// Clips ----------------------------------------------------------------------------------------

AnimationClip& AnimationClip::SetCurve(AnimatedProperty property, AnimationCurve curve,
                                       std::string path) {
    // A clip has one curve for each pair of property and path; setting it again replaces the old
    // curve.
    for (Curve& c : curves_) {
        if (c.property == property && c.path == path) {
            c.curve = std::move(curve);
            return *this;
        }
    }
    curves_.push_back({std::move(path), property, std::move(curve)});
    return *this;
}

namespace {
template <class Get>
AnimationCurve CurveOf(const std::vector<std::pair<float, Vector3>>& keys, Get get) {
    AnimationCurve curve;
    for (const auto& [t, v] : keys) curve.AddKey(t, get(v));
    return curve;
}
AnimationCurve CurveOf(const std::vector<std::pair<float, float>>& keys) {
    AnimationCurve curve;
    for (const auto& [t, v] : keys) curve.AddKey(t, v);
    return curve;
}
}  // namespace

AnimationClip& AnimationClip::Position(const std::vector<std::pair<float, Vector3>>& keys,
                                       std::string path) {
    // The path is copied for the first two curves and moved only into the last, since each needs
    // it.
    SetCurve(AnimatedProperty::PositionX, CurveOf(keys, [](Vector3 v) { return v.x; }), path);
    SetCurve(AnimatedProperty::PositionY, CurveOf(keys, [](Vector3 v) { return v.y; }), path);
    return SetCurve(AnimatedProperty::PositionZ, CurveOf(keys, [](Vector3 v) { return v.z; }),
                    std::move(path));
}

AnimationClip& AnimationClip::Scale(const std::vector<std::pair<float, Vector3>>& keys,
                                    std::string path) {
    SetCurve(AnimatedProperty::ScaleX, CurveOf(keys, [](Vector3 v) { return v.x; }), path);
    SetCurve(AnimatedProperty::ScaleY, CurveOf(keys, [](Vector3 v) { return v.y; }), path);
    return SetCurve(AnimatedProperty::ScaleZ, CurveOf(keys, [](Vector3 v) { return v.z; }),
                    std::move(path));
}

AnimationClip& AnimationClip::Rotation(const std::vector<std::pair<float, float>>& keys,
                                       std::string path) {
    return SetCurve(AnimatedProperty::RotationZ, CurveOf(keys), std::move(path));
}

AnimationClip& AnimationClip::Alpha(const std::vector<std::pair<float, float>>& keys,
                                    std::string path) {
    return SetCurve(AnimatedProperty::Alpha, CurveOf(keys), std::move(path));
}

AnimationClip& AnimationClip::AddEvent(float time, std::function<void()> handler) {
    // Inserting after events of equal time makes them fire in the order they were added.
    auto it = std::upper_bound(events_.begin(), events_.end(), time,
                               [](float t, const ClipEvent& e) { return t < e.time; });
    events_.insert(it, {time, std::move(handler)});
    return *this;
}

float AnimationClip::length() const {
    // A negative length_ means none was set, so the length is the longest curve or the latest
    // event: a curve of 1 second and an event at 1.5 give 1.5.
    if (length_ >= 0) return length_;
    float end = 0;
    for (const Curve& c : curves_) end = std::max(end, c.curve.duration());
    for (const ClipEvent& e : events_) end = std::max(end, e.time);
    return end;
}

void AnimationClip::Sample(Transform& root, float time) const {
    for (const Curve& c : curves_) {
        Transform* target = c.path.empty() ? &root : root.Find(c.path);
        // A path that leads nowhere is skipped, so the rest of the clip still plays on a hierarchy
        // without that child.
        if (!target) continue;
        const float v = c.curve.Evaluate(time);
        // Read afresh for each curve: every curve writes one axis and must keep what the earlier
        // curves set on the others.
        Vector3 p = target->localPosition(), s = target->localScale();
        switch (c.property) {
            case AnimatedProperty::PositionX:
                p.x = v;
                target->SetLocalPosition(p);
                break;
            case AnimatedProperty::PositionY:
                p.y = v;
                target->SetLocalPosition(p);
                break;
            case AnimatedProperty::PositionZ:
                p.z = v;
                target->SetLocalPosition(p);
                break;
            case AnimatedProperty::ScaleX:
                s.x = v;
                target->SetLocalScale(s);
                break;
            case AnimatedProperty::ScaleY:
                s.y = v;
                target->SetLocalScale(s);
                break;
            case AnimatedProperty::ScaleZ:
                s.z = v;
                target->SetLocalScale(s);
                break;
            case AnimatedProperty::RotationZ:
                target->SetLocalEulerZ(v);
                break;
            case AnimatedProperty::Alpha:
                for (const auto& component : target->gameObject().components())
                    if (auto* alpha = dynamic_cast<AlphaTarget*>(component.get()))
                        alpha->SetAnimatedAlpha(v);
                break;
        }
    }
}

// Playback -------------------------------------------------------------------------------------

namespace media {

// Poses the objects at time 0 at once but fires no event; fresh leaves an event at 0 to the first
// Advance. A null clip just leaves nothing playing.
void ClipPlayback::Begin(const AnimationClip* c, Transform& root) {
    clip = c;
    time = 0;
    playing = c != nullptr;
    fresh = true;
    ++generation;
    if (!c) return;
    c->Sample(root, 0);
}

// Keeps clip and time, and changes the generation so that an Advance now running a handler sees
// the stop.
void ClipPlayback::End() {
    playing = false;
    ++generation;
}

// Returns true only when a clip that does not loop reaches its end and no handler has started or
// stopped a clip on the way. A looping clip of positive length returns false each time.
bool ClipPlayback::Advance(float seconds, Transform& root) {
    if (!playing || !clip) return false;
    const uint64_t started = generation;
    const float length = clip->length();
    const float from = time;
    // A negative step counts as zero, so time is never moved backwards by it.
    float to = time + std::max(seconds, 0.0f);

    // Events in (from, to]; an event at 0 fires on the first advance after the start.
    auto fire = [&](float lo, float hi, bool includeLo) {
        for (const auto& e : clip->events()) {
            const bool after = includeLo ? e.time >= lo : e.time > lo;
            if (after && e.time <= hi && e.handler) {
                e.handler();
                if (generation != started) return false;  // a handler started or stopped a clip
            }
        }
        return true;
    };
    const bool firstAdvance = fresh;
    // Cleared before any handler runs, because a handler that calls Begin sets it again for the
    // new clip.
    fresh = false;
    // A looping clip of no length is handled here too and ends at once, which keeps the fmod below
    // from dividing by zero.
    if (!clip->loop || length <= 0) {
        // Stops exactly at the end, so the last pose is shown: with length 1, time 0.9 and a step
        // of 0.3, to is 1.0 and not 1.2.
        to = std::min(to, std::max(length, 0.0f));
        time = to;
        // The pose is set before the events fire, so handlers see the objects where this moment
        // puts them.
        clip->Sample(root, time);
        if (!fire(from, to, firstAdvance)) return false;
        if (to >= length) {
            playing = false;
            return true;
        }
        return false;
    }
    // Looping: fire up to the end, then wrap. A frame longer than the whole clip skips the
    // events of the cycles it jumps over.
    bool includeLo = firstAdvance;
    float lo = from;
    // With length 2, time 1.9 and a step of 0.3, to is 2.2: events in (1.9, 2] fire, time wraps to
    // 0.2, then events in [0, 0.2] fire. The new cycle includes 0, which the old one did not
    // reach.
    if (to >= length) {
        if (!fire(lo, length, includeLo)) return false;
        to = std::fmod(to, length);
        lo = 0;
        includeLo = true;
    }
    time = to;
    clip->Sample(root, time);
    fire(lo, to, includeLo);
    return false;
}

}  // namespace media

// Animation ------------------------------------------------------------------------------------

void Animation::AddClip(AnimationClip clip) {
    // A clip of the same name is overwritten in place, so pointers to it stay valid. If it is the
    // one in the playback, that is ended first, since its curves and events are about to change.
    for (auto& existing : clips_) {
        if (existing->name() == clip.name()) {
            if (playback_.clip == existing.get()) playback_.End();
            *existing = std::move(clip);
            return;
        }
    }
    // Each clip has its own allocation, so the playback's pointer survives growth of the list.
    clips_.push_back(std::make_unique<AnimationClip>(std::move(clip)));
}

const AnimationClip* Animation::FindClip(std::string_view name) const {
    for (const auto& c : clips_)
        if (c->name() == name) return c.get();
    return nullptr;
}

AnimationClip* Animation::GetClip(std::string_view name) {
    return const_cast<AnimationClip*>(FindClip(name));
}

bool Animation::Play(std::string_view name, std::function<void()> onEnd) {
    const AnimationClip* clip = FindClip(name);
    // An unknown name leaves the clip now playing, and its callback, as they are.
    if (!clip) return false;
    current_ = clip->name();
    // The callback of a clip that is cut short is dropped without being called.
    onEnd_ = std::move(onEnd);
    playback_.Begin(clip, transform());
    return true;
}

void Animation::Stop() {
    playback_.End();
    onEnd_ = nullptr;
}

bool Animation::IsPlaying(std::string_view name) const {
    return playback_.playing && current_ == name;
}
const std::string& Animation::currentClip() const {
    return current_;
}

void Animation::Start() {
    // A clip already started by an earlier Play is not restarted.
    if (playAutomatically && !playback_.playing) Play();
}

void Animation::Update() {
    if (!playback_.playing) return;
    const float dt = (useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * speed;
    const uint64_t before = playback_.generation;
    if (!playback_.Advance(dt, transform())) return;
    if (playback_.generation != before) return;
    // Take the callback first: it may start the next clip with a callback of its own.
    auto onEnd = std::move(onEnd_);
    // A moved-from std::function may still hold something, so it is emptied explicitly.
    onEnd_ = nullptr;
    // Copied because onEnd may call Play, which changes current_; listeners must get the name of
    // the clip that ended.
    const std::string ended = current_;
    if (onEnd) onEnd();
    finished.Invoke(ended);
}

}  // namespace ark
