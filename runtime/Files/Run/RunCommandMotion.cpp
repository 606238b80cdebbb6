/*
 * Moves an instance or changes its velocity, mostly by probing positions with the place queries.
 * Each command first resolves self and stops on null; the contact, outside and bounce commands
 * then ask IsFree about the spots they consider. A probe puts the instance back afterwards, so
 * lasting moves go through SetPosition and changes of motion through the speed and direction
 * setters.
 */
#include "runtime/Files/Run/RunCommandMotion.h"

#include <cmath>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Run/RunCommandCollision.h"

namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
constexpr int32_t kDefaultStepLimit = 1000;
// At 10 degrees a step, 35 tests cover the base angle and the 340 degrees beyond it.
constexpr int32_t kBounceSearchSteps = 35;

CInstance* SelfInstance(KVObjectBase* self) {
  CInstance* instance = Instance_FromObject(self);
  if (instance == nullptr) Error_Report("current self is not an instance");
  return instance;
}

// Target -3 names all instances, so againstAll makes anything an obstacle; otherwise only solid
// instances count.
bool IsFree(CInstance* instance, float x, float y, bool againstAll) {
  return againstAll ? Command_PlaceEmpty(instance, x, y, -3) : Command_PlaceFree(instance, x, y);
}

// The limit rounded to the nearest integer (ties to even).
int32_t StepLimit(float limit) {
  // A small positive limit can round to no steps at all: 0.4 gives 0, and 2.5 gives 2.
  return limit <= 0 ? kDefaultStepLimit : static_cast<int32_t>(std::nearbyint(limit));
}

struct Step {
  float dx;
  float dy;
};

// Sine is negated because y grows down the screen: direction 90 gives a step of about (0, -1), one
// pixel up.
Step UnitStep(float direction) {
  const double radians = direction * kRadiansPerDegree;
  return Step{static_cast<float>(std::cos(radians)), static_cast<float>(-std::sin(radians))};
}

// The first angle from `base` in steps of `delta` degrees at which the position `speed` pixels
// away is free (the last angle tried when none is); each blocked test sets `blocked`.
float FirstFreeAngle(CInstance* instance, float base, float delta, bool againstAll, bool* blocked) {
  float angle = base;
  for (int32_t i = 0; i < kBounceSearchSteps; ++i, angle += delta) {
    const Step step = UnitStep(angle);
    if (IsFree(instance, instance->x + instance->speed * step.dx, instance->y + instance->speed * step.dy,
               againstAll)) {
      return angle;
    }
    *blocked = true;
  }
  // With no free angle the last increment has already run, so base 0 and delta 10 give 350.
  return angle;
}

}  // namespace

void Command_MoveContact(KVObjectBase* self, float direction, float limit, bool againstAll) {
  CInstance* instance = SelfInstance(self);
  if (instance == nullptr || !IsFree(instance, instance->x, instance->y, againstAll)) return;
  const Step step = UnitStep(direction);
  for (int32_t i = StepLimit(limit); i > 0; --i) {
    const float x = instance->x + step.dx, y = instance->y + step.dy;
    // The next spot is tested before the move, so the instance is never put on a blocked one.
    if (!IsFree(instance, x, y, againstAll)) return;
    instance->SetPosition(x, y);
  }
}

void Command_MoveOutside(KVObjectBase* self, float direction, float limit, bool againstAll) {
  CInstance* instance = SelfInstance(self);
  if (instance == nullptr || IsFree(instance, instance->x, instance->y, againstAll)) return;
  const Step step = UnitStep(direction);
  for (int32_t i = StepLimit(limit); i > 0; --i) {
    // Here the move comes before the test. If the limit runs out first, the instance stays where
    // the last step left it, still not free.
    instance->SetPosition(instance->x + step.dx, instance->y + step.dy);
    if (IsFree(instance, instance->x, instance->y, againstAll)) return;
  }
}

void Command_MoveBounce(KVObjectBase* self, bool advanced, bool againstAll) {
  CInstance* instance = SelfInstance(self);
  if (instance == nullptr) return;
  bool blocked = false;
  // An instance already overlapping something goes back to its previous position first, and the
  // tests below start from there. Setting blocked makes the advanced form turn it even if both
  // searches succeed at once.
  if (!IsFree(instance, instance->x, instance->y, againstAll)) {
    instance->SetPosition(instance->xprevious, instance->yprevious);
    blocked = true;
  }
  if (!advanced) {
    const float x = instance->x, y = instance->y, hs = instance->hspeed, vs = instance->vspeed;
    const bool horizontalFree = IsFree(instance, x + hs, y, againstAll);
    const bool verticalFree = IsFree(instance, x, y + vs, againstAll);
    const bool diagonalFree = IsFree(instance, x + hs, y + vs, againstAll);
    // An axis reverses when its own move is blocked. The second part handles a corner: with both
    // single moves free but the diagonal blocked, both speeds reverse.
    const bool reverseH = !horizontalFree || (verticalFree && !diagonalFree);
    const bool reverseV = !verticalFree || (horizontalFree && !diagonalFree);
    if (reverseH) instance->SetHSpeed(-hs);
    if (reverseV) instance->SetVSpeed(-vs);
    return;
  }
  const float base = std::nearbyint(instance->direction / 10.0f) * 10.0f;
  const float below = FirstFreeAngle(instance, base, -10.0f, againstAll, &blocked);
  const float above = FirstFreeAngle(instance, base, 10.0f, againstAll, &blocked);
  // Mirrors the direction between the two free angles. Falling at 300 onto a flat floor, the
  // searches stop at 180 and 360, giving 180 + 360 + 180 - 300 = 420, the same heading as 60. If
  // both stop at the base, the result is a half turn.
  if (blocked) instance->SetDirection(below + above + 180.0f - base);
}

void Command_MoveTowardsPoint(KVObjectBase* self, float x, float y, float speed) {
  CInstance* instance = SelfInstance(self);
  if (instance == nullptr) return;
  instance->SetHSpeed(x - instance->x);
  instance->SetVSpeed(y - instance->y);
  // The speed has to come last: until then the velocity is the whole offset to the point, which
  // serves only to set the direction.
  instance->SetSpeed(speed);
}

void Command_MoveSnap(KVObjectBase* self, float hGrid, float vGrid) {
  CInstance* instance = SelfInstance(self);
  if (instance == nullptr) return;
  float x = instance->x, y = instance->y;
  // Ties go to the even multiple: on a grid of 16, both 24 and 40 snap to 32. The size check also
  // keeps a zero grid out of the division.
  if (hGrid > 0) x = std::nearbyint(x / hGrid) * hGrid;
  if (vGrid > 0) y = std::nearbyint(y / vGrid) * vGrid;
  instance->SetPosition(x, y);
}
