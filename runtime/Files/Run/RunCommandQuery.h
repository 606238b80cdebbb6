// The instance commands that count and rank the instances of a target: instance_number,
// instance_nearest and instance_furthest. Targets: -3 the room's active list, 100000 and more an
// instance id, else an object index with its descendants. Only alive instances count; with no
// room running nothing does.
#pragma once
#include <cstdint>

class CInstance;

// The alive instances of the target. An object counts the instances in its inherited list with
// no object change pending, the queued object changes into it (or a descendant), and the queued
// activations of its deactivated instances.
int32_t Command_InstanceNumber(int32_t target);
// The alive instance of `all` or of an object whose (x, y) lies nearest to (furthest from) the
// point; the first of equals wins. An id target (and any other) answers null.
CInstance* Command_InstanceNearest(float x, float y, int32_t target);
CInstance* Command_InstanceFurthest(float x, float y, int32_t target);
