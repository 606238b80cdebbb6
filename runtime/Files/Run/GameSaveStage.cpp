// Reading a game save image into its staged form. Nothing here changes the running game: the
// header is kept in a record, the globals, cameras and virtual keys are checked where they lie
// (their owners read them later, and cannot fail then), and the rooms are built outside the room
// table, their instances in no id map, object list, layer or spatial index.
#include <initializer_list>

#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/GC.h"
#include "runtime/Files/Code/ObjectContainer.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Graphics/Camera.h"
#include "runtime/Files/IO/VirtualKeyTable.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/RoomStateRecord.h"
#include "runtime/Files/Room/RoomStateRecordIO.h"
#include "runtime/Files/Run/GameSave.h"
#include "runtime/Files/Run/GameSaveImage.h"
#include "runtime/Files/Run/GameSaveValues.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// Two s16 and ten s32 per virtual key.
constexpr int32_t kVirtualKeyBytes = 2 * 2 + 10 * 4;

// The value reader reports through the runtime error routine, which would end the game; while an
// image is staged its faults are refusals, reported once by the stage that found them.
class QuietErrors {
 public:
  QuietErrors() : m_Silenced(g_ErrorSilenced), m_Occurred(g_SilencedErrorOccurred) { g_ErrorSilenced = true; }
  ~QuietErrors() {
    g_ErrorSilenced = m_Silenced;
    g_SilencedErrorOccurred = m_Occurred;
  }
  QuietErrors(const QuietErrors&) = delete;
  QuietErrors& operator=(const QuietErrors&) = delete;

 private:
  bool m_Silenced;
  bool m_Occurred;
};

bool TakeInt32(ValueByteReader* reader, int32_t* out) {
  if (reader->length - reader->position < 4) return false;
  const uint8_t* at = reader->data + reader->position;
  *out = int32_t(uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24);
  reader->position += 4;
  return true;
}

// The globals section: its count must be this game's number of globals, every value must read,
// and the flag array must fit.
bool CheckGlobals(IBuffer* buffer, GameSaveStaged* staged) {
  staged->globalsAt = buffer->Position();
  BufferValueReader bytes(buffer);
  ValueByteReader* reader = bytes.Reader();
  int32_t count;
  if (!TakeInt32(reader, &count)) {
    GameSave_Refuse("the global variables are cut short");
    return false;
  }
  if (count != Variable_GlobalNameCount()) {
    staged->formatChanged = true;
    GameSave_Refuse("the saved game holds %d global variables, this game has %d", count, Variable_GlobalNameCount());
    return false;
  }
  for (int32_t n = 0; n < count; ++n) {
    RValue value;
    value.flags = 0;
    const bool read = RValue_ReadSerialised(&value, reader);
    RValue_FreeIfRef(&value);
    if (!read) {
      GameSave_Refuse("global variable %d is damaged (at byte %d)", n, staged->globalsAt + int32_t(reader->position));
      return false;
    }
  }
  int32_t flagCount;
  if (!TakeInt32(reader, &flagCount) || flagCount < 0 || uint32_t(flagCount) > (reader->length - reader->position) / 4) {
    GameSave_Refuse("the global variables' flags are cut short or damaged");
    return false;
  }
  reader->position += uint32_t(flagCount) * 4;
  bytes.Finish();
  return true;
}

// The camera section is read into a table of its own, then dropped.
bool CheckCameras(IBuffer* buffer, GameSaveStaged* staged) {
  staged->camerasAt = buffer->Position();
  CCameraManager scratch;
  const bool read = scratch.LoadState(buffer);
  scratch.Free();
  if (!read) GameSave_Refuse("the cameras are damaged");
  return read;
}

bool StageRooms(IBuffer* buffer, GameSaveStaged* staged) {
  StateReader in(buffer);
  int32_t count;
  if (!in.Count(&count, 4, "the room table's slot count") || !in.Int(&staged->lastInstanceId) ||
      !in.Int(&staged->lastTileId)) {
    GameSave_Refuse("the room table is cut short or damaged");
    return false;
  }
  staged->rooms = static_cast<CRoom**>(KV_ALLOC_CLEAR(sizeof(CRoom*) * size_t(count > 0 ? count : 1)));
  staged->roomCount = count;
  for (int32_t index = 0; index < count; ++index) {
    bool present;
    if (!in.Flag(&present)) {
      GameSave_Refuse("the room table is cut short at slot %d", index);
      return false;
    }
    if (!present) continue;
    // The room is staged before it is read, so a room read halfway is freed with the rest.
    staged->rooms[index] = new CRoom();
    if (!Room_LoadState(staged->rooms[index], buffer, false)) {
      GameSave_Refuse("room %d of the saved game is damaged", index);
      return false;
    }
  }
  return true;
}

bool CheckVirtualKeys(IBuffer* buffer, GameSaveStaged* staged) {
  staged->virtualKeysAt = buffer->Position();
  StateReader in(buffer);
  int32_t magic, count;
  if (!in.Int(&magic) || magic != VIRTUAL_KEY_SAVE_MAGIC ||
      !in.Count(&count, kVirtualKeyBytes, "the virtual key count") || count > VIRTUAL_KEY_CAPACITY) {
    GameSave_Refuse("the virtual keys are missing or damaged");
    return false;
  }
  buffer->Seek(1, count * kVirtualKeyBytes);
  return true;
}

// Frees a staged room's instances without any event: they are in no id map, object list or layer,
// and another instance of the running game may carry the same id.
void FreeStagedRoom(CRoom* room) {
  if (LayoutGeneration2) {
    for (RoomView* view : room->views) view->cameraId = -1;
  }
  for (CInstance** first : {&room->activeFirst, &room->deactivatedFirst}) {
    while (CInstance* instance = *first) {
      room->UnlinkInstance(instance);
      if (GC_IsEnabled()) {
        instance->RemoveFromRoom();
        GC_RemoveFromObjectContainer(instance);
      } else {
        delete instance;
      }
    }
  }
  delete room;
}

}  // namespace

bool GameSave_Stage(IBuffer* buffer, GameSaveStaged* staged) {
  GameSave_InstallRecordHooks();
  QuietErrors quiet;
  return GameSaveHeader_Read(buffer, &staged->header) && CheckGlobals(buffer, staged) &&
         (!LayoutGeneration2 || CheckCameras(buffer, staged)) && StageRooms(buffer, staged) &&
         CheckVirtualKeys(buffer, staged);
}

void GameSave_FreeStaged(GameSaveStaged* staged) {
  GameSaveHeader_Free(&staged->header);
  for (int32_t index = 0; index < staged->roomCount; ++index) {
    if (staged->rooms[index] != nullptr) FreeStagedRoom(staged->rooms[index]);
  }
  KV_FREE(staged->rooms);
  staged->rooms = nullptr;
  staged->roomCount = 0;
}
