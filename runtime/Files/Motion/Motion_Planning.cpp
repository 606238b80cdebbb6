/*
 * Moves an instance towards a goal, either straight or by steering around obstacles, one step at a
 * time or as a whole planned path. The step functions move the instance for good. The path
 * functions run the same moves on the real instance, record each position, and let PlacementGuard
 * put it back on return. IsFree decides every collision question, and the settings shared by the
 * steering code are in g_PotentialSettings.
 */
#include "runtime/Files/Motion/Motion_Planning.h"

#include <cmath>

#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Path/Path_Class.h"
#include "runtime/Files/Run/RunCommandCollision.h"

PotentialSettings g_PotentialSettings;

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kPointSpeed = 100.0f;
// Passes without the path getting longer before the potential planner gives up.
constexpr int32_t kStallLimit = 100;

bool IsFree(CInstance* self, float x, float y, int32_t target, bool checkAll) {
  // `checkAll` matters only for MP_TARGET_ALL; with a specific target it is ignored.
  if (target != MP_TARGET_ALL) return !Command_PlaceMeeting(self, target, x, y);
  return checkAll ? Command_PlaceEmpty(self, x, y, MP_TARGET_ALL) : Command_PlaceFree(self, x, y);
}

bool AtGoal(const CInstance* self, float goalX, float goalY) { return self->x == goalX && self->y == goalY; }

float DistanceTo(const CInstance* self, float goalX, float goalY) {
  const float dx = goalX - self->x, dy = goalY - self->y;
  return std::sqrt(dx * dx + dy * dy);
}

void MoveTo(CInstance* self, float x, float y) {
  // The direction is worked out from the old position, so it must be set before the move.
  self->SetDirection(MP_PointDirection(self->x, self->y, x, y));
  self->SetPosition(x, y);
}

// The linear target: the goal when within the step (true), else the point a step along the line.
bool LinearTarget(const CInstance* self, float goalX, float goalY, float step, float* x, float* y) {
  // A goal 30 right and 40 down is 50 away; a step of 10 then gives a point 6 right and 8 down.
  const float d = DistanceTo(self, goalX, goalY);
  if (step >= d) {
    *x = goalX;
    *y = goalY;
    return true;
  }
  *x = self->x + (goalX - self->x) * step / d;
  *y = self->y + (goalY - self->y) * step / d;
  return false;
}

// Degrees into [0, 360) as repeated turns would, without looping on huge values.
float Wrap(float degrees, bool zeroIsFull) {
  degrees = std::fmod(degrees, 360.0f);
  if (zeroIsFull ? degrees <= 0 : degrees < 0) degrees += 360;
  // A tiny negative remainder plus 360 rounds to exactly 360 in a float; this brings it back to 0.
  if (degrees >= 360) degrees -= 360;
  return degrees;
}

// Directions turned ever further from the goal's, clockwise on the screen first; then, when
// none works, the turn on the spot.
void Steer(CInstance* self, float goalX, float goalY, float step, int32_t target, bool checkAll) {
  const float g = MP_PointDirection(self->x, self->y, goalX, goalY);
  // With a rotation step of 10 the turns tried are 0, 10, 20 and so on up to 170 degrees, each to
  // both sides. MP_TryDirection makes the move itself, so the first success ends the scan.
  for (float m = 0; m < 180; m += g_PotentialSettings.rotationStep) {
    if (MP_TryDirection(self, g - m, step, target, checkAll) || MP_TryDirection(self, g + m, step, target, checkAll)) {
      return;
    }
  }
  // Facing another way brings directions within the rotation limit that were beyond it on this
  // call.
  if (g_PotentialSettings.turnOnSpot) self->SetDirection(self->direction + g_PotentialSettings.rotationLimit);
}

// Puts the instance back where planning started.
struct PlacementGuard {
  CInstance* self;
  float x, y, direction;
  explicit PlacementGuard(CInstance* instance)
      : self(instance), x(instance->x), y(instance->y), direction(instance->direction) {}
  ~PlacementGuard() {
    // Runs on every return from a planner, failures included, so planning leaves the instance's
    // position and direction as they were.
    self->SetPosition(x, y);
    self->SetDirection(direction);
  }
  PlacementGuard(const PlacementGuard&) = delete;
  PlacementGuard& operator=(const PlacementGuard&) = delete;
};

void StartPath(CPath* path, float x, float y) {
  // The old points go before planning begins, so a planner that fails later leaves a partial route
  // in the path.
  path->Clear();
  path->SetKind(PATH_KIND_STRAIGHT);
  path->SetClosed(false);
  path->AddPoint(x, y, kPointSpeed);
}

}  // namespace

// Degrees run counter-clockwise from the right while y grows downwards, so the sign of the angle
// is flipped: one right and one up gives atan2 -45 and the result 45, one right and one down gives
// 315. Equal points give 0.
float MP_PointDirection(float x1, float y1, float x2, float y2) {
  const float dx = x2 - x1, dy = y2 - y1;
  if (dx == 0) return dy > 0 ? 270.0f : (dy < 0 ? 90.0f : 0.0f);
  const float a = std::atan2(dy, dx) * 180.0f / kPi;
  return a <= 0 ? -a : 360.0f - a;
}

bool MP_LinearStep(CInstance* self, float goalX, float goalY, float step, int32_t target, bool checkAll) {
  if (AtGoal(self, goalX, goalY)) return true;
  float x, y;
  const bool reached = LinearTarget(self, goalX, goalY, step, &x, &y);
  if (IsFree(self, x, y, target, checkAll)) MoveTo(self, x, y);
  // True means the goal was within one step, even if it was occupied and the instance stayed where
  // it was.
  return reached;
}

bool MP_LinearPath(CInstance* self, CPath* path, float goalX, float goalY, float step, int32_t target,
                   bool checkAll) {
  // Written as a negation so that a NaN step is refused as well.
  if (path == nullptr || !(step > 0)) return false;
  PlacementGuard restore(self);
  StartPath(path, self->x, self->y);
  for (;;) {
    if (AtGoal(self, goalX, goalY)) break;
    const float wasX = self->x, wasY = self->y;
    float x, y;
    const bool isGoal = LinearTarget(self, goalX, goalY, step, &x, &y);
    if (IsFree(self, x, y, target, checkAll)) MoveTo(self, x, y);
    if (isGoal) break;  // reached, whether or not the instance could stand there
    // Nothing has changed, so the next pass would try the same point again without end.
    if (self->x == wasX && self->y == wasY) return false;
    path->AddPoint(self->x, self->y, kPointSpeed);
  }
  path->AddPoint(goalX, goalY, kPointSpeed);
  return true;
}

void MP_PotentialSettings(float rotationLimit, float rotationStep, float aheadFactor, bool turnOnSpot) {
  // fmax keeps 1 for a NaN too, so the direction scan always ends.
  g_PotentialSettings.rotationLimit = std::fmax(rotationLimit, 1.0f);
  g_PotentialSettings.rotationStep = std::fmax(rotationStep, 1.0f);
  g_PotentialSettings.aheadFactor = std::fmax(aheadFactor, 1.0f);
  g_PotentialSettings.turnOnSpot = turnOnSpot;
}

bool MP_TryDirection(CInstance* self, float direction, float step, int32_t target, bool checkAll) {
  const float a = Wrap(direction, true);
  const float current = Wrap(self->direction, false);
  float difference = std::fabs(current - a);
  // Takes the shorter way round: from 350 to 10 the plain difference is 340, the real turn 20.
  if (difference > 180) difference = 360 - difference;
  if (difference > g_PotentialSettings.rotationLimit) return false;
  const float r = direction * kPi / 180.0f;
  const float c = std::cos(r), s = std::sin(r);
  // Looks further than it moves: a step of 4 with a factor of 3 needs the place 12 pixels on to be
  // free, and then the place 4 pixels on as well. Only these two places are tested, not those
  // between them.
  const float ahead = step * g_PotentialSettings.aheadFactor;
  if (!IsFree(self, self->x + c * ahead, self->y - s * ahead, target, checkAll)) return false;
  const float x = self->x + c * step, y = self->y - s * step;
  if (!IsFree(self, x, y, target, checkAll)) return false;
  self->SetDirection(direction);
  self->SetPosition(x, y);
  return true;
}

bool MP_PotentialStep(CInstance* self, float goalX, float goalY, float step, int32_t target, bool checkAll) {
  if (AtGoal(self, goalX, goalY)) return true;
  if (step >= DistanceTo(self, goalX, goalY)) {
    if (IsFree(self, goalX, goalY, target, checkAll)) MoveTo(self, goalX, goalY);
    return true;
  }
  Steer(self, goalX, goalY, step, target, checkAll);
  return false;
}

bool MP_PotentialPath(CInstance* self, CPath* path, float goalX, float goalY, float step, float factor,
                      int32_t target, bool checkAll) {
  // A factor or step that is NaN or infinite would never let the length pass the limit.
  if (path == nullptr || !(factor >= 1) || !std::isfinite(factor) || !(step > 0) || !std::isfinite(step)) {
    return false;
  }
  PlacementGuard restore(self);
  // Measured once from the starting place: a goal 100 away with a factor of 4 allows 400 pixels of
  // path.
  const float limit = DistanceTo(self, goalX, goalY) * factor;
  StartPath(path, self->x, self->y);
  float previousLength = 0;
  int32_t stalls = 0;
  for (;;) {
    if (AtGoal(self, goalX, goalY)) break;
    if (step >= DistanceTo(self, goalX, goalY)) {
      if (IsFree(self, goalX, goalY, target, checkAll)) MoveTo(self, goalX, goalY);
      break;
    }
    Steer(self, goalX, goalY, step, target, checkAll);
    // Added even when Steer found no way and the instance only turned or stood still; the length
    // then stays equal, which is what the stall count looks for.
    path->AddPoint(self->x, self->y, kPointSpeed);
    const float length = path->GetLength();
    // The negated form also stops on a NaN length.
    if (!(length <= limit)) return false;
    if (length != previousLength) {
      stalls = 0;
    } else if (++stalls > kStallLimit) {
      return false;
    }
    previousLength = length;
  }
  // The path ends at the exact goal even when the instance could not stand there.
  path->AddPoint(goalX, goalY, kPointSpeed);
  return true;
}
