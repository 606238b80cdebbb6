// Recording from the capture devices: the device list, the recorders (one per open device, its
// index the recorder id) and the tick's move of captured samples into script buffers, posted
// as event 73. Always signed 16-bit mono at 16000 samples per second. Main thread only.
#pragma once
#include <cstdint>

constexpr int32_t AUDIO_RECORDING_EVENT = 73;

// Refreshes the device list from the AL layer; the number of devices.
int32_t Audio_GetRecorderCount();
// A new ds map describing the device, or -1.
int32_t Audio_GetRecorderInfo(int32_t device);
// The recorder's index, or -1.
int32_t Audio_StartRecording(int32_t device);
// 0, or -1 when the recorder is not recording.
int32_t Audio_StopRecording(int32_t recorder);
void Audio_StopAllRecorders();
// The tick's step: every recorder with more than 0.1 s waiting posts all of it.
void Audio_TickRecorders();
