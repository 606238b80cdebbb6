// Speaker layouts and the panning table: per direction around the listener in the horizontal
// plane, the constant-power gains of the two loudspeakers on either side of it.
#pragma once
#include <cstdint>

struct ALCdevice_struct;

// Sets the panned-slot count, the slot table and all 512 panning entries from the device's
// format; another format leaves the count and slots as they were and every entry 0.
void Mixer_InitPanning(ALCdevice_struct* device);
// The entry (0..511) of a direction: re forward, im to the right. 0, 128, 256 and 384 are ahead,
// right, behind and left.
int32_t Mixer_PanTableIndex(float re, float im);
