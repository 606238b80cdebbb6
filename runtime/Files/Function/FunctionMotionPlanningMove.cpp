// motion_set, motion_add, path_start, path_end, move_random, move_wrap and the classic movement
// commands (towards a point, snap, contact, outside, bounce). Each does nothing while no room runs or
// when `self` is not an instance.
#include <cmath>

#include "runtime/Files/Base/Random.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Function/FunctionMotionPlanning.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Run/RunCommandCollision.h"
#include "runtime/Files/Run/RunCommandMotion.h"
#include "runtime/Files/Sprite/Sprite.h"

namespace {

// Bounds the search of F_MoveRandom, which would otherwise not end when no candidate spot is free.
constexpr int32_t kMoveRandomTries = 100;

// A non-null return also proves that Run_CurrentRoom is set, which F_MoveRandom and F_MoveWrap
// rely on when they read the room's size.
CInstance* RoomSelf(KVObjectBase* self) { return Run_CurrentRoom != nullptr ? Instance_FromObject(self) : nullptr; }

// One end of the allowed range on an axis, and its length; a range of length 0 or less (the box
// as large as the room) keeps the start.
double Candidate(double start, double end, double snap) {
  // A length between 0 and 1 keeps the start too, because the cast to int32_t would cut it to 0.
  const double length = end - start;
  double value = start + (length >= 1 ? double(Random_Int(int32_t(length))) : 0.0);
  // Rounds down to a multiple of snap counted from 0, not from start: 75 with a snap of 32 gives
  // 64. A snap of 0 or less skips this and so avoids dividing by zero.
  if (snap > 0) value = snap * std::floor(value / snap);
  return value;
}

}  // namespace

namespace game_builtins {

KV_BUILTIN(F_MotionSet) {
  CInstance* instance = RoomSelf(self);
  if (instance == nullptr) return;
  instance->SetDirection(KVGF(args, 0));
  instance->SetSpeed(KVGF(args, 1));
}

KV_BUILTIN(F_MotionAdd) {
  if (CInstance* instance = RoomSelf(self)) instance->AddMotion(KVGF(args, 0), KVGF(args, 1));
}

KV_BUILTIN(F_PathStart) {
  CInstance* instance = RoomSelf(self);
  if (instance == nullptr) return;
  const int32_t path = KVGI32(args, 0);
  const float speed = KVGF(args, 1);
  const int32_t endAction = KVGI32(args, 2);
  const bool absolute = KVGB(args, 3);
  // The script's flag says "absolute" while StartPath takes the opposite, hence the negation.
  instance->StartPath(path, speed, 1.0f, 0.0f, !absolute, endAction);
}

// Ending a path goes through StartPath as well, with path index -1 and speed 0.
KV_BUILTIN(F_PathEnd) {
  if (CInstance* instance = RoomSelf(self)) instance->StartPath(-1, 0.0f, 1.0f, 0.0f, false, 0);
}

// From here to the bounce handlers RoomSelf serves only as a guard; the commands take the object
// itself. In the Solid and All pairs only the last argument differs, false for Solid and true for
// All.
KV_BUILTIN(F_MoveTowardsPoint) {
  if (RoomSelf(self) != nullptr) Command_MoveTowardsPoint(self, KVGF(args, 0), KVGF(args, 1), KVGF(args, 2));
}

KV_BUILTIN(F_MoveSnap) {
  if (RoomSelf(self) != nullptr) Command_MoveSnap(self, KVGF(args, 0), KVGF(args, 1));
}

KV_BUILTIN(F_MoveContactSolid) {
  if (RoomSelf(self) != nullptr) Command_MoveContact(self, KVGF(args, 0), KVGF(args, 1), false);
}

KV_BUILTIN(F_MoveContactAll) {
  if (RoomSelf(self) != nullptr) Command_MoveContact(self, KVGF(args, 0), KVGF(args, 1), true);
}

KV_BUILTIN(F_MoveOutsideSolid) {
  if (RoomSelf(self) != nullptr) Command_MoveOutside(self, KVGF(args, 0), KVGF(args, 1), false);
}

KV_BUILTIN(F_MoveOutsideAll) {
  if (RoomSelf(self) != nullptr) Command_MoveOutside(self, KVGF(args, 0), KVGF(args, 1), true);
}

KV_BUILTIN(F_MoveBounceSolid) {
  if (RoomSelf(self) != nullptr) Command_MoveBounce(self, KVGB(args, 0), false);
}

KV_BUILTIN(F_MoveBounceAll) {
  if (RoomSelf(self) != nullptr) Command_MoveBounce(self, KVGB(args, 0), true);
}

KV_BUILTIN(F_MoveRandom) {
  CInstance* instance = RoomSelf(self);
  if (instance == nullptr) return;
  const double hsnap = KVGR(args, 0), vsnap = KVGR(args, 1);
  const CRoom* room = Run_CurrentRoom;
  double x1 = 0, x2 = room->width, y1 = 0, y2 = room->height;
  if (Sprite_Exists(instance->sprite_index) || Sprite_Exists(instance->mask_index)) {
    // The box has to be brought up to date before its edges are read below, or the range would be
    // built from an outdated box.
    if ((instance->instanceFlags & INSTANCE_BBOX_STALE) != 0) instance->Compute_BoundingBox(true);
    // The ranges are for the instance's origin but keep the whole box in the room. With x 100, a
    // box from 84 to 116 and a room 640 wide, x1 is 16 and x2 is 624.
    x1 = std::round(instance->x - instance->bboxLeft);
    x2 = std::round(room->width + instance->x - instance->bboxRight);
    y1 = std::round(instance->y - instance->bboxTop);
    y2 = std::round(room->height + instance->y - instance->bboxBottom);
  }
  for (int32_t attempt = 0; attempt < kMoveRandomTries; ++attempt) {
    const double x = Candidate(x1, x2, hsnap), y = Candidate(y1, y2, vsnap);
    // The same float values are tested and then set, so the spot taken is exactly the one found
    // free. If every try fails, the instance stays where it is.
    if (Command_PlaceFree(instance, float(x), float(y))) {
      instance->SetPosition(float(x), float(y));
      return;
    }
  }
}

KV_BUILTIN(F_MoveWrap) {
  CInstance* instance = RoomSelf(self);
  if (instance == nullptr) return;
  const bool horizontal = KVGB(args, 0), vertical = KVGB(args, 1);
  const float margin = KVGF(args, 2);
  const float width = float(Run_CurrentRoom->width), height = float(Run_CurrentRoom->height);
  if (horizontal) {
    float x = instance->x;
    // The shift is the room's width plus both margins. With width 640 and margin 16, x -20 becomes
    // 652, still within the right limit of 656, so the next test does not move it back.
    if (x < -margin) x = width + x + 2 * margin;
    if (x > width + margin) x = x - width - 2 * margin;
    instance->SetPosition(x, instance->y);
  }
  if (vertical) {
    float y = instance->y;
    if (y < -margin) y = height + y + 2 * margin;
    if (y > height + margin) y = y - height - 2 * margin;
    // Reads x again from the instance, so a horizontal wrap made just above is kept.
    instance->SetPosition(instance->x, y);
  }
}

}  // namespace game_builtins
