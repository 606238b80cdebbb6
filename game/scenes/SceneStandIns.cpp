// Least stand-ins of the scene functions that other areas call, until the scenes are built: each
// records its call and answers undefined.
#include "runtime/Files/Code/KSL.h"

// The chapter-one battle backdrop's scrolling layers.
KV_STAND_IN(parallax_init);
