// What the room and view boundary passes share: the extent an instance is judged by, and the
// view passes that HandleOther runs after the room tests.
#pragma once

#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Sprite/Sprite.h"

// The instance's box when its sprite or mask names a sprite (recomputed first when stale), else
// its position as a point.
struct InstanceExtent {
  bool hasShape;
  float left;
  float top;
  float right;
  float bottom;
};

inline InstanceExtent EventPass_ExtentOf(CInstance* instance) {
  if (!Sprite_Exists(instance->sprite_index) && !Sprite_Exists(instance->mask_index)) {
    return {false, instance->x, instance->y, instance->x, instance->y};
  }
  if ((instance->instanceFlags & INSTANCE_BBOX_STALE) != 0) instance->Compute_BoundingBox(true);
  return {true, instance->bboxLeft, instance->bboxTop, instance->bboxRight, instance->bboxBottom};
}

struct CRoom;

// Outside View 0..7 and Boundary View 0..7 of the room's visible views (views enabled).
void EventPass_ViewEvents(CRoom* room);
