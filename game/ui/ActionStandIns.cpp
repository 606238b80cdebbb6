// Least stand-ins of what the button actions call and no built area has yet: each records its
// call and answers undefined. Their owners replace them with the real functions.
#include "runtime/Files/Code/KSL.h"

// The positional save reader, used only while the keyed saves are switched off.
KV_STAND_IN(load_game);
