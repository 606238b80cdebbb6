// The motion commands behind move_contact_*, move_outside_*, move_bounce_*, move_towards_point
// and move_snap. "Free" means no solid instance meets the instance there, or, against all, no
// instance at all. Directions are in degrees, y pointing down the screen (a step of one pixel
// adds cos to x and subtracts sin from y). Each reports "current self is not an instance" for a
// `self` that is not an instance and does nothing else.
#pragma once

class KVObjectBase;

// From a free position, steps one pixel at a time up to the limit (rounded; 1000 when the limit
// is 0 or less), stopping before the first position that is not free.
void Command_MoveContact(KVObjectBase* self, float direction, float limit, bool againstAll);
// From a position that is not free, steps one pixel at a time up to the same limit, stopping at
// the first free position.
void Command_MoveOutside(KVObjectBase* self, float direction, float limit, bool againstAll);
// Reverses the speeds that would carry the instance into something; `advanced` searches in steps
// of 10 degrees for the free directions on either side and reflects the direction between them.
void Command_MoveBounce(KVObjectBase* self, bool advanced, bool againstAll);
// Aims the motion at the point: hspeed and vspeed towards it (which set the direction), then
// the speed.
void Command_MoveTowardsPoint(KVObjectBase* self, float x, float y, float speed);
// Rounds the position to the grid; a grid size of 0 or less leaves that coordinate alone.
void Command_MoveSnap(KVObjectBase* self, float hGrid, float vGrid);
