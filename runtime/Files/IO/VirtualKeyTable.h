// Virtual keys: rectangles in GUI coordinates that act as a keyboard key or a mouse button while a
// pointer contact (touch, or the left mouse button) lies inside them. Once per frame the test
// turns the frame's contacts into frame key and button flags, ORed over real input.
//
// Invariants: the table has 128 slots from IO_Init to IO_End; slot i has index i and the script
// handle i + 1; `count` (at most the capacity) is the number of slots in use by the table's
// operations. Only slots 0..31 can be hit: the hit masks have one bit per slot.
#pragma once
#include <cstdint>

class IBuffer;

constexpr int32_t VIRTUAL_KEY_CAPACITY = 128;
constexpr int32_t VIRTUAL_KEY_HIT_SLOTS = 32;
constexpr int16_t VIRTUAL_KEY_IN_USE = 0x1;
constexpr int16_t VIRTUAL_KEY_VISIBLE = 0x2;
constexpr int32_t VIRTUAL_KEY_SAVE_MAGIC = 852;

struct VirtualKeyRecord {
  int16_t flags;
  int16_t index;
  int32_t left, top;
  int32_t right, bottom;  // exclusive: left + width, top + height
  int32_t width, height;
  int32_t reserved[2];
  int32_t key;     // the virtual-key code driven; 0 drives `button` instead
  int32_t button;  // mouse button 1..5 of device 0
};

struct VirtualKeyTable {
  VirtualKeyRecord* records = nullptr;  // null before IO_Init and after IO_End
  int32_t count = 0;
  uint32_t previousHits = 0;  // bit i: slot i was hit in the previous frame
};
extern VirtualKeyTable g_VirtualKeys;

void VirtualKey_CreateTable();
void VirtualKey_FreeTable();

// The first free record, or null.
VirtualKeyRecord* VirtualKey_FindFree();
// Frees slot 0 <= slot < count; other slots do nothing.
void VirtualKey_Delete(int32_t slot);
// Frees every record (each room end).
void VirtualKey_ClearAll();
// The per-frame test, from the input step.
void VirtualKey_Test();
// The white overlay of the visible keys, after each frame and before the present.
void VirtualKey_Draw();

// The saved-game block: magic, count, then each record's fields.
void VirtualKey_SaveState(IBuffer* buffer);
// False, leaving the table as it was, for another magic, a count the table cannot hold, or a
// block that ends early.
bool VirtualKey_LoadState(IBuffer* buffer);
