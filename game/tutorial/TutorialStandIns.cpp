// Least stand-ins of the tutorial and journal functions that the battle rules call, until this
// area is built: each records its call and answers undefined; the area's issue replaces each line
// with the function's body in place.
#include "runtime/Files/Code/KSL.h"

// Moves the scripted tutorial on by one step.
KV_STAND_IN(tutorial_proceed);

// The end of the tutorial.
KV_STAND_IN(tutorial_end);

// Whether the tutorial forbids touching an inventory slot now.
KV_STAND_IN(check_tutorial_items);
