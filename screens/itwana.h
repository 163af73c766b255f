#pragma once
// A tween of its own object set up entirely in the scene: what it animates (type), how
// (method), on which axes, by how much, with which easing, when and how often.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/sequence.h"
#include "platform/tween.h"

#include <string>
#include <string_view>

class itwana final : public ark::Component {
  public:
    enum class Type : int { None = 0, Scale, Move, Rotate, Stab, FollowPath, Audio };
    enum class Method : int { None = 0, To, From, Add, Update, By, Punch, Shake };
    enum class Axis : int { None = 0, X, Y, Z, XY, XZ, YZ, XYZ, Gameobject };

    Type type = Type::None;
    Method method = Method::None;
    Axis axis = Axis::None;
    float x = 0, y = 0, z = 0;
    /// The target's transform when axis is Gameobject.
    ark::Handle<ark::GameObject> Location;
    ark::EaseType easeType = ark::EaseType::linear;
    float time = 1;
    float delay = 0;
    ark::LoopType loopType = ark::LoopType::none;
    bool ignoreTimeScale = false;
    /// Starting only prepares the tween; OnClickTwana runs it.
    bool Onclick = false;
    /// Starts on every enable and puts the object back on every disable.
    bool repeat = false;
    /// Stab: the clip, its pitch and volume. Pitch is kept for the scene but not applied: the
    /// sound layer plays clips at their own pitch.
    std::string clip;
    float pitch = 1;
    float volume = 1;
    /// FollowPath: the object whose children, in order, are the points of the path.
    std::string pathName;

    /// The type's name as it appears in the log ("Scale"); empty for Audio.
    static std::string_view TypeName(Type type);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    /// Bound to a click: logs "enter"; the prepared tween runs on the next frame.
    void OnClickTwana();

    /// Starts the tween as set up now (or prepares it with Onclick); false when the type or
    /// method has no operation (logged).
    bool Begin();
    /// The id of the running tween; 0 before one started.
    ark::Tween::Id tweenId() const { return tween_; }

  private:
    bool Run();
    ark::Sequence RunNextFrame();
    ark::Vector3 Current() const;
    void Apply(ark::Vector3 value);
    ark::Vector3 Amounts(ark::Vector3 current) const;
    ark::TweenParams Params() const;

    ark::Tween::Id tween_ = 0;
    bool prepared_ = false;
    bool started_ = false;
    bool saved_ = false;  ///< the pose was recorded by an enable
    ark::Vector3 savedPosition_, savedScale_;
    float savedRotation_ = 0;
};
