// Linear and potential-field motion planning for one instance: a step towards a goal that stops
// short of obstacles, and the path such steps would take. The obstacle test is place_free (solid
// instances) or, with checkAll, place_empty against every instance (or the given object).
// Main thread only.
#pragma once
#include <cstdint>

class CInstance;
class CPath;

// The potential-field settings (mp_potential_settings): the largest turn per step and the turn
// tried at a time (degrees), how many steps ahead must be free, and whether a blocked instance
// turns on the spot.
struct PotentialSettings {
  double maxRotation = 30;
  double rotationStep = 10;
  double ahead = 3;
  bool onSpot = true;
};
extern PotentialSettings g_PotentialSettings;

// The obstacles of a step: `target` -3 (all) or an object; with checkAll false only solid ones.
struct MotionObstacles {
  int32_t target;
  bool checkAll;
};

// One step of at most `speed` straight towards the goal, taken only when its end is free; true
// when the instance stands on the goal.
bool MP_LinearStep(CInstance* self, double xGoal, double yGoal, double speed, MotionObstacles obstacles);
// The straight path to the goal in steps of stepSize: true, with the path ending on the goal, when
// no step is blocked; else false with the path ending at the last free step. The instance does
// not move.
bool MP_LinearPath(CInstance* self, CPath* path, double xGoal, double yGoal, double stepSize, MotionObstacles obstacles);
// One step of `speed` in the direction nearest the goal's that is free for `ahead` steps and
// turns at most maxRotation from the instance's direction; true on the goal.
bool MP_PotentialStep(CInstance* self, double xGoal, double yGoal, double speed, MotionObstacles obstacles);
// The path of potential steps of stepSize, at most factor times the straight distance long:
// true, with the path set, when it reaches the goal; the path is left as it was otherwise. The
// instance does not move.
bool MP_PotentialPath(CInstance* self, CPath* path, double xGoal, double yGoal, double stepSize, double factor,
                      MotionObstacles obstacles);
