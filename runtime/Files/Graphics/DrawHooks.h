// Connects the drawing API to the parts that call it through hooks: the display (shader
// suspension around clears, script vertex buffers on device loss), the frame loop (draw-state
// reset at game end and game preparation) and the virtual keys' overlay.
#pragma once
#include <cstdint>

struct VirtualKeyQuad;

void Draw_InstallHooks();
// The virtual keys' quads: white, at depth 0.5, in back-buffer pixels; the transforms and the
// draw depth are restored afterwards.
void Draw_VirtualKeyQuads(const VirtualKeyQuad* quads, int32_t count);
