// The virtual-key block of a saved game: s32 magic 852, s32 record count, then per record s16
// flags, s16 index and ten s32 (left, top, right, bottom, width, height, two reserved, key,
// button).
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/IO/VirtualKeyTable.h"

namespace {

constexpr int32_t kRecordWords = 10;

void WriteInt(IBuffer* buffer, int32_t type, int32_t value) {
  buffer->Write(type, Buffer_EncodeInteger(type, value));
}

bool ReadInt(IBuffer* buffer, int32_t type, int32_t* value) {
  BufferValue read;
  // A failed read or a real value counts as a bad block. The output is written only on success.
  if (buffer->Read(type, &read) != 0 || read.kind == BufferValueKind::Real) return false;
  *value = int32_t(read.integer);
  return true;
}

void ToWords(const VirtualKeyRecord& r, int32_t (&w)[kRecordWords]) {
  // This order is the saved layout, and FromWords must take the words back in the same one;
  // changing either alone would mix up fields in existing saves.
  const int32_t words[kRecordWords] = {r.left,  r.top,         r.right,       r.bottom, r.width,
                                       r.height, r.reserved[0], r.reserved[1], r.key,    r.button};
  for (int32_t i = 0; i < kRecordWords; ++i) w[i] = words[i];
}

void FromWords(const int32_t (&w)[kRecordWords], VirtualKeyRecord* r) {
  r->left = w[0];
  r->top = w[1];
  r->right = w[2];
  r->bottom = w[3];
  r->width = w[4];
  r->height = w[5];
  r->reserved[0] = w[6];
  r->reserved[1] = w[7];
  r->key = w[8];
  r->button = w[9];
}

}  // namespace

void VirtualKey_SaveState(IBuffer* buffer) {
  // Without a table the block is still written with a count of 0, so the reader finds a
  // well-formed block.
  const int32_t count = g_VirtualKeys.records ? g_VirtualKeys.count : 0;
  WriteInt(buffer, buffer_s32, VIRTUAL_KEY_SAVE_MAGIC);
  WriteInt(buffer, buffer_s32, count);
  for (int32_t i = 0; i < count; ++i) {
    const VirtualKeyRecord& r = g_VirtualKeys.records[i];
    WriteInt(buffer, buffer_s16, r.flags);
    WriteInt(buffer, buffer_s16, r.index);
    int32_t words[kRecordWords];
    ToWords(r, words);
    for (int32_t w = 0; w < kRecordWords; ++w) WriteInt(buffer, buffer_s32, words[w]);
  }
}

// Reads the whole block before it touches the table, so a bad block changes nothing.
bool VirtualKey_LoadState(IBuffer* buffer) {
  int32_t magic, count;
  if (!ReadInt(buffer, buffer_s32, &magic) || magic != VIRTUAL_KEY_SAVE_MAGIC) return false;
  // The count is checked before the loop because it indexes a local array of VIRTUAL_KEY_CAPACITY
  // records.
  if (!ReadInt(buffer, buffer_s32, &count) || count < 0 || count > VIRTUAL_KEY_CAPACITY)
    return false;
  // Records gather here first; a return from inside the loop drops them and leaves the live table
  // alone.
  VirtualKeyRecord loaded[VIRTUAL_KEY_CAPACITY] = {};
  for (int32_t i = 0; i < count; ++i) {
    int32_t flags, index;
    if (!ReadInt(buffer, buffer_s16, &flags) || !ReadInt(buffer, buffer_s16, &index)) return false;
    loaded[i].flags = int16_t(flags);
    loaded[i].index = int16_t(index);
    int32_t words[kRecordWords];
    for (int32_t w = 0; w < kRecordWords; ++w) {
      if (!ReadInt(buffer, buffer_s32, &words[w])) return false;
    }
    FromWords(words, &loaded[i]);
  }
  // Creating the table also sets its count to the full capacity, so the loaded count has to be
  // stored after this call.
  if (!g_VirtualKeys.records) VirtualKey_CreateTable();
  for (int32_t i = 0; i < VIRTUAL_KEY_CAPACITY; ++i) {
    // Slots past the loaded ones are cleared and given their own position as index, as in a new
    // table. With a count of 3, slots 0 to 2 come from the block and slot 3 onwards are empty.
    g_VirtualKeys.records[i] = i < count ? loaded[i] : VirtualKeyRecord{};
    if (i >= count) g_VirtualKeys.records[i].index = int16_t(i);
  }
  // From here on, searches, deletes and drawing reach only this many slots, so a smaller saved
  // count also limits where VirtualKey_FindFree looks.
  g_VirtualKeys.count = count;
  return true;
}
