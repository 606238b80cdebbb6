// Least stand-ins of the floor geometry (room placement and its size rules), until that part of
// the floor build is built: generate_room records its call; the smallest room size answers the
// zone's minimum that the map controller set. The owning issue replaces each with its body.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_min_room_width);
KV_GLOBAL(g_min_room_height);

KV_STAND_IN(generate_room);

KV_SCRIPT(get_min_room_width) { return ksl.global[v_g_min_room_width].Get(); }
KV_SCRIPT(get_min_room_height) { return ksl.global[v_g_min_room_height].Get(); }
