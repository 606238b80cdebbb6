/*
 * Makes the string of a constant when it is first asked for and hands out that same string
 * afterwards. Each take compares the remembered offsets, count and image with those of the loaded
 * data file; on a mismatch the old strings are forgotten and an empty array of the new size is
 * started.
 */
#include "runtime/Files/Code/VMStringConstants.h"

#include "runtime/Files/Code/CodeSource.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// The strings made so far and the string table they were made for.
struct PushedStringTable {
  const uint8_t* offsets = nullptr;
  uint32_t count = 0;
  const uint8_t* image = nullptr;
  CountedString** strings = nullptr;
};
PushedStringTable g_PushedStrings;

bool MadeForTheLoadedTable(const PushedStringTable& table) {
  return table.strings != nullptr && table.offsets == g_DataStrings.offsets && table.count == g_DataStrings.count &&
         table.image == DataFileImage;
}

}  // namespace

void VM_ForgetStringConstants() {
  PushedStringTable& table = g_PushedStrings;
  if (table.strings != nullptr) {
    for (uint32_t i = 0; i < table.count; ++i) {
      // An entry stays null until its constant is first taken, so it has no reference to drop.
      if (CountedString* string = table.strings[i]) CountedString_Release(string);
    }
    KV_FREE(table.strings);
  }
  table = PushedStringTable{};
}

CountedString* VM_TakeStringConstant(int32_t index, const char* text) {
  PushedStringTable& table = g_PushedStrings;
  if (!MadeForTheLoadedTable(table)) {
    VM_ForgetStringConstants();
    table.strings = static_cast<CountedString**>(
        KV_ALLOC_CLEAR(sizeof(CountedString*) * static_cast<uint64_t>(g_DataStrings.count)));
    table.offsets = g_DataStrings.offsets;
    table.count = g_DataStrings.count;
    table.image = DataFileImage;
  }
  CountedString*& string = table.strings[index];
  if (string == nullptr) string = CountedString_Create(text);
  // The reference from creation stays with the table and this one is the caller's, so the caller's
  // release does not end a string still listed here.
  ++string->refCount;
  return string;
}
