// The ROOM chunk: a pointer list of room records, one per room index (0: an empty index), each
// record with pointer lists of its backgrounds, views, instances and tiles.
//
// Every offset and count taken from the file is checked against the image before it is read; a
// failed check is a load error that names the room and the part of its record that was wrong.
#include <cstdio>

#include "runtime/Files/Code/CompiledCodeEntry.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/RoomHooks.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

constexpr uint32_t kVersionPhysics = 6;
constexpr int32_t kRecordVersionLayers = 2;
constexpr int32_t kRecordVersionSequences = 3;

// Names the room and the part of its record in every load error.
class RecordReader {
 public:
  RecordReader(const WadChunk& chunk, const uint8_t* record, const char* roomName)
      : chunk_(chunk), record_(record), room_(roomName != nullptr ? roomName : "<unnamed>") {}

  uint32_t U32(uint32_t field) const { return RoomRecord_U32(record_, field); }
  int32_t I32(uint32_t field) const { return RoomRecord_I32(record_, field); }
  float F32(uint32_t field) const { return RoomRecord_F32(record_, field); }

  // The pointer list at a record field (offset 0: an empty list), with every entry of
  // `entrySize` bytes checked; answers the count and the file offset of the first pointer.
  bool List(uint32_t field, uint32_t entrySize, const char* what, uint32_t* count, uint32_t* pointersAt) const {
    *count = 0;
    *pointersAt = 0;
    const uint32_t listAt = U32(field);
    if (listAt == 0) return true;
    char label[160];
    std::snprintf(label, sizeof label, "room %s: %s list", room_, what);
    if (!chunk_.FileU32(listAt, count, label)) return false;
    if (!chunk_.CheckFileRange(listAt + 4, uint64_t(*count) * 4, label)) return false;
    *pointersAt = listAt + 4;
    std::snprintf(label, sizeof label, "room %s: %s record", room_, what);
    for (uint32_t i = 0; i < *count; ++i) {
      if (!chunk_.CheckFileRange(Entry(*pointersAt, i), entrySize, label)) return false;
    }
    return true;
  }

  // A float field the room keeps as an int32: one that is not a number or lies outside the int32
  // range is a load error.
  bool FloatAsInt(uint32_t field, const char* what, int32_t* out) const {
    const float value = F32(field);
    if (!(value >= -2147483648.0f && value < 2147483648.0f)) {
      return Wad_Fail(chunk_.tag, "room %s: %s %g is out of range", room_, what, double(value));
    }
    *out = static_cast<int32_t>(value);
    return true;
  }

  uint32_t Entry(uint32_t pointersAt, uint32_t i) const { return Wad_LoadU32(chunk_.image + pointersAt + i * 4); }

  bool Text(uint32_t field, const char* what, const char** out) const {
    char label[160];
    std::snprintf(label, sizeof label, "room %s: %s", room_, what);
    return chunk_.String(U32(field), out, label);
  }

 private:
  const WadChunk& chunk_;
  const uint8_t* record_;
  const char* room_;
};

char* CopyName(const WadChunk& chunk, uint32_t recordAt, bool* ok) {
  const char* name = nullptr;
  char label[64];
  std::snprintf(label, sizeof label, "room record at file offset %u: name", recordAt);
  *ok = chunk.String(Wad_LoadU32(chunk.image + recordAt + RoomRecordField::Name), &name, label);
  return Wad_CopyText(name);
}

// The code-table index for a code id; -1 stays "no code" without taking a table slot.
int32_t CodeTableIndex(int32_t codeId) { return codeId == -1 ? -1 : Code_Add(codeId, 0); }

void ReadBackground(RoomBackground* background, const uint8_t* at, int32_t roomWidth, int32_t roomHeight) {
  background->visible = RoomRecord_U32(at, 0) != 0;
  background->foreground = RoomRecord_U32(at, 4) != 0;
  background->index = RoomRecord_I32(at, 8);
  background->x = static_cast<float>(RoomRecord_I32(at, 12));
  background->y = static_cast<float>(RoomRecord_I32(at, 16));
  background->tileX = RoomRecord_U32(at, 20) != 0;
  background->tileY = RoomRecord_U32(at, 24) != 0;
  background->speedX = static_cast<float>(RoomRecord_I32(at, 28));
  background->speedY = static_cast<float>(RoomRecord_I32(at, 32));
  background->blend = 0xFFFFFF;
  background->alpha = 1.0f;
  int32_t width = 0;
  int32_t height = 0;
  if (RoomRecord_U32(at, 36) == 0 || g_RoomHooks.backgroundSize == nullptr ||
      !g_RoomHooks.backgroundSize(background->index, &width, &height)) {
    return;
  }
  if (width > 0) background->xScale = static_cast<float>(roomWidth) / static_cast<float>(width);
  if (height > 0) background->yScale = static_cast<float>(roomHeight) / static_cast<float>(height);
}

void ReadView(RoomView* view, const uint8_t* at) {
  view->visible = RoomRecord_U32(at, 0) != 0;
  view->viewX = static_cast<float>(RoomRecord_I32(at, 4));
  view->viewY = static_cast<float>(RoomRecord_I32(at, 8));
  view->viewWidth = static_cast<float>(RoomRecord_I32(at, 12));
  view->viewHeight = static_cast<float>(RoomRecord_I32(at, 16));
  view->portX = RoomRecord_I32(at, 20);
  view->portY = RoomRecord_I32(at, 24);
  view->portWidth = RoomRecord_I32(at, 28);
  view->portHeight = RoomRecord_I32(at, 32);
  view->borderX = RoomRecord_I32(at, 36);
  view->borderY = RoomRecord_I32(at, 40);
  view->speedX = RoomRecord_I32(at, 44);
  view->speedY = RoomRecord_I32(at, 48);
  view->followedObject = RoomRecord_I32(at, 52);
  view->angle = 0;
  if (LayoutGeneration2 && g_RoomHooks.createCameraFromView != nullptr) {
    view->cameraId = g_RoomHooks.createCameraFromView(*view);
  }
}

bool ReadPhysics(CRoom* room, const RecordReader& r) {
  namespace F = RoomRecordField;
  room->physicsWorldEnabled = r.U32(F::PhysicsEnabled) != 0;
  if (!r.FloatAsInt(F::GravityX, "gravity x", &room->gravityX) ||
      !r.FloatAsInt(F::GravityY, "gravity y", &room->gravityY)) {
    return false;
  }
  room->pixelsToMetres = r.F32(F::PixelsToMetres);
  if (!room->physicsWorldEnabled || g_RoomHooks.createPhysicsWorld == nullptr) return true;
  const int32_t frameRate = LayoutGeneration2 ? static_cast<int32_t>(g_GameSpeed.fps) : room->speed;
  room->physicsWorld = g_RoomHooks.createPhysicsWorld(room->pixelsToMetres, frameRate);
  if (room->physicsWorld != nullptr && g_RoomHooks.setPhysicsGravity != nullptr) {
    g_RoomHooks.setPhysicsGravity(room->physicsWorld, static_cast<float>(room->gravityX),
                                  static_cast<float>(room->gravityY));
  }
  return true;
}

}  // namespace

bool CRoom::LoadFromChunk(const WadChunk& chunk, uint32_t recordAt) {
  namespace F = RoomRecordField;
  Clear();
  FreeRecordLists();
  ownsRecord = false;
  record = chunk.image + recordAt;
  dataBase = chunk.image;

  bool nameOk = true;
  KV_FREE(name);
  name = CopyName(chunk, recordAt, &nameOk);
  if (!nameOk) return false;
  const RecordReader r(chunk, record, name);
  const char* captionText = nullptr;
  if (!r.Text(F::Caption, "caption", &captionText)) return false;
  caption = Wad_CopyText(captionText);

  width = r.I32(F::Width);
  height = r.I32(F::Height);
  speed = r.I32(F::Speed);
  persistent = r.U32(F::Persistent) != 0;
  backgroundColour = r.U32(F::BackgroundColour);
  showBackgroundColour = r.U32(F::ShowBackgroundColour) != 0;
  creationCodeText = Wad_CopyText("");
  const int32_t codeId = r.I32(F::CreationCode);
  creationCode = codeId == -1 ? nullptr : Code_GetCode(Code_Add(codeId, 0));

  const uint32_t flags = r.U32(F::Flags);
  viewsEnabled = (flags & ROOM_FLAG_VIEWS_ENABLED) != 0;
  clearViewBackground = (flags & ROOM_FLAG_CLEAR_VIEW_BACKGROUND) != 0;
  clearDisplayBuffer = (flags & ROOM_FLAG_KEEP_DISPLAY_BUFFER) == 0;
  const int32_t recordVersion = static_cast<int16_t>(flags >> 16);

  if (chunk.formatVersion >= kVersionPhysics && !ReadPhysics(this, r)) return false;

  uint32_t count;
  uint32_t pointersAt;
  if (!r.List(F::Backgrounds, ROOM_RECORD_BACKGROUND_SIZE, "background", &count, &pointersAt)) return false;
  for (uint32_t i = 0; i < count && i < uint32_t(ROOM_BACKGROUND_COUNT); ++i) {
    ReadBackground(backgrounds[i], chunk.image + r.Entry(pointersAt, i), width, height);
  }
  if (!r.List(F::Views, ROOM_RECORD_VIEW_SIZE, "view", &count, &pointersAt)) return false;
  for (uint32_t i = 0; i < count && i < uint32_t(ROOM_VIEW_COUNT); ++i) {
    ReadView(views[i], chunk.image + r.Entry(pointersAt, i));
  }

  if (!r.List(F::Instances, ROOM_RECORD_ENTRY_SIZE, "instance", &count, &pointersAt)) return false;
  if (count == 0) {
    Wad_StoreU32(record + F::Instances, 0);
  } else {
    recordInstances = RoomRecordList_Create(count);
    ownsRecordInstances = true;
    // Every entry is found before any is rewritten: an entry may lie over the pointer list, and
    // its rewritten code fields would move the later (range-checked) pointers anywhere.
    for (uint32_t i = 0; i < count; ++i) recordInstances->entries[i] = chunk.image + r.Entry(pointersAt, i);
    for (uint32_t i = 0; i < count; ++i) {
      uint8_t* entry = recordInstances->entries[i];
      RoomRecord_SetI32(entry, RoomInstanceField::CreationCode,
                        CodeTableIndex(RoomRecord_I32(entry, RoomInstanceField::CreationCode)));
      RoomRecord_SetI32(entry, RoomInstanceField::PreCreateCode,
                        CodeTableIndex(RoomRecord_I32(entry, RoomInstanceField::PreCreateCode)));
    }
  }

  if (!r.List(F::Tiles, ROOM_RECORD_ENTRY_SIZE, "tile", &count, &pointersAt)) return false;
  // The tiles are made when the room starts; until then the definition holds none (the record
  // list keeps their count).
  tileCount = 0;
  recordTiles = RoomRecordList_Create(count);
  ownsRecordTiles = true;
  for (uint32_t i = 0; i < count; ++i) recordTiles->entries[i] = chunk.image + r.Entry(pointersAt, i);

  if (recordVersion >= kRecordVersionLayers && g_RoomHooks.loadLayers != nullptr &&
      !g_RoomHooks.loadLayers(this, chunk, r.U32(F::Layers))) {
    return false;
  }
  if (recordVersion >= kRecordVersionSequences && g_RoomHooks.loadSequences != nullptr &&
      !g_RoomHooks.loadSequences(this, chunk, r.U32(F::Sequences))) {
    return false;
  }
  return true;
}
