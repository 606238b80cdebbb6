// The input recorder behind the pwt_* built-ins: it records chosen parts of each frame's input
// state into a growing buffer, after a header that holds the random generator's state, saves it
// zlib-compressed, and plays a loaded recording back frame by frame inside the input step, so a
// replay draws the same random numbers. Messages go to the debug console; a refusal leaves the
// state as it was. Main thread only.
//
// Recording (before compression): s32 version 20817, u32 seed, u32 state index, 16 u32 state
// words, s32 reserved 0, s32 frame count, s32 flags, the text as a buffer string, then one block
// of s32 values per frame: 21 per recorded device (x, y, last and current button, held /
// released / pressed of buttons 1..5, wheel up and down) and, with flag 4, 773 for the keyboard
// (last and current key, held / released / pressed of keys 0..255, the three spare flags).
#pragma once
#include <cstdint>

constexpr int32_t INPUT_RECORDING_VERSION = 20817;
constexpr int32_t INPUT_RECORD_DEVICE0 = 1;
constexpr int32_t INPUT_RECORD_ALL_DEVICES = 2;  // wins over device 0 alone
constexpr int32_t INPUT_RECORD_KEYBOARD = 4;
constexpr int32_t INPUT_RECORD_DEVICE_VALUES = 21;
constexpr int32_t INPUT_RECORD_KEYBOARD_VALUES = 773;
// A recording that inflates beyond this many bytes is refused.
constexpr int32_t INPUT_RECORDING_MAX_BYTES = 256 << 20;

struct InputRecorder {
  char* text = nullptr;       // carried from the last loaded recording into later ones
  int32_t recordBuffer = -1;  // buffer ids, -1 when none
  int32_t playBuffer = -1;
  int32_t frameCount = 0;     // recorded frames (recording) or frames in the recording (playing)
  int32_t frameCountAt = 0;   // where the frame count sits in the record buffer
  int32_t playSize = 0;
  int32_t flags = 0;
  int32_t handledFrames = 0;  // recorded or played since the start
  bool playing = false;
  bool recording = false;
};
extern InputRecorder g_InputRecorder;

// The s32 values of one frame block under these flags.
int32_t InputRecorder_FrameValues(int32_t flags);

void InputRecorder_StartRecording(int32_t flags);
void InputRecorder_RecordFrame();
void InputRecorder_Save(const char* name);
// True when the recording was loaded and may be played; a bad one leaves the recorder idle.
bool InputRecorder_Load(const char* name);
void InputRecorder_StartPlayback();
void InputRecorder_PlayFrame();
// The input step: appends this frame while recording, else replays the next one while playing.
void InputRecorder_Frame();
// Frees the buffers and the text; the recorder is idle afterwards (process end, tests).
void InputRecorder_Reset();
