// Writing the game save image: the five sections in order, to a buffer or to a file in the save
// area (written through a temporary file, so a failed save leaves the old one whole).
#include "runtime/Files/Buffer/BufferTypes.h"
#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/VMDebugSeam.h"
#include "runtime/Files/Code/VariableAccess.h"
#include "runtime/Files/Graphics/Camera.h"
#include "runtime/Files/IO/LoadSave.h"
#include "runtime/Files/IO/VirtualKeyTable.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Room/RoomStateRecord.h"
#include "runtime/Files/Run/GameSave.h"
#include "runtime/Files/Run/GameSaveImage.h"
#include "runtime/Files/Run/GameSaveValues.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Platform/Console.h"

namespace {

constexpr int32_t kSaveBufferSize = 131072;

void SaveInstanceRecord(CInstance* instance, IBuffer* buffer) { instance->SaveState(buffer); }

bool LoadInstanceRecord(CInstance* instance, IBuffer* buffer, bool registerInstance) {
  return instance->LoadState(buffer, registerInstance);
}

}  // namespace

void GameSave_InstallRecordHooks() {
  g_RoomStateHooks.saveInstance = SaveInstanceRecord;
  g_RoomStateHooks.loadInstance = LoadInstanceRecord;
}

void Game_WriteImage(IBuffer* buffer) {
  GameSave_InstallRecordHooks();
  GameSaveHeader_Write(buffer);
  BufferValueSink globals(buffer);
  Variable_SaveGlobals(&globals);
  // Cameras exist from version-2 data on; older images go straight on to the rooms.
  if (LayoutGeneration2) g_CameraManager.SaveState(buffer);
  Room_SaveRunTimeRooms(buffer);
  VirtualKey_SaveState(buffer);
}

void Game_SaveToFile(const char* name) {
  const int32_t index = Buffer_Create(kSaveBufferSize, buffer_grow, 1);
  IBuffer* buffer = Buffer_Get(index);
  if (buffer == nullptr) return;
  Game_WriteImage(buffer);
  if (LayoutGeneration2 && !g_WadHeader.debuggerOff) Debug_QueueMessage(2, "Save game");
  const char* reason = nullptr;
  if (!LoadSave_WriteFile(name, buffer->Data(), buffer->UsedSize(), &reason) && g_DebugConsole) {
    g_DebugConsole->Output("game_save: %s was not written (%s)\n", name ? name : "(no name)",
                           reason ? reason : "refused");
  }
  Buffer_Delete(index);
}

bool Game_SaveToBuffer(int32_t index) {
  IBuffer* buffer = Buffer_Get(index);
  if (buffer == nullptr) return false;
  Game_WriteImage(buffer);
  return true;
}
