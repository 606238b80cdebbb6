// Linear and potential-field motion planning for one instance: a step toward a goal that never
// walks into an obstacle, and the path such steps take, every position reached written into a
// straight open path. The linear planner goes straight at the goal and stops where it is blocked;
// the potential-field planner tries directions turned further and further from the goal's.
//
// What counts as an obstacle: with target -3 (all) and checkAll, any instance (place_empty); with
// target -3 alone, solid instances (place_free); any other target, that object or instance
// (place_meeting). The path forms leave the instance where it was, direction included.
// Main thread only.
#pragma once
#include <cstdint>

class CInstance;
class CPath;

constexpr int32_t MP_TARGET_ALL = -3;

// The potential-field settings, one set for the whole program.
struct PotentialSettings {
  float rotationLimit = 30;  // the largest turn from the current direction, degrees
  float rotationStep = 10;   // between candidate directions, degrees
  float aheadFactor = 3;     // how many steps ahead a direction must be free
  bool turnOnSpot = true;    // when no direction works, turn by the rotation limit
};
extern PotentialSettings g_PotentialSettings;

// Degrees from the first point to the second, counter-clockwise on a screen whose y points down.
float MP_PointDirection(float x1, float y1, float x2, float y2);
// One step of `step` toward the goal, taken when its end is free; true when the goal was within
// the step (or already reached), even when it was not free.
bool MP_LinearStep(CInstance* self, float goalX, float goalY, float step, int32_t target, bool checkAll);
// The straight path to the goal in steps; true when the goal was reached. A failure leaves the
// points reached so far; a null path or a step that is not positive leaves the path untouched.
bool MP_LinearPath(CInstance* self, CPath* path, float goalX, float goalY, float step, int32_t target,
                   bool checkAll);
// Each number is stored as at least 1.
void MP_PotentialSettings(float rotationLimit, float rotationStep, float aheadFactor, bool turnOnSpot);
// Steps in that direction when it turns at most the rotation limit and it is free for this step
// and `aheadFactor` steps; true when the instance stepped.
bool MP_TryDirection(CInstance* self, float direction, float step, int32_t target, bool checkAll);
// One potential-field step; true when the goal was within the step (or already reached).
bool MP_PotentialStep(CInstance* self, float goalX, float goalY, float step, int32_t target, bool checkAll);
// The potential-field path, at most `factor` times the straight distance long; true when it
// reaches the goal. A factor below 1 (or not finite) or a step that is not positive refuses.
bool MP_PotentialPath(CInstance* self, CPath* path, float goalX, float goalY, float step, float factor,
                      int32_t target, bool checkAll);
