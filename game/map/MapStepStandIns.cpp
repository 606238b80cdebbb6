// Least stand-in of the music function that the map's step calls every free frame, until the
// music is built: it records its call and answers undefined.
#include "runtime/Files/Code/KSL.h"

// Keeps the current zone's music playing.
KV_STAND_IN(bgm_zone_play);
