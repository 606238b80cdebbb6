// The two-finger gestures: pinch and rotate, their detection over pairs of trackers and their
// updates.
#include <cmath>

#include "runtime/Files/Graphics/WindowViews.h"
#include "runtime/Files/IO/Gesture.h"
#include "runtime/Files/IO/GestureTypes.h"
#include "runtime/Files/Support/DSTables.h"

namespace {

// Finds pinches and rotations among pairs of held fingers and reports them until a finger is
// released. Detection runs at the end of a step; the first Update of the new gesture, one step
// later, fixes its centre, view and instances and sends the start event. Later updates compare the
// fingers with the previous distance or angle. The gestures keep tracker ids and look them up in
// each step, because a tracker is erased soon after its release. One pair can pinch and rotate at
// the same time.
constexpr float kPi = 3.14159265358979f;
constexpr float kDegreesPerRadian = 57.295776f;
constexpr float kStill = 0.001f;  // inches: a finger that moved less has not moved

float Radians(float degrees) { return degrees / kDegreesPerRadian; }

struct Vector {
  float x, y;
  float Length() const { return std::sqrt(x * x + y * y); }
  float Dot(Vector o) const { return x * o.x + y * o.y; }
  // A zero vector gives zero back, so a finger without movement yields cosines of 0 instead of
  // NaN.
  Vector Unit() const {
    const float l = Length();
    return l > 0 ? Vector{x / l, y / l} : Vector{0, 0};
  }
};

Vector InchesBetween(const TouchSample& from, const TouchSample& to) { return {to.x - from.x, to.y - from.y}; }

// The pair is skipped when a gesture of `kind` holds both trackers already, or when a two-finger
// gesture holds exactly one of them (a third finger joins nothing).
bool PairTaken(int32_t kind, int32_t a, int32_t b) {
  for (const auto& gesture : g_Gestures.gestures) {
    if (gesture->FingerCount() != 2) continue;
    const bool usesA = gesture->UsesTouch(a), usesB = gesture->UsesTouch(b);
    // With a pinch on fingers 1 and 2, the pair 1 and 3 is taken for both kinds, but the pair 1
    // and 2 only for another pinch and is still open to a rotation.
    if (usesA != usesB) return true;
    if (usesA && gesture->kind == kind) return true;
  }
  return false;
}

// Visits each unordered pair of held trackers once. The visitor may add gestures but must not add
// or remove trackers, as that would break the references it is given.
template <typename Visit>
void ForEachPair(Visit visit) {
  auto& trackers = g_Gestures.trackers;
  for (size_t i = 0; i < trackers.size(); ++i) {
    for (size_t j = i + 1; j < trackers.size(); ++j) {
      if (trackers[i]->released || trackers[j]->released) continue;
      visit(*trackers[i], *trackers[j]);
    }
  }
}

bool StartsPinch(const CTouchTracker& a, const CTouchTracker& b) {
  const GestureSettings& s = g_GestureSettings;
  const Vector d1 = InchesBetween(a.first, a.Latest()), d2 = InchesBetween(b.first, b.Latest());
  const float least = s.pinchDistance * s.pinchDistance;
  // Compares squares to save the roots: at least one finger must have travelled more than the
  // pinch distance since its press.
  if (d1.Dot(d1) <= least && d2.Dot(d2) <= least) return false;
  const Vector u = InchesBetween(a.Latest(), b.Latest()).Unit();
  const Vector m1 = d1.Unit(), m2 = d2.Unit();
  const float towards = std::cos(Radians(s.pinchAngleTowards)), away = std::cos(Radians(s.pinchAngleAway));
  // True when the movement lies within the towards angle of the line to the other finger, or
  // within the away angle of the opposite direction. At 45 degrees the limits are about 0.707 and
  // -0.707.
  auto pinching = [&](float cosine) { return cosine > towards || cosine < -away; };
  // u points from a to b, so the second cosine is negated to make positive mean towards the other
  // finger for both. If b moves left towards a, u is (1, 0), m2 is (-1, 0) and the cosine is 1.
  const float firstCosine = m1.Dot(u), secondCosine = -m2.Dot(u);
  const bool firstStill = d1.Length() < kStill, secondStill = d2.Length() < kStill;
  // When one finger rests, only the direction of the moving one decides, since a still finger has
  // no useful direction.
  if (firstStill && !secondStill) return pinching(secondCosine);
  if (secondStill) return pinching(firstCosine);
  // Two moving fingers must go roughly opposite ways. A swipe with both has a dot product near 1
  // and is no pinch.
  if (m1.Dot(m2) >= -std::cos(Radians(s.pinchOppositeAngle))) return false;
  return pinching(firstCosine) || pinching(secondCosine);
}

// Walks both histories back from their latest samples for the rotate time, adding up the turn
// of the pair; a rotation is one turn in one direction past the rotate angle.
bool StartsRotate(const CTouchTracker& a, const CTouchTracker& b, int64_t now) {
  const GestureSettings& s = g_GestureSettings;
  const int64_t since = now - s.rotateTime;
  int32_t backA = 0, backB = 0;
  float total = 0, previous = 0;
  bool havePrevious = false;
  // Goes on until both histories have reached a sample older than the rotate time.
  while (a.Back(backA).time >= since || b.Back(backB).time >= since) {
    const TouchSample& sa = a.Back(backA);
    const TouchSample& sb = b.Back(backB);
    float angle = 0;
    if (Gesture_PairAngle(sa, sb, &angle)) {
      if (havePrevious) {
        // The walk runs from new to old, so the sign is the reverse of the real turn; only its
        // size is used at the end.
        const float next = total + Gesture_AngleDifference(angle, previous);
        // A total that changes sign means the pair turned back past its latest angle. Small
        // wobbles that keep the sign are accepted.
        if ((total > 0 && next < 0) || (total < 0 && next > 0)) return false;
        total = next;
      }
      previous = angle;
      havePrevious = true;
    }
    // Steps back whichever finger has the newer sample, or both when the times are equal, so the
    // two histories stay aligned in time.
    const bool stepA = sa.time >= sb.time, stepB = sb.time >= sa.time;
    // Running out of samples means that a finger has not been down for the whole rotate time, so
    // the pair cannot qualify yet.
    if ((stepA && backA + 1 >= a.Count()) || (stepB && backB + 1 >= b.Count())) return false;
    backA += stepA;
    backB += stepB;
  }
  return std::fabs(total) > Radians(s.rotateAngle);
}

}  // namespace

// The angle runs from 0 to 2 pi, starting at the positive y axis and growing towards positive x:
// (1, 0) gives pi/2 and (-1, 0) gives 3 pi/2. Fingers on the same spot have no angle; the result
// is then false and the output is left untouched.
bool Gesture_PairAngle(const TouchSample& a, const TouchSample& b, float* angle) {
  const Vector v = InchesBetween(a, b);
  const float length = v.Length();
  if (length <= 0) return false;
  // Rounding can push the ratio just past 1 or -1, where acos would give NaN.
  float radians = std::acos(std::fmax(-1.0f, std::fmin(1.0f, v.y / length)));
  if (v.x < 0) radians = 2 * kPi - radians;
  *angle = radians;
  return true;
}

// Gives the shorter way round. From 6.2 to 0.1 the plain difference is -6.1, which becomes about
// 0.18. One correction is enough because both angles lie between 0 and 2 pi.
float Gesture_AngleDifference(float to, float from) {
  float d = to - from;
  if (d > kPi) d -= 2 * kPi;
  if (d < -kPi) d += 2 * kPi;
  return d;
}

void Gesture_DetectPinches(int64_t now) {
  ForEachPair([now](const CTouchTracker& a, const CTouchTracker& b) {
    // Checked afresh for each pair, so a pinch just added for fingers 1 and 2 already blocks 1 and
    // 3 in this same walk.
    if (PairTaken(GESTURE_KIND_PINCH, a.id, b.id) || !StartsPinch(a, b)) return;
    Gesture_Add(std::make_unique<CGesturePinch>(a.id, b.id, now));
  });
}

void Gesture_DetectRotations(int64_t now) {
  ForEachPair([now](const CTouchTracker& a, const CTouchTracker& b) {
    if (PairTaken(GESTURE_KIND_ROTATE, a.id, b.id) || !StartsRotate(a, b, now)) return;
    Gesture_Add(std::make_unique<CGestureRotate>(a.id, b.id, now));
  });
}

// --- Both kinds -----------------------------------------------------------------------------------

CTwoFingerGesture::CTwoFingerGesture(int32_t kind, int32_t first, int32_t second, int64_t now)
    : CGesture(kind), firstTracker(first), secondTracker(second) {
  state = GESTURE_STATE_FIRST;
  startTime = lastUpdateTime = now;
}

bool CTwoFingerGesture::UsesDevice(int32_t device) const {
  for (int32_t id : {firstTracker, secondTracker}) {
    const CTouchTracker* tracker = Gesture_FindTracker(id);
    if (tracker != nullptr && tracker->device == device) return true;
  }
  return false;
}

// True only while both fingers are down. In the step of a release the trackers still exist, so the
// samples are refreshed and the end event has the last positions; after that the stored values
// stay.
bool CTwoFingerGesture::FindTrackers() {
  const CTouchTracker* a = Gesture_FindTracker(firstTracker);
  const CTouchTracker* b = Gesture_FindTracker(secondTracker);
  moved = false;
  if (a != nullptr && b != nullptr) {
    first = a->Latest();
    second = b->Latest();
    firstDevice = a->device;
    secondDevice = b->device;
    for (const CTouchTracker* t : {a, b}) {
      // A single sample has nothing to be compared with, so it cannot count as movement.
      if (t->Count() < 2) continue;
      const TouchSample& before = t->Back(1);
      moved |= before.rawX != t->Latest().rawX || before.rawY != t->Latest().rawY;
    }
  }
  return a != nullptr && b != nullptr && !a->released && !b->released;
}

// Reads the stored samples and devices, not the trackers, so it also works for the end event. The
// caller adds the centre keys and hands the map to the event queue.
int32_t CTwoFingerGesture::MakeFingerMap() const {
  DsMutexLock lock;
  const int32_t map = Gesture_NewMap();
  Gesture_MapPut(map, "gesture", id);
  Gesture_MapPut(map, "touch1", firstDevice);
  Gesture_MapPut(map, "touch2", secondDevice);
  const char* const keys[2][6] = {{"posX1", "posY1", "rawposX1", "rawposY1", "guiposX1", "guiposY1"},
                                  {"posX2", "posY2", "rawposX2", "rawposY2", "guiposX2", "guiposY2"}};
  const TouchSample* samples[2] = {&first, &second};
  for (int32_t f = 0; f < 2; ++f) {
    float rx, ry, gx, gy;
    const float x = float(samples[f]->rawX), y = float(samples[f]->rawY);
    Gesture_ToRoom(view, x, y, &rx, &ry);
    Gesture_ToGui(x, y, &gx, &gy);
    const double values[6] = {rx, ry, x, y, gx, gy};
    for (int32_t k = 0; k < 6; ++k) Gesture_MapPut(map, keys[f][k], values[k]);
  }
  return map;
}

namespace {

// The centre keys of a map (midpoint or pivot), then the two values.
void PutCentre(int32_t map, const CTwoFingerGesture& g, const char* const (&keys)[8], double a, double b) {
  float rx, ry, gx, gy;
  Gesture_ToRoom(g.view, g.centreX, g.centreY, &rx, &ry);
  Gesture_ToGui(g.centreX, g.centreY, &gx, &gy);
  // The order must match the callers' key arrays: room, raw and GUI centre, then the two values.
  const double values[8] = {rx, ry, g.centreX, g.centreY, gx, gy, a, b};
  DsMutexLock lock;
  for (int32_t k = 0; k < 8; ++k) Gesture_MapPut(map, keys[k], values[k]);
}

}  // namespace

// --- Pinch ----------------------------------------------------------------------------------------

void CGesturePinch::Emit(int32_t kind, float relative, float absolute) {
  static const char* const kKeys[8] = {"midpointX", "midpointY", "rawmidpointX", "rawmidpointY",
                                       "guimidpointX", "guimidpointY", "relativescale", "absolutescale"};
  const int32_t map = MakeFingerMap();
  PutCentre(map, *this, kKeys, relative, absolute);
  Gesture_Emit(this, kind, map);
}

void CGesturePinch::Update(int64_t) {
  const bool held = FindTrackers();
  if (state == GESTURE_STATE_FIRST) {
    // A finger lifted between detection and this first update ends the gesture silently: no start
    // event was sent, so no end event follows.
    if (!held) return Finish();
    centreX = (float(first.rawX) + float(second.rawX)) / 2;
    centreY = (float(first.rawY) + float(second.rawY)) / 2;
    // The first call clears the list and the others add to it. The centre is set only here, so the
    // midpoint keys and the chosen instances stay the same for the whole pinch.
    CollectInstances(GESTURE_PINCH_IN, centreX, centreY, false);
    for (int32_t kind : {GESTURE_PINCH_OUT, GESTURE_PINCH_START, GESTURE_PINCH_END}) {
      CollectInstances(kind, centreX, centreY, true);
    }
    startDistance = previousDistance = Gesture_Inches(float(second.rawX - first.rawX), float(second.rawY - first.rawY));
    view = Window_ViewUnderPoint(int32_t(centreX), int32_t(centreY));
    Emit(GESTURE_PINCH_START, 1, 1);
    state = 1;
    return;
  }
  if (!held) {
    Emit(GESTURE_PINCH_END, 1, 1);
    return Finish();
  }
  if (!moved) return;
  const float distance = Gesture_Inches(float(second.rawX - first.rawX), float(second.rawY - first.rawY));
  if (!(previousDistance > 0)) return;
  // Relative compares with the last distance, absolute with the first. From 2 inches at the start
  // and 2.5 before to 3 now, they are 1.2 and 1.5, which is a pinch out. An unchanged distance
  // gives exactly 1 and sends nothing.
  const float relative = distance / previousDistance;
  const float absolute = startDistance != 0 ? distance / startDistance : 1;
  previousDistance = distance;
  if (relative > 1) Emit(GESTURE_PINCH_OUT, relative, absolute);
  if (relative < 1) Emit(GESTURE_PINCH_IN, relative, absolute);
}

// --- Rotate ---------------------------------------------------------------------------------------

void CGestureRotate::Emit(int32_t kind, float relative, float absolute) {
  static const char* const kKeys[8] = {"pivotX", "pivotY", "rawpivotX", "rawpivotY",
                                       "guipivotX", "guipivotY", "relativeangle", "absoluteangle"};
  const int32_t map = MakeFingerMap();
  // Angles are kept in radians and turned into degrees only here, for the scripts.
  PutCentre(map, *this, kKeys, relative * kDegreesPerRadian, absolute * kDegreesPerRadian);
  Gesture_Emit(this, kind, map);
}

void CGestureRotate::Update(int64_t) {
  const bool held = FindTrackers();
  if (state == GESTURE_STATE_FIRST) {
    if (!held) return Finish();
    centreX = (float(first.rawX) + float(second.rawX)) / 2;
    centreY = (float(first.rawY) + float(second.rawY)) / 2;
    CollectInstances(GESTURE_ROTATING, centreX, centreY, false);
    for (int32_t kind : {GESTURE_ROTATE_START, GESTURE_ROTATE_END}) CollectInstances(kind, centreX, centreY, true);
    float angle = 0;
    // The first angle is the base for the next difference, so the turn made during detection is
    // not part of the reported one.
    if (Gesture_PairAngle(first, second, &angle)) startAngle = previousAngle = angle;
    view = Window_ViewUnderPoint(int32_t(centreX), int32_t(centreY));
    Emit(GESTURE_ROTATE_START, 0, 0);
    state = 1;
    return;
  }
  if (!held) {
    // The end event reports no further turn, only the sum reached so far.
    Emit(GESTURE_ROTATE_END, 0, accumulated);
    return Finish();
  }
  float angle = 0;
  if (!Gesture_PairAngle(first, second, &angle) || angle == previousAngle) return;
  const float difference = Gesture_AngleDifference(angle, previousAngle);
  // Adding up the wrapped differences lets the sum pass a full turn: going from 359 to 1 degree
  // adds 2, and two whole turns give 720.
  accumulated += difference;
  Emit(GESTURE_ROTATING, difference, accumulated);
  previousAngle = angle;
}
