#pragma once
// The rotation controller of a rounded level, added to the grid root "-Meshes" by the builder.
// The grid hangs around its centre ball and turns a little each time a shot ball lands: a
// quarter of the angle between the shot's path and the line from the centre to the landing
// point, towards the side the ball hit.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

class LockLevelRounded final : public ark::Component {
  public:
    static inline ark::Handle<LockLevelRounded> Instance;

    ark::Vector3 staticPos{};  ///< the grid's position at start
    ark::Vector3 dir{};        ///< not read
    ark::Vector3 ballPos{};    ///< not read
    float angle = 0;           ///< the last turn in degrees; positive turns clockwise on screen
    float newRot = 0;          ///< the z rotation in degrees the grid turns towards
    bool addForce = false;     ///< set by each turn; not read

    /// Before the first frame: becomes Instance, remembers the position, aims at no rotation.
    void Start() override;
    void OnDestroy() override;
    /// Called when a shot ball has been pulled into its cell at `ballPos`; `dir` is not used.
    void Rotate(ark::Vector3 dir, ark::Vector3 ballPos);
    /// Every frame, while the grid is not yet at newRot, turns it part of the way there.
    void Update() override;

    /// The angle between two vectors in degrees; 0 when either is (nearly) zero.
    static float AngleBetween(ark::Vector3 a, ark::Vector3 b);
    /// The rotation about z reached from `fromDegrees` towards `toDegrees` at fraction t, as
    /// the normalised linear interpolation of the two rotations (shortest way round).
    static float NlerpZ(float fromDegrees, float toDegrees, float t);
    /// Whether two rotations about z are the same within the engine's rotation tolerance.
    static bool SameRotation(float aDegrees, float bDegrees);
};
