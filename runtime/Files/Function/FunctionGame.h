// The handlers of the game module (the "Game.." group): instances, collisions, motion, rooms and
// the game. Each family is defined in its own source file inside namespace game_builtins; the
// module's registrar lists them in the order that fixes their ids.
#pragma once

#include "runtime/Files/Function/FunctionTable.h"

class KVObjectBase;

namespace game_builtins {

// collision queries (FunctionGameCollision.cpp)
KV_BUILTIN(F_CollisionPoint);
KV_BUILTIN(F_CollisionPointList);
KV_BUILTIN(F_CollisionRectangle);
KV_BUILTIN(F_CollisionRectangleList);
KV_BUILTIN(F_CollisionCircle);
KV_BUILTIN(F_CollisionCircleList);
KV_BUILTIN(F_CollisionEllipse);
KV_BUILTIN(F_CollisionEllipseList);
KV_BUILTIN(F_CollisionLine);
KV_BUILTIN(F_CollisionLineList);

// place queries and distances (FunctionGamePlace.cpp)
KV_BUILTIN(F_PlaceFree);
KV_BUILTIN(F_PlaceEmpty);
KV_BUILTIN(F_PlaceMeeting);
KV_BUILTIN(F_PlaceSnapped);
KV_BUILTIN(F_InstancePlace);
KV_BUILTIN(F_InstancePlaceList);
KV_BUILTIN(F_DistanceToPoint);
KV_BUILTIN(F_DistanceToObject);

// position queries (FunctionGamePosition.cpp)
KV_BUILTIN(F_InstancePosition);
KV_BUILTIN(F_InstancePositionList);
KV_BUILTIN(F_PositionEmpty);
KV_BUILTIN(F_PositionMeeting);
KV_BUILTIN(F_PositionDestroy);
KV_BUILTIN(F_PositionChange);

// geometry (FunctionGameGeometry.cpp)
KV_BUILTIN(F_PointInRectangle);
KV_BUILTIN(F_PointInTriangle);
KV_BUILTIN(F_PointInCircle);
KV_BUILTIN(F_RectangleInRectangle);
KV_BUILTIN(F_RectangleInTriangle);
KV_BUILTIN(F_RectangleInCircle);

}  // namespace game_builtins

// Direct forms for compiled scripts: position_meeting and place_free without an argument array.
bool KVC_PositionMeeting(KVObjectBase* self, KVObjectBase* other, float x, float y, int32_t target);
bool KVC_PlaceFree(KVObjectBase* self, float x, float y);
