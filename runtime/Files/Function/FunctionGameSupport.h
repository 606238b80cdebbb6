// What the game module's handlers share: instance results (a reference, or noone), copying a
// query's found instances into a script list, and the gap between two bounding boxes.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"

class CDS_List;
class CInstance;

constexpr double GAME_NOONE = -4.0;
// The answer of the distance built-ins when there is nothing to measure to.
constexpr double GAME_NO_DISTANCE = 1000000.0;

// The instance's reference, or the real -4 when there is none.
void Game_SetInstanceOrNoone(RValue* result, const CInstance* instance);

// Appends the found instances (pointer values) of `found` to the script list as references: in
// the order found, or nearest first to (originX, originY) when ordered.
void InstanceList_CopyToDsList(const CDS_List* found, CDS_List* list, float originX, float originY, bool ordered);

// The length of the gap between the two instances' boxes (0 along an axis where they overlap);
// 1000000 when the instance is missing, is the other, or is not alive.
double Instance_BBoxDistance(CInstance* instance, CInstance* other);
// distance_to_point's answer: the gap from the instance's box (refreshed when stale, edges
// inside) to the point; 1000000 when there is no instance.
double Instance_BoxDistanceToPoint(CInstance* instance, float x, float y);
