// The raw input file of the command line: "-record <file>" writes the whole frame input state
// to it every frame, "-playback <file>" reads it back in place of the devices. The file has no
// header: frame records of IO_RAW_RECORD_SIZE bytes back to back, little-endian, in the field
// order of InputFrameState (keyboard, mouse devices, cursor, device 0's position).
// While a file is open the game runs on the clock of frames (InputReplayClock.h). Main thread only.
#pragma once
#include <cstdint>

constexpr int32_t IO_RAW_RECORD_SIZE = 5146;

// IO_Init: opens the playback file (which wins over a record file) or the record file named on
// the command line. A record file is resolved by the write rules (into the save area); a
// playback file by the read rules, else in the save area.
void InputRecordFile_Open();
void InputRecordFile_Close();
// True while a playback file is open: the replay stands in for the player's window, so the game
// sees that window focused (the records carry no focus; input came only while it had it).
bool InputRecordFile_Playing();
// The input step, in place of the latch: true while a playback file is open. A whole record
// replaces the frame state; at the end of the file (or a short record) nothing is read.
bool InputRecordFile_PlayFrame();
// The input step's last act: writes this frame's record and flushes it.
void InputRecordFile_RecordFrame();

// The record of the frame state, and the frame state from a record.
void InputRecordFile_Encode(uint8_t (&record)[IO_RAW_RECORD_SIZE]);
void InputRecordFile_Decode(const uint8_t (&record)[IO_RAW_RECORD_SIZE]);
