// Least stand-ins of the enemy functions that the battle rules call, until that part of this area
// is built: each records its call and answers undefined.
#include "runtime/Files/Code/KSL.h"

// The enemy's death when its wounds reach its lives.
KV_STAND_IN(AI_die);
