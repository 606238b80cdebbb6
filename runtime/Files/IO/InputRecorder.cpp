/*
 * Records input frames as 32-bit values in a growing buffer and plays them back over g_InputFrame.
 * StartRecording writes a header with the random state, RecordFrame appends a block per frame, and
 * Save fills in the frame count, compresses and writes the file. Load unpacks it, checks the
 * header and restores the random state, after which StartPlayback lets PlayFrame consume the
 * blocks. Both directions share g_InputRecorder and the same field walk, and neither can be
 * started while the other runs.
 */
#include "runtime/Files/IO/InputRecorder.h"


#include "runtime/Files/Base/Random.h"
#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/IO/AsyncEventList.h"
#include "runtime/Files/IO/InputState.h"
#include "runtime/Files/IO/LoadSave.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

InputRecorder g_InputRecorder;

namespace {

constexpr int32_t kEventSystem = 75;
// The play buffer counts as played out this many bytes before its end.
constexpr int32_t kPlayEndMargin = 16;
// version, seed, index, 16 words, reserved, frame count, flags.
constexpr int32_t kHeaderValues = 22;
// The largest result InputRecorder_FrameValues can give, which sizes the static block in
// InputRecorder_PlayFrame for any flags.
constexpr int32_t kMaxFrameValues = IO_DEVICE_COUNT * INPUT_RECORD_DEVICE_VALUES +
                                    INPUT_RECORD_KEYBOARD_VALUES;

// The debug console, or one that drops the text while there is none.
tagIConsole& Console() {
  static DummyConsole none;
  return g_DebugConsole != nullptr ? *g_DebugConsole : none;
}

// The all-devices flag wins when both device flags are set.
int32_t DeviceCount(int32_t flags) {
  if (flags & INPUT_RECORD_ALL_DEVICES) return IO_DEVICE_COUNT;
  return (flags & INPUT_RECORD_DEVICE0) ? 1 : 0;
}

void WriteS32(IBuffer* buffer, int32_t value) {
  buffer->Write(buffer_s32, Buffer_EncodeInteger(buffer_s32, value));
}
void WriteU32(IBuffer* buffer, uint32_t value) {
  buffer->Write(buffer_u32, Buffer_EncodeInteger(buffer_u32, value));
}
// A failed read yields 0, so a truncated buffer gives zeros and not leftover values.
int64_t ReadNumber(IBuffer* buffer, int32_t type) {
  BufferValue value;
  return buffer->Read(type, &value) == 0 ? value.integer : 0;
}

// Gathers (record) or scatters (play) one frame block; `Move(value&)` does one s32.
template <typename Move>
void FrameBlock(int32_t flags, Move move) {
  InputFrameState& f = g_InputFrame;
  const int32_t devices = DeviceCount(flags);
  // Widens a byte flag to one s32 for the move and stores it back as 0 or 1. The write-back
  // happens while recording too, so a flag of 5 is recorded as 5 but becomes 1 in the frame state.
  auto flag = [&](uint8_t& byte) {
    int32_t v = byte;
    move(v);
    byte = uint8_t(v != 0);
  };
  // This order is the file format. Each device takes 4 + 3 * IO_BUTTON_COUNT + 2 values, which
  // must match INPUT_RECORD_DEVICE_VALUES because the size of a block is computed from that
  // constant.
  for (int32_t j = 0; j < devices; ++j) {
    move(f.deviceX[j]);
    move(f.deviceY[j]);
    move(f.lastButton[j]);
    move(f.currentButton[j]);
    for (int32_t b = 0; b < IO_BUTTON_COUNT; ++b) {
      flag(f.buttonHeld[j][b]);
      flag(f.buttonReleased[j][b]);
      flag(f.buttonPressed[j][b]);
    }
    flag(f.wheelUp[j]);
    flag(f.wheelDown[j]);
  }
  // The keyboard part takes 2 + 3 * IO_KEY_COUNT + 3 values and must match
  // INPUT_RECORD_KEYBOARD_VALUES in the same way.
  if (flags & INPUT_RECORD_KEYBOARD) {
    move(f.lastKey);
    move(f.currentKey);
    for (int32_t k = 0; k < IO_KEY_COUNT; ++k) {
      flag(f.keyHeld[k]);
      flag(f.keyReleased[k]);
      flag(f.keyPressed[k]);
    }
    flag(f.spareAnyPressed);
    flag(f.spareAnyReleased);
    flag(f.spareAnyHeld);
  }
}

// An index of -1 means no buffer, so calling this twice deletes nothing twice.
void ForgetPlayBuffer() {
  if (g_InputRecorder.playBuffer >= 0) Buffer_Delete(g_InputRecorder.playBuffer);
  g_InputRecorder.playBuffer = -1;
  g_InputRecorder.playSize = 0;
}

void StopPlayback(int32_t size) {
  Console().Output("Ending playback as we have reached the end of the buffer %d\n", size);
  g_InputRecorder.playing = false;
  AsyncEvent_PostMap(DS_CreateMapFromPairs(1, "type", 0.0, "ReplayPlaybackStopped"), kEventSystem);
}

// Reads the header after the version; false when it does not fit what was read.
bool ReadHeader(IBuffer* buffer, int32_t size) {
  InputRecorder& r = g_InputRecorder;
  // The 22 values take 88 bytes, so at least 89 are needed.
  if (size <= kHeaderValues * 4) return false;  // the text takes at least its terminator
  // The header is read into locals first. Neither the random generator nor the recorder changes
  // until the checks have passed, so a refused file leaves both as they were.
  RandomState random{};
  random.seed = uint32_t(ReadNumber(buffer, buffer_u32));
  random.index = int32_t(ReadNumber(buffer, buffer_u32));
  for (uint32_t& word : random.state) word = uint32_t(ReadNumber(buffer, buffer_u32));
  ReadNumber(buffer, buffer_s32);  // reserved
  const int32_t frames = int32_t(ReadNumber(buffer, buffer_s32));
  const int32_t flags = int32_t(ReadNumber(buffer, buffer_s32));
  char* text = buffer->ReadStringCopy();
  // The product is taken in 64 bits so that a huge frame count can't wrap round and pass the
  // check. For example, 100 frames of 50 values need 20000 bytes after the text.
  const int64_t blocks = int64_t(frames) * InputRecorder_FrameValues(flags) * 4;
  // The index must lie in 0..15 because the state has 16 words.
  if (text == nullptr || frames < 0 || random.index < 0 || random.index > 15 ||
      blocks > int64_t(size) - buffer->Position()) {
    KV_FREE(text);
    return false;
  }
  Random_RestoreState(&random);
  r.frameCount = frames;
  r.flags = flags;
  // The recorder owns its text, so the old copy is freed before the new one replaces it.
  KV_FREE(r.text);
  r.text = text;
  return true;
}

// The file by the read rules, else from the save area; null when neither has it.
uint8_t* ReadRecordingFile(const char* name, int32_t* size) {
  if (uint8_t* data = LoadSave_ReadFile(name, size)) return data;
  return LoadSave_ReadSaveFile(name, size);
}

}  // namespace

// Counts s32 values, not bytes; multiply by 4 for the size in the file.
int32_t InputRecorder_FrameValues(int32_t flags) {
  return DeviceCount(flags) * INPUT_RECORD_DEVICE_VALUES +
         ((flags & INPUT_RECORD_KEYBOARD) ? INPUT_RECORD_KEYBOARD_VALUES : 0);
}

void InputRecorder_StartRecording(int32_t flags) {
  InputRecorder& r = g_InputRecorder;
  if (r.playing) return Console().Output("Input already playing back, can't record\n");
  if (r.recording) return Console().Output("Input already recording, can't record\n");
  if (r.recordBuffer >= 0) return Console().Output("Record buffer already set, can't record\n");
  r.recordBuffer = Buffer_Create(1024, buffer_grow, 1);
  IBuffer* buffer = Buffer_Get(r.recordBuffer);
  if (buffer == nullptr) {
    r.recordBuffer = -1;
    return;
  }
  r.recording = true;
  r.flags = flags;
  r.frameCount = 0;
  RandomState random{};
  Random_SaveState(&random);
  WriteS32(buffer, INPUT_RECORDING_VERSION);
  WriteU32(buffer, random.seed);
  WriteU32(buffer, uint32_t(random.index));
  for (uint32_t word : random.state) WriteU32(buffer, word);
  WriteS32(buffer, 0);  // reserved
  // Remembers where the count goes, since it is known only at the end. Twenty values come before
  // it, which puts it at byte 80, and Save overwrites the 0 written here.
  r.frameCountAt = buffer->Position();
  WriteS32(buffer, 0);
  WriteS32(buffer, flags);
  buffer->WriteString(r.text);
  r.handledFrames = 0;
}

void InputRecorder_RecordFrame() {
  InputRecorder& r = g_InputRecorder;
  if (!r.recording) return Console().Output("Not recording, can't record frame\n");
  IBuffer* buffer = Buffer_Get(r.recordBuffer);
  if (buffer == nullptr) return Console().Output("Unable to find RecordBuffer, can't record frame\n");
  // The flags were fixed when recording started, so the blocks are all of one size and need no
  // marks between them.
  FrameBlock(r.flags, [buffer](int32_t& value) { WriteS32(buffer, value); });
  ++r.frameCount;
  ++r.handledFrames;
}

void InputRecorder_Save(const char* name) {
  InputRecorder& r = g_InputRecorder;
  r.recording = false;
  IBuffer* buffer = Buffer_Get(r.recordBuffer);
  if (buffer == nullptr) return Console().Output("Unable to find RecordBuffer, can't save recording\n");
  // The end is taken before seeking back to the count, because afterwards the position no longer
  // tells how much was recorded.
  const int32_t end = buffer->Position();
  buffer->Seek(0, r.frameCountAt);
  WriteS32(buffer, r.frameCount);
  buffer->Seek(0, end);
  int32_t length = 0;
  uint8_t* packed = buffer->Compress(0, end, &length);
  if (packed == nullptr) {
    Console().Output("Unable to Compress buffer\n");
  } else {
    // The write goes through a temporary file: a failed save leaves an older recording whole.
    const char* reason = "";
    if (!LoadSave_WriteFile(name, packed, length, &reason)) {
      Console().Output("Unable to save input playback %s: %s\n", name ? name : "(null)", reason);
    }
    KV_FREE(packed);
  }
  // The buffer is dropped whether or not the write succeeded, which clears the way for a new
  // recording.
  Buffer_Delete(r.recordBuffer);
  r.recordBuffer = -1;
}

bool InputRecorder_Load(const char* name) {
  InputRecorder& r = g_InputRecorder;
  int32_t fileSize = 0;
  uint8_t* file = name != nullptr ? ReadRecordingFile(name, &fileSize) : nullptr;
  int32_t size = 0;
  uint8_t* data = nullptr;
  if (file != nullptr) {
    IBuffer packed;
    packed.InitOverMemory(file, fileSize, buffer_grow, 1, true);
    packed.RaiseUsedSize(fileSize);
    data = packed.Decompress(&size, INPUT_RECORDING_MAX_BYTES);
  }
  const int32_t index = data != nullptr ? Buffer_CreateFromMemory(data, size, true, buffer_grow, 1) : -1;
  IBuffer* buffer = Buffer_Get(index);
  if (buffer == nullptr) {
    // Once a buffer has been created it holds `data`, so the memory is freed here only when there
    // is no index.
    if (data != nullptr && index < 0) KV_FREE(data);
    Console().Output("Unable to load file unable to playback input %s\n", name ? name : "(null)");
    return false;
  }
  // The earlier play buffer goes only after the new file has been unpacked. A missing or
  // unreadable file therefore leaves a loaded recording in place, while a wrong version or header
  // from here on leaves none.
  ForgetPlayBuffer();
  r.playBuffer = index;
  // The version must be read first: ReadHeader carries on from the position behind it.
  const int32_t version = int32_t(ReadNumber(buffer, buffer_s32));
  if (version != INPUT_RECORDING_VERSION) {
    Console().Output("Version mismatch in input playback %d to %d \n", version, INPUT_RECORDING_VERSION);
    ForgetPlayBuffer();
    return false;
  }
  if (!ReadHeader(buffer, size)) {
    Console().Output("Unable to load file unable to playback input %s\n", name);
    ForgetPlayBuffer();
    return false;
  }
  r.playSize = size;
  r.handledFrames = 0;
  Console().Output("Found input playback of %d frames \n", r.frameCount);
  return true;
}

// Only the flag changes. The read position and handledFrames stay where Load or earlier frames
// left them, so playing from the start needs a fresh Load.
void InputRecorder_StartPlayback() {
  InputRecorder& r = g_InputRecorder;
  if (r.playing) return Console().Output("Input already playing back\n");
  if (r.recording) return Console().Output("Input already recording, can't playback\n");
  r.playing = true;
}

void InputRecorder_PlayFrame() {
  InputRecorder& r = g_InputRecorder;
  if (r.recording) return Console().Output("Recording, can't playback frame\n");
  IBuffer* buffer = Buffer_Get(r.playBuffer);
  if (buffer == nullptr) return Console().Output("Unable to find PlayBuffer, can't playback frame\n");
  // Whichever limit comes first ends playback. With a playSize of 5000 that is position 4984 or
  // beyond, or earlier if frameCount frames have been played.
  if (buffer->Position() >= r.playSize - kPlayEndMargin || r.handledFrames >= r.frameCount) {
    return StopPlayback(r.playSize);
  }
  static int32_t block[kMaxFrameValues];
  const int32_t values = InputRecorder_FrameValues(r.flags);
  buffer->ReadBytes(block, values, 4);
  int32_t at = 0;
  FrameBlock(r.flags, [&at](int32_t& value) {
    // The block holds raw little-endian bytes, so each value is assembled from them and the result
    // does not depend on the machine's byte order. `at` advances once per value, in the order used
    // for recording.
    value = int32_t(Buffer_LoadLittleEndian(reinterpret_cast<const uint8_t*>(&block[at++]), 4));
  });
  // A keyboard-only recording has no device values, so the mouse position is left alone.
  if (DeviceCount(r.flags) > 0) {
    g_InputFrame.mouseX = g_InputFrame.deviceX[0];  // the mouse is device 0
    g_InputFrame.mouseY = g_InputFrame.deviceY[0];
  }
  ++r.handledFrames;
}

void InputRecorder_Frame() {
  if (g_InputRecorder.recording) {
    InputRecorder_RecordFrame();
  } else if (g_InputRecorder.playing) {
    InputRecorder_PlayFrame();
  }
}

// Buffers and text are released before the assignment, which overwrites the only indices and the
// pointer to them. Unlike StopPlayback, this posts no event.
void InputRecorder_Reset() {
  InputRecorder& r = g_InputRecorder;
  if (r.recordBuffer >= 0) Buffer_Delete(r.recordBuffer);
  ForgetPlayBuffer();
  KV_FREE(r.text);
  r = InputRecorder{};
}
