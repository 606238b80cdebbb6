// Least stand-in of the options-and-statistics function that the leaderboard tabs call, until it
// is built: it records its call and answers undefined.
#include "runtime/Files/Code/KSL.h"

// Empties the leaderboard rows and asks the store for the board of g_leaderboard_mode.
KV_STAND_IN(update_leaderboard);
