#include "runtime/Files/Graphics/RoomDrawState.h"

RoomDrawState g_RoomDraw;
