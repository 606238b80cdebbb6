// Position and motion setters. speed/direction and hspeed/vspeed describe one motion: writing
// either pair recomputes the other, in single precision, snapping results within 0.0001 of a
// whole number to it so that axis-aligned motion stays exact.
#include <cmath>

#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/Object_Class.h"

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kSnap = 0.0001f;

float SnapToWhole(float value) {
  const float whole = std::round(value);
  return std::fabs(value - whole) < kSnap ? whole : value;
}

// True when the new value differs from the stored one; NaN always counts as different.
bool Changed(float stored, float wanted) { return !(stored == wanted); }

}  // namespace

void CInstance::SpeedFromComponents() {
  float degrees;
  if (hspeed != 0) {
    const float a = std::atan2(vspeed, hspeed) * 180.0f / kPi;
    degrees = a <= 0 ? -a : 360.0f - a;
  } else {
    degrees = vspeed > 0 ? 270.0f : (vspeed < 0 ? 90.0f : 0.0f);
  }
  direction = std::fmod(SnapToWhole(degrees), 360.0f);
  speed = SnapToWhole(std::sqrt(hspeed * hspeed + vspeed * vspeed));
  MarkBoxStale();
}

void CInstance::ComponentsFromSpeed() {
  const float radians = direction * kPi / 180.0f;
  hspeed = SnapToWhole(std::cos(radians) * speed);
  vspeed = SnapToWhole(-std::sin(radians) * speed);
  MarkBoxStale();
}

void CInstance::SetPosition(float newX, float newY) {
  if (GetSkeleton() == nullptr && !Changed(x, newX) && !Changed(y, newY)) return;
  x = newX;
  y = newY;
  MarkBoxStale();
}

void CInstance::SetDirection(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0) wrapped += 360.0f;
  direction = wrapped;
  ComponentsFromSpeed();
}

void CInstance::SetSpeed(float newSpeed) {
  if (!Changed(speed, newSpeed)) return;
  speed = newSpeed;
  ComponentsFromSpeed();
}

void CInstance::SetHSpeed(float newHSpeed) {
  if (!Changed(hspeed, newHSpeed)) return;
  hspeed = newHSpeed;
  SpeedFromComponents();
}

void CInstance::SetVSpeed(float newVSpeed) {
  if (!Changed(vspeed, newVSpeed)) return;
  vspeed = newVSpeed;
  SpeedFromComponents();
}

void CInstance::SetAlarm(int32_t index, int32_t value) {
  if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(INSTANCE_ALARM_COUNT)) return;
  alarm[index] = value;
  if (value < 0) return;
  // Whichever object's list holds it: a pending object change leaves it on the previous one's.
  const uint16_t bit = static_cast<uint16_t>(1u << index);
  if (object != nullptr) object->runningAlarms |= bit;
  if (previousObject != nullptr) previousObject->runningAlarms |= bit;
}

void CInstance::NoteAlarmsWritten() {
  const uint16_t bits = RunningAlarms();
  if (object != nullptr) object->runningAlarms |= bits;
  if (previousObject != nullptr) previousObject->runningAlarms |= bits;
}

uint16_t CInstance::RunningAlarms() const {
  uint16_t bits = 0;
  for (int32_t n = 0; n < INSTANCE_ALARM_COUNT; ++n) bits |= static_cast<uint16_t>(alarm[n] >= 0 ? 1u << n : 0u);
  return bits;
}

int32_t CInstance::GetAlarm(int32_t index) const {
  return static_cast<uint32_t>(index) < static_cast<uint32_t>(INSTANCE_ALARM_COUNT) ? alarm[index] : -1;
}
