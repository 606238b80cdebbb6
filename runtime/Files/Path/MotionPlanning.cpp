/*
 * Works out how one instance can move towards a goal, a step at a time or as a whole path.
 * LinearStepFrom and PotentialStepFrom advance a local point, so the path functions can repeat
 * them without moving the instance, while the step functions copy the result back into it. Both
 * test places through IsFree. The potential steps read g_PotentialSettings afresh at each call, so
 * a changed setting takes effect at the next step.
 */
#include "runtime/Files/Path/MotionPlanning.h"

#include <cmath>
#include <initializer_list>

#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Path/Path.h"
#include "runtime/Files/Run/RunCommandCollision.h"
#include "runtime/Platform/MemoryManager.h"

PotentialSettings g_PotentialSettings;

namespace {

// Degrees in a radian: multiplying gives degrees, dividing gives radians.
constexpr double kDegrees = 57.29577951308232;
constexpr float kPointSpeed = 100.0f;

struct Point {
  double x;
  double y;
};

// The target matters only when checkAll is set.
bool IsFree(CInstance* self, double x, double y, MotionObstacles obstacles) {
  if (!obstacles.checkAll) return Command_PlaceFree(self, float(x), float(y));
  return Command_PlaceEmpty(self, float(x), float(y), obstacles.target);
}

// Degrees in [0, 360), screen y pointing down.
double DirectionTo(double x, double y, double tx, double ty) {
  // The y difference is reversed because y grows downwards: from (0, 0) to (0, -10) the result is
  // 90, straight up.
  double degrees = std::atan2(y - ty, tx - x) * kDegrees;
  return degrees < 0 ? degrees + 360 : degrees;
}

// The shorter way round: 350 and 10 are 340 apart, which becomes 20.
double AngleBetween(double a, double b) {
  double difference = std::fmod(std::fabs(a - b), 360.0);
  return difference > 180 ? 360 - difference : difference;
}

// The inverse of DirectionTo, hence the subtracted sine.
Point Along(Point from, double degrees, double distance) {
  return {from.x + std::cos(degrees / kDegrees) * distance, from.y - std::sin(degrees / kDegrees) * distance};
}

// The linear step from `at`: the new place and whether it is the goal; false when blocked.
bool LinearStepFrom(CInstance* self, Point* at, Point goal, double speed, MotionObstacles obstacles, bool* reached) {
  const double dx = goal.x - at->x, dy = goal.y - at->y;
  const double distance = std::sqrt(dx * dx + dy * dy);
  *reached = distance <= speed;
  // A goal within reach is taken exactly instead of being overshot. This also keeps a distance of
  // 0 from being divided by, as the callers pass a positive speed.
  const Point next = *reached ? goal : Point{at->x + dx / distance * speed, at->y + dy / distance * speed};
  // Only the end of the step is tested, not the way to it. When blocked, the point stays where it
  // was.
  if (!IsFree(self, next.x, next.y, obstacles)) {
    *reached = false;
    return false;
  }
  *at = next;
  return true;
}

// The potential step from `at` heading `*direction`; false when no direction is free.
bool PotentialStepFrom(CInstance* self, Point* at, double* direction, Point goal, double speed, MotionObstacles obstacles,
                       bool* reached) {
  const double dx = goal.x - at->x, dy = goal.y - at->y;
  *reached = false;
  // For the last step the turning limit and the look-ahead do not apply, and the direction stays
  // unchanged. If the goal itself is blocked, no other direction is tried.
  if (std::sqrt(dx * dx + dy * dy) <= speed) {
    if (!IsFree(self, goal.x, goal.y, obstacles)) return false;
    *at = goal;
    *reached = true;
    return true;
  }
  const PotentialSettings& s = g_PotentialSettings;
  const double goalDirection = DirectionTo(at->x, at->y, goal.x, goal.y);
  // A step of 0 or less would keep the loop below from ending, so 10 is used instead.
  const double turn = s.rotationStep > 0 ? s.rotationStep : 10;
  // Directions fan out from the goal's: with the goal at 90 and a step of 10 they are 90, 100, 80,
  // 110, 70 and so on. The first that passes is taken, so the nearest to the goal's wins.
  for (double offset = 0; offset <= 180; offset += turn) {
    for (double sign : {1.0, -1.0}) {
      if (offset == 0 && sign < 0) continue;
      // Adding 360 first keeps the result from being negative: 5 - 10 becomes 355.
      const double candidate = std::fmod(goalDirection + sign * offset + 360, 360);
      // The limit is measured from the current direction, not from the goal's.
      if (AngleBetween(candidate, *direction) > s.maxRotation) continue;
      const Point step = Along(*at, candidate, speed);
      // Two places are tested, the step's end and the point further on: a speed of 4 with ahead 3
      // looks 4 and 12 away.
      const Point ahead = Along(*at, candidate, speed * (s.ahead > 1 ? s.ahead : 1));
      if (!IsFree(self, step.x, step.y, obstacles) || !IsFree(self, ahead.x, ahead.y, obstacles)) continue;
      *at = step;
      *direction = candidate;
      return true;
    }
  }
  if (s.onSpot) {
    // Turn towards the goal by at most the largest turn, without moving.
    const double towards = std::fmod(goalDirection - *direction + 540, 360) - 180;
    // The signed shorter turn, cut to the limit: from 350 towards 10 it is +20. When already
    // facing the goal the turn would be 0, so the full limit is used below to bring other
    // directions into range.
    const double by = std::fabs(towards) < s.maxRotation ? towards : (towards < 0 ? -s.maxRotation : s.maxRotation);
    *direction = std::fmod(*direction + (by == 0 ? s.maxRotation : by) + 360, 360);
  }
  // The direction may have changed although no step was made.
  return false;
}

// Collects path points in a growing memory-manager block.
class PointList {
 public:
  ~PointList() { KV_FREE(m_Points); }
  void Add(Point p) {
    if (m_Count == m_Capacity) {
      m_Capacity = m_Capacity == 0 ? 16 : m_Capacity * 2;
      m_Points = static_cast<PathPoint*>(KV_REALLOC(m_Points, sizeof(PathPoint) * size_t(m_Capacity)));
    }
    m_Points[m_Count++] = PathPoint{float(p.x), float(p.y), kPointSpeed};
  }
  void StoreIn(CPath* path) const { path->SetPoints(m_Points, m_Count); }

 private:
  PathPoint* m_Points = nullptr;
  int32_t m_Count = 0;
  int32_t m_Capacity = 0;
};

// The number of steps a planned path may take (a step that makes no headway counts too).
int32_t StepLimit(Point from, Point goal, double stepSize, double factor) {
  // A distance of 100 with steps of 8 and factor 2 allows 25 + 1 = 26 steps. A factor below 1
  // counts as 1.
  const double distance = std::hypot(goal.x - from.x, goal.y - from.y);
  const double limit = std::ceil(distance * (factor > 1 ? factor : 1) / stepSize) + 1;
  // Compared before the conversion, so a limit too large for an integer, or NaN, gives 100000.
  return limit < 100000 ? int32_t(limit) : 100000;
}

}  // namespace

bool MP_LinearStep(CInstance* self, double xGoal, double yGoal, double speed, MotionObstacles obstacles) {
  Point at{self->x, self->y};
  const Point goal{xGoal, yGoal};
  // Already on the goal: nothing is tested and the direction is kept.
  if (at.x == goal.x && at.y == goal.y) return true;
  if (!(speed > 0)) return false;
  bool reached;
  if (!LinearStepFrom(self, &at, goal, speed, obstacles, &reached)) return false;
  // Must come before SetPosition, as it is measured from the old place; on the goal itself there
  // would be no direction left to measure.
  self->SetDirection(float(DirectionTo(self->x, self->y, goal.x, goal.y)));
  self->SetPosition(float(at.x), float(at.y));
  return reached;
}

bool MP_LinearPath(CInstance* self, CPath* path, double xGoal, double yGoal, double stepSize, MotionObstacles obstacles) {
  Point at{self->x, self->y};
  const Point goal{xGoal, yGoal};
  PointList points;
  points.Add(at);
  bool reached = at.x == goal.x && at.y == goal.y;
  if (stepSize > 0) {
    for (int32_t step = StepLimit(at, goal, stepSize, 1); !reached && step > 0; --step) {
      if (!LinearStepFrom(self, &at, goal, stepSize, obstacles, &reached)) break;
    }
  }
  // The way is straight, so its two ends describe it whole. Starting on the goal stores the same
  // point twice.
  points.Add(at);
  points.StoreIn(path);
  return reached;
}

bool MP_PotentialStep(CInstance* self, double xGoal, double yGoal, double speed, MotionObstacles obstacles) {
  Point at{self->x, self->y};
  const Point goal{xGoal, yGoal};
  if (at.x == goal.x && at.y == goal.y) return true;
  if (!(speed > 0)) return false;
  double direction = self->direction;
  bool reached;
  const bool moved = PotentialStepFrom(self, &at, &direction, goal, speed, obstacles, &reached);
  // Set even when no step was made, so that a turn on the spot reaches the instance.
  self->SetDirection(float(direction));
  if (moved) self->SetPosition(float(at.x), float(at.y));
  return reached;
}

bool MP_PotentialPath(CInstance* self, CPath* path, double xGoal, double yGoal, double stepSize, double factor,
                      MotionObstacles obstacles) {
  Point at{self->x, self->y};
  const Point goal{xGoal, yGoal};
  // Planning begins facing the goal, whatever the instance's own direction is.
  double direction = DirectionTo(at.x, at.y, goal.x, goal.y);
  PointList points;
  points.Add(at);
  bool reached = at.x == goal.x && at.y == goal.y;
  if (stepSize > 0) {
    for (int32_t step = StepLimit(at, goal, stepSize, factor); !reached && step > 0; --step) {
      // A failed step adds no point but may have turned the direction, so the next attempt can
      // succeed; it still uses up one step of the limit.
      if (PotentialStepFrom(self, &at, &direction, goal, stepSize, obstacles, &reached)) points.Add(at);
    }
  }
  if (reached) points.StoreIn(path);
  return reached;
}
