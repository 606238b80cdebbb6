// Friction, gravity and added motion: the per-frame motion step's share of an instance, and the
// core of motion_add. Single precision throughout, as the stored motion is.
#include <cmath>

#include "runtime/Files/Object/Instance.h"

namespace {

constexpr float kPi = 3.1415927f;

float Radians(float degrees) { return degrees * kPi / 180.0f; }

}  // namespace

void CInstance::ApplyFrictionAndGravity() {
  if (friction != 0 && speed != 0) {
    const float slowed = speed > 0 ? speed - friction : speed + friction;
    // Friction brings the instance to rest; it never turns it round.
    const bool crossedZero = (speed > 0 && slowed < 0) || (speed < 0 && slowed > 0);
    if (crossedZero) speed = 0;
    else if (slowed != speed) speed = slowed;
    ComponentsFromSpeed();
  }
  if (gravity != 0) {
    const float radians = Radians(gravity_direction);
    hspeed += std::cos(radians) * gravity;
    vspeed -= std::sin(radians) * gravity;
    SpeedFromComponents();
  }
}

void CInstance::AddMotion(float directionDegrees, float addedSpeed) {
  const float radians = Radians(directionDegrees);
  hspeed += std::cos(radians) * addedSpeed;
  vspeed -= std::sin(radians) * addedSpeed;
  SpeedFromComponents();
}
