/*
 * Turns the object it sits on about z in answer to a landed ball. Rotate only sets the goal angle
 * newRot, and Update then eases the object towards it frame by frame. Angles are stored in degrees
 * but compared and blended as quaternions, so wrapping past a full turn does no harm.
 */
#include "grid/lock_level_rounded.h"

#include "grid/square.h"
#include "platform/game_object.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "round/mainscript.h"

#include <algorithm>
#include <cmath>

namespace {

/// The quaternion of a turn about z: (z, w) of (0, 0, sin(a/2), cos(a/2)).
struct ZQuat {
    double z, w;
};
ZQuat FromDegrees(float degrees) {
    const double half = static_cast<double>(degrees) * ark::kDeg2Rad / 2;
    return {std::sin(half), std::cos(half)};
}
float ToDegrees(ZQuat q) {
    return static_cast<float>(2 * std::atan2(q.z, q.w) * ark::kRad2Deg);
}

/// Where shots start: the launcher cell.
ark::Vector3 LauncherPosition() {
    if (const mainscript* round = mainscript::Instance())
        if (const ark::GameObject* cell = round->boxCatapult.get())
            return cell->transform().position();
    if (const ark::GameObject* cell = ark::GameObject::Find(Square::kCatapultName))
        return cell->transform().position();
    return {};
}

}  // namespace

void LockLevelRounded::Start() {
    Instance = this;
    staticPos = transform().position();
    newRot = 0;
}

void LockLevelRounded::OnDestroy() {
    // A later Start may have replaced Instance, so only the current holder clears it.
    if (Instance == this) Instance.reset();
}

float LockLevelRounded::AngleBetween(ark::Vector3 a, ark::Vector3 b) {
    const double la = a.magnitude();
    const double lb = b.magnitude();
    if (la * lb < 1e-15) return 0;
    const double cosine = (static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y +
                           static_cast<double>(a.z) * b.z) /
                          (la * lb);
    // Rounding can push the cosine just past 1, where acos gives NaN.
    return static_cast<float>(std::acos(std::clamp(cosine, -1.0, 1.0)) * ark::kRad2Deg);
}

float LockLevelRounded::NlerpZ(float fromDegrees, float toDegrees, float t) {
    const ZQuat a = FromDegrees(fromDegrees);
    ZQuat b = FromDegrees(toDegrees);
    // q and -q are the same rotation; blend towards the nearer one.
    if (a.z * b.z + a.w * b.w < 0) b = {-b.z, -b.w};
    const double k = std::clamp(static_cast<double>(t), 0.0, 1.0);
    ZQuat blended{a.z + (b.z - a.z) * k, a.w + (b.w - a.w) * k};
    const double length = std::hypot(blended.z, blended.w);
    if (length < 1e-12) return toDegrees;
    blended = {blended.z / length, blended.w / length};
    return ToDegrees(blended);
}

bool LockLevelRounded::SameRotation(float aDegrees, float bDegrees) {
    const ZQuat a = FromDegrees(aDegrees);
    const ZQuat b = FromDegrees(bDegrees);
    // Stops within about 0.16 degrees; the absolute value makes q and -q count as equal.
    return std::fabs(a.z * b.z + a.w * b.w) > 0.999999;
}

void LockLevelRounded::Rotate(ark::Vector3 /*dir*/, ark::Vector3 landed) {
    const ark::Vector3 launcher = LauncherPosition();
    const ark::Vector3 centre = transform().position();
    // With the launcher at (0, -4), centre (0, 0) and landing (2, -2), the vectors are 90 degrees
    // apart: angle is 22.5, negated below, so newRot is 22.5 above the present rotation.
    angle = AngleBetween(launcher - landed, landed - centre) / 4;
    if (centre.x < landed.x) angle = -angle;
    // Positive angles turn clockwise on screen, which is a negative turn about z.
    newRot = transform().eulerZ() - angle;
    addForce = true;
}

void LockLevelRounded::Update() {
    const float current = transform().eulerZ();
    if (SameRotation(current, newRot)) return;
    // Each frame covers a deltaTime share of the remaining turn, about 2% at 0.02 s, so it slows
    // towards the goal.
    transform().SetEulerZ(NlerpZ(current, newRot, ark::Time::deltaTime()));
}
