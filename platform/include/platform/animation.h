#pragma once
// Keyframed clips that move, scale, turn and fade an object (or objects below it), and the
// component that plays them by name.
#include "platform/component.h"
#include "platform/event.h"
#include "platform/math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ark {

class Transform;

struct Keyframe {
    float time = 0;
    float value = 0;
};

/// A value over time: linear between keys, held flat before the first and after the last.
class AnimationCurve {
  public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    /// Inserts a key in time order (a key at the same time is replaced).
    void AddKey(float time, float value);
    float Evaluate(float time) const;
    /// Time of the last key (0 without keys).
    float duration() const { return keys_.empty() ? 0 : keys_.back().time; }
    const std::vector<Keyframe>& keys() const { return keys_; }
    static AnimationCurve Linear(float t0, float v0, float t1, float v1) {
        return {{t0, v0}, {t1, v1}};
    }

  private:
    std::vector<Keyframe> keys_;
};

enum class AnimatedProperty {
    PositionX,
    PositionY,
    PositionZ,  ///< Local position.
    ScaleX,
    ScaleY,
    ScaleZ,     ///< Local scale.
    RotationZ,  ///< Local z-rotation in degrees.
    Alpha,      ///< Every AlphaTarget component on the object (sprites, UI groups).
};

class AnimationClip {
  public:
    struct Curve {
        std::string path;  ///< Child path below the animated object ("" for itself).
        AnimatedProperty property;
        AnimationCurve curve;
    };
    struct ClipEvent {
        float time;
        std::function<void()> handler;
    };

    explicit AnimationClip(std::string name = "") : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    /// Starts over at the end instead of stopping.
    bool loop = false;

    /// Animates one property of the object at `path` ("" for the animated object itself).
    AnimationClip& SetCurve(AnimatedProperty property, AnimationCurve curve, std::string path = "");
    /// Shorthands: (time, value) keys for the whole local position, scale, rotation or alpha.
    AnimationClip& Position(const std::vector<std::pair<float, Vector3>>& keys,
                            std::string path = "");
    AnimationClip& Scale(const std::vector<std::pair<float, Vector3>>& keys, std::string path = "");
    AnimationClip& Rotation(const std::vector<std::pair<float, float>>& keys,
                            std::string path = "");
    AnimationClip& Alpha(const std::vector<std::pair<float, float>>& keys, std::string path = "");
    /// Calls `handler` when playback passes `time` (every pass when looping).
    AnimationClip& AddEvent(float time, std::function<void()> handler);

    /// Seconds until the clip ends: the latest key or event, unless set.
    float length() const;
    void SetLength(float seconds) { length_ = seconds; }

    /// Writes every curve's value at `time` into the tree under `root`.
    void Sample(Transform& root, float time) const;

    const std::vector<Curve>& curves() const { return curves_; }
    const std::vector<ClipEvent>& events() const { return events_; }

  private:
    std::string name_;
    std::vector<Curve> curves_;
    std::vector<ClipEvent> events_;
    float length_ = -1;
};

namespace media {
/// Plays one clip on a tree: time, events, looping. Shared by Animation and Animator.
struct ClipPlayback {
    const AnimationClip* clip = nullptr;
    float time = 0;
    bool playing = false;
    bool fresh = false;       ///< No advance since the start: events at time 0 are still due.
    uint64_t generation = 0;  ///< Changes with every start or stop, so handlers can interrupt.

    void Begin(const AnimationClip* c, Transform& root);
    void End();
    /// Advances by `seconds`, firing events on the way; true when a non-looping clip ended.
    bool Advance(float seconds, Transform& root);
};
}  // namespace media

/// Plays clips by name on its object. Only one clip plays at a time.
class Animation final : public Component {
  public:
    /// Adds a clip, replacing one of the same name.
    void AddClip(AnimationClip clip);
    bool HasClip(std::string_view name) const { return FindClip(name) != nullptr; }
    AnimationClip* GetClip(std::string_view name);
    int clipCount() const { return static_cast<int>(clips_.size()); }

    /// The clip Play() without a name plays, and that playAutomatically starts.
    std::string defaultClip;
    bool playAutomatically = false;
    float speed = 1;
    bool useUnscaledTime = false;

    /// Starts the clip from its beginning, posing the object at time 0 at once. `onEnd` runs
    /// once when this play of a non-looping clip ends. False when no clip has that name.
    bool Play(std::string_view name, std::function<void()> onEnd = nullptr);
    bool Play() { return Play(defaultClip); }
    /// Stops where it is; no end callback.
    void Stop();
    bool isPlaying() const { return playback_.playing; }
    bool IsPlaying(std::string_view name) const;
    /// The clip playing or last played; empty before any.
    const std::string& currentClip() const;
    float time() const { return playback_.time; }

    /// Raised with the clip name when a non-looping clip plays to its end.
    Event<const std::string&> finished;

    void Start() override;
    void Update() override;
    void OnDestroy() override { finished.Clear(); }

  private:
    const AnimationClip* FindClip(std::string_view name) const;

    std::vector<std::unique_ptr<AnimationClip>> clips_;
    media::ClipPlayback playback_;
    std::function<void()> onEnd_;
    std::string current_;
};

}  // namespace ark
