/*
 * Copies the frame input state to or from fixed-size records, with one field walk serving both
 * directions so that the written and the read layout agree. Opening a file chooses one mode for as
 * long as it stays open: PlayFrame acts only on a playback file and RecordFrame only on a record
 * file. The replay clock starts after a successful open and stops at the close.
 */
#include "runtime/Files/IO/InputRecordFile.h"

#include <cstdio>
#include <cstring>

#include "runtime/Files/IO/InputReplayClock.h"
#include "runtime/Files/IO/InputState.h"
#include "runtime/Files/IO/LoadSaveFOpen.h"
#include "runtime/Files/IO/LoadSavePaths.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/LaunchSettings.h"

namespace {

constexpr int32_t kPathCapacity = 2048;

FILE* g_RecordFile = nullptr;
bool g_Playback = false;  // the open file is a playback file

// Visits one field at a time in record order with its place in the record; `Move` copies in
// one direction.
template <typename Byte, typename Move>
void Fields(Byte* record, Move move) {
  InputFrameState& f = g_InputFrame;
  // Running byte offset: lastChar sits at 0, keyboardString at 4, and so on. The field sizes must
  // add up to IO_RAW_RECORD_SIZE, and adding, resizing or moving a field shifts everything behind
  // it, so existing files would no longer decode correctly.
  int32_t at = 0;
  auto field = [&](void* state, int32_t size) {
    move(record + at, state, size);
    at += size;
  };
  field(&f.lastChar, 4);
  field(f.keyboardString, sizeof f.keyboardString);
  field(&f.lastKey, 4);
  field(&f.currentKey, 4);
  field(f.keyHeld, sizeof f.keyHeld);
  field(f.keyReleased, sizeof f.keyReleased);
  field(f.keyPressed, sizeof f.keyPressed);
  field(f.lastButton, sizeof f.lastButton);
  field(f.currentButton, sizeof f.currentButton);
  field(f.buttonHeld, sizeof f.buttonHeld);
  field(f.buttonReleased, sizeof f.buttonReleased);
  field(f.buttonPressed, sizeof f.buttonPressed);
  field(f.wheelUp, sizeof f.wheelUp);
  field(f.wheelDown, sizeof f.wheelDown);
  field(&f.cursorX, 4);
  field(&f.cursorY, 4);
  field(&f.mouseX, 4);
  field(&f.mouseY, 4);
}

// The resolved path of the command line's name; false (with a message) when it is refused.
bool ResolvePath(const char* name, bool playback, char (&path)[kPathCapacity]) {
  path[0] = 0;
  if (playback) {
    LoadSave_ResolveReadPath(path, kPathCapacity, name);
    // Playback falls back to the write path when the read rules give no path or one with no file
    // behind it, so a recording made earlier under the same name is found.
    if (path[0] == 0 || !File_ExistsUTF8(path)) LoadSave_ResolveWritePath(path, kPathCapacity, name);
  } else {
    LoadSave_ResolveWritePath(path, kPathCapacity, name);
    if (path[0] != 0) File_CreateDirectoriesFor(path);
  }
  return path[0] != 0;
}

}  // namespace

void InputRecordFile_Encode(uint8_t (&record)[IO_RAW_RECORD_SIZE]) {
  Fields(record, [](uint8_t* bytes, const void* state, int32_t size) { std::memcpy(bytes, state, size_t(size)); });
}

void InputRecordFile_Decode(const uint8_t (&record)[IO_RAW_RECORD_SIZE]) {
  Fields(record, [](const uint8_t* bytes, void* state, int32_t size) { std::memcpy(state, bytes, size_t(size)); });
  g_InputFrame.deviceX[0] = g_InputFrame.mouseX;  // device 0 mirrors the mouse
  g_InputFrame.deviceY[0] = g_InputFrame.mouseY;
}

void InputRecordFile_Open() {
  // Closing first means that a second open never leaks the earlier file or leaves its clock
  // running.
  InputRecordFile_Close();
  const LaunchSettings& s = g_LaunchSettings;
  const bool playback = s.playbackFile != nullptr && s.playbackFile[0] != 0;
  const char* name = playback ? s.playbackFile : s.recordFile;
  if (name == nullptr || name[0] == 0) return;
  char path[kPathCapacity];
  // Mode "w+b" empties an existing record file, so each recording starts at the first record.
  if (ResolvePath(name, playback, path)) g_RecordFile = File_OpenUTF8(path, playback ? "rb" : "w+b");
  if (g_RecordFile == nullptr) {
    if (g_DebugConsole) {
      g_DebugConsole->Output("Unable to open input %s file %s\n", playback ? "playback" : "record", name);
    }
    return;
  }
  // setvbuf has to come before any other operation on the stream.
  std::setvbuf(g_RecordFile, nullptr, _IONBF, 0);
  g_Playback = playback;
  InputReplayClock_Start();
}

void InputRecordFile_Close() {
  // An open file implies a started clock, so the pointer is tested before it is cleared, and a
  // repeated close does nothing.
  if (g_RecordFile != nullptr) InputReplayClock_Stop();
  if (g_RecordFile != nullptr) std::fclose(g_RecordFile);
  g_RecordFile = nullptr;
  g_Playback = false;
}

bool InputRecordFile_Playing() { return g_RecordFile != nullptr && g_Playback; }

bool InputRecordFile_PlayFrame() {
  if (!InputRecordFile_Playing()) return false;
  static uint8_t record[IO_RAW_RECORD_SIZE];
  // Only a whole record is decoded. A file of 10300 bytes holds two records of 5146, and the third
  // read gets 8 bytes and leaves g_InputFrame as it was. The result is still true, because the
  // file stays open.
  if (std::fread(record, 1, sizeof record, g_RecordFile) == sizeof record) InputRecordFile_Decode(record);
  return true;
}

void InputRecordFile_RecordFrame() {
  if (g_RecordFile == nullptr || g_Playback) return;
  static uint8_t record[IO_RAW_RECORD_SIZE];
  InputRecordFile_Encode(record);
  std::fwrite(record, 1, sizeof record, g_RecordFile);
  std::fflush(g_RecordFile);
}
