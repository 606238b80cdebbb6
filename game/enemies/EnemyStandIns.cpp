// Least stand-ins of the enemy functions that other areas call, until that part of this area is
// built: each records its call and answers undefined.
#include "runtime/Files/Code/KSL.h"
