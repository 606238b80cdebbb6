// The load queue: game_load and game_load_buffer only queue a buffer, which the frame applies at
// its start. The queue holds buffer indices, not buffers, so a buffer the game deletes before the
// next frame is simply not there to load.
#include "runtime/Files/Buffer/BufferTypes.h"
#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/VMDebugSeam.h"
#include "runtime/Files/IO/LoadSave.h"
#include "runtime/Files/Run/GameSave.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Platform/Console.h"

namespace {

constexpr int32_t kPathCapacity = 1024;

int32_t g_QueuedBuffer = -1;  // the buffer the next frame loads, -1 none
int32_t g_FileBuffer = -1;    // the buffer a file load made, deleted once applied, -1 none

void Warn(const char* format, int32_t number) {
  if (g_DebugConsole) g_DebugConsole->Output(format, number);
}

bool Queue(int32_t index, bool fromFile) {
  if (g_FileBuffer != -1) {
    if (g_DebugConsole) g_DebugConsole->Output("WARNING: Load game being ignored due to load game already queued\n");
    if (fromFile) Buffer_Delete(index);
    return false;
  }
  if (Buffer_Get(index) == nullptr) {
    Warn("WARNING: No buffer available for %d\n", index);
    return false;
  }
  g_QueuedBuffer = index;
  if (fromFile) g_FileBuffer = index;
  if (LayoutGeneration2 && !g_WadHeader.debuggerOff) Debug_QueueMessage(2, "Load game");
  return true;
}

// Deletes the buffer of a file load when the apply ends, however it ends.
class FileBufferRelease {
 public:
  explicit FileBufferRelease(int32_t index) : m_Index(index) {}
  ~FileBufferRelease() {
    if (m_Index != -1) Buffer_Delete(m_Index);
  }
  FileBufferRelease(const FileBufferRelease&) = delete;
  FileBufferRelease& operator=(const FileBufferRelease&) = delete;

 private:
  int32_t m_Index;
};

}  // namespace

void Game_LoadFromFile(const char* name) {
  if (name == nullptr) {
    if (g_DebugConsole) g_DebugConsole->Output("WARNING: Game load failed, null filename passed\n");
    return;
  }
  char path[kPathCapacity] = {};
  LoadSave_ResolveExistingPath(path, kPathCapacity, name);
  int32_t size = 0;
  uint8_t* bytes = path[0] != '\0' ? LoadSave_ReadWholeFile(path, &size) : nullptr;
  if (bytes == nullptr) {
    if (g_DebugConsole) g_DebugConsole->Output("WARNING: Game load failed, %s not found\n", path);
    return;
  }
  Queue(Buffer_CreateFromMemory(bytes, size, true, buffer_grow, 1), true);
}

bool Game_LoadFromBuffer(int32_t buffer) { return Queue(buffer, false); }

bool Game_ApplyQueuedLoad() {
  if (g_QueuedBuffer == -1) return false;
  const int32_t index = g_QueuedBuffer;
  FileBufferRelease release(g_FileBuffer);
  g_QueuedBuffer = -1;
  g_FileBuffer = -1;
  IBuffer* buffer = Buffer_Get(index);
  if (buffer == nullptr) {
    Warn("WARNING: No buffer available for %d\n", index);
    return false;
  }
  if (buffer->Position() != 0) buffer->Seek(0, 0);
  return Game_ReadImage(buffer);
}

void Game_ClearLoadQueue() {
  if (g_FileBuffer != -1) Buffer_Delete(g_FileBuffer);
  g_QueuedBuffer = -1;
  g_FileBuffer = -1;
}
