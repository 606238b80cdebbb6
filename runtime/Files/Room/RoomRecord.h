// The ROOM chunk's record layouts and the pointer lists a room keeps of its instance and tile
// records. All numbers are little-endian 32-bit; offsets count from the start of the data file
// (0: none).
//
// A RoomRecordList is one memory-manager block: the count, that many entry pointers, and, for
// lists built at run time, the 48-byte entries themselves after the pointers. Entries of a list
// made by the chunk reader point into the data file.
#pragma once
#include <cstdint>
#include <cstring>

constexpr uint32_t ROOM_RECORD_SIZE = 96;
constexpr uint32_t ROOM_RECORD_BACKGROUND_SIZE = 40;
constexpr uint32_t ROOM_RECORD_VIEW_SIZE = 56;
constexpr uint32_t ROOM_RECORD_ENTRY_SIZE = 48;  // instance and tile records

namespace RoomRecordField {
constexpr uint32_t Name = 0;
constexpr uint32_t Caption = 4;
constexpr uint32_t Width = 8;
constexpr uint32_t Height = 12;
constexpr uint32_t Speed = 16;
constexpr uint32_t Persistent = 20;
constexpr uint32_t BackgroundColour = 24;
constexpr uint32_t ShowBackgroundColour = 28;
constexpr uint32_t CreationCode = 32;
constexpr uint32_t Flags = 36;  // bit 0 views, bit 1 clear view background, bit 2 keep display
constexpr uint32_t Backgrounds = 40;
constexpr uint32_t Views = 44;
constexpr uint32_t Instances = 48;
constexpr uint32_t Tiles = 52;
constexpr uint32_t PhysicsEnabled = 56;
constexpr uint32_t GravityX = 76;
constexpr uint32_t GravityY = 80;
constexpr uint32_t PixelsToMetres = 84;
constexpr uint32_t Layers = 88;     // record version 2 and up
constexpr uint32_t Sequences = 92;  // record version 3 and up
}  // namespace RoomRecordField

constexpr uint32_t ROOM_FLAG_VIEWS_ENABLED = 0x1;
constexpr uint32_t ROOM_FLAG_CLEAR_VIEW_BACKGROUND = 0x2;
constexpr uint32_t ROOM_FLAG_KEEP_DISPLAY_BUFFER = 0x4;

// RoomRecordInstance word positions (bytes).
namespace RoomInstanceField {
constexpr uint32_t X = 0;
constexpr uint32_t Y = 4;
constexpr uint32_t Object = 8;
constexpr uint32_t Id = 12;
constexpr uint32_t CreationCode = 16;
constexpr uint32_t XScale = 20;
constexpr uint32_t YScale = 24;
constexpr uint32_t ImageSpeed = 28;
constexpr uint32_t ImageIndex = 32;
constexpr uint32_t Colour = 36;
constexpr uint32_t Angle = 40;
constexpr uint32_t PreCreateCode = 44;
}  // namespace RoomInstanceField

// RoomRecordTile word positions (bytes).
namespace RoomTileField {
constexpr uint32_t X = 0;
constexpr uint32_t Y = 4;
constexpr uint32_t Background = 8;
constexpr uint32_t SourceX = 12;
constexpr uint32_t SourceY = 16;
constexpr uint32_t Width = 20;
constexpr uint32_t Height = 24;
constexpr uint32_t Depth = 28;
constexpr uint32_t Id = 32;
constexpr uint32_t XScale = 36;
constexpr uint32_t YScale = 40;
constexpr uint32_t Colour = 44;
}  // namespace RoomTileField

struct RoomRecordList {
  int64_t count;
  uint8_t* entries[1];  // `count` entries follow the count (at least one slot is allocated)
};

// A list of `count` pointers with no entry storage (the chunk reader fills the pointers).
RoomRecordList* RoomRecordList_Create(int64_t count);
// A list holding copies of `source`'s entries plus `extra` zeroed entries at the end.
RoomRecordList* RoomRecordList_Copy(const RoomRecordList* source, int64_t extra);
inline int64_t RoomRecordList_Count(const RoomRecordList* list) { return list != nullptr ? list->count : 0; }

inline int32_t RoomRecord_I32(const uint8_t* entry, uint32_t at) {
  int32_t v;
  std::memcpy(&v, entry + at, 4);
  return v;
}
inline uint32_t RoomRecord_U32(const uint8_t* entry, uint32_t at) {
  uint32_t v;
  std::memcpy(&v, entry + at, 4);
  return v;
}
inline float RoomRecord_F32(const uint8_t* entry, uint32_t at) {
  float v;
  std::memcpy(&v, entry + at, 4);
  return v;
}
inline void RoomRecord_SetI32(uint8_t* entry, uint32_t at, int32_t v) { std::memcpy(entry + at, &v, 4); }
inline void RoomRecord_SetF32(uint8_t* entry, uint32_t at, float v) { std::memcpy(entry + at, &v, 4); }
