// The registered page entries, in registration order; a forgotten one leaves a null slot so
// that later handles keep their numbers.
#include "runtime/Files/Graphics_API/WinMetro/TextureHandle.h"

#include "runtime/Files/Graphics_API/WinMetro/TextureAccess.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// Turns page entries into numbers that scripts can hold and back again. A handle is
// kTextureHandleBase plus the entry's slot here, so slots are neither reused nor moved until
// TextureHandle_Clear, after which numbering starts over. The table does not own the entries;
// TextureHandle_Forget must be called before one is freed.
struct HandleTable {
  TPageEntry** entries = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;
};

HandleTable g_Handles;

}  // namespace

int64_t TextureHandle_ForEntry(TPageEntry* entry) {
  if (!entry) return -1;
  HandleTable& t = g_Handles;
  // An entry registered before gets its old number back, so equal entries give equal handles.
  for (int32_t i = 0; i < t.count; ++i)
    if (t.entries[i] == entry) return kTextureHandleBase + i;
  if (t.count == t.capacity) {
    t.capacity = t.capacity ? t.capacity * 2 : 64;
    t.entries = static_cast<TPageEntry**>(
        KV_REALLOC(t.entries, sizeof(TPageEntry*) * size_t(t.capacity)));
  }
  t.entries[t.count] = entry;
  return kTextureHandleBase + t.count++;
}

TPageEntry* TextureHandle_Entry(int64_t value) {
  int64_t slot = value - kTextureHandleBase;
  if (slot < 0 || slot >= g_Handles.count) return nullptr;
  return g_Handles.entries[slot];
}

void TextureHandle_Forget(const TPageEntry* entry) {
  // Clearing the slot also keeps a new entry at the same address from inheriting the old handle.
  for (int32_t i = 0; i < g_Handles.count; ++i)
    if (g_Handles.entries[i] == entry) g_Handles.entries[i] = nullptr;
}

void TextureHandle_Clear() {
  KV_FREE(g_Handles.entries);
  g_Handles = HandleTable{};
}

TextureArgument Texture_ResolveArgument(int64_t value) {
  if (value == -1) return {TextureArgumentKind::None, -1, nullptr};
  // The range is checked in 64 bits before the cast; otherwise 0x100000005 would be cut to 5 and
  // pass as that texture.
  if (value >= 0 && value < g_TextureEntryCount && Texture_Find(int32_t(value)))
    return {TextureArgumentKind::Index, int32_t(value), nullptr};
  if (TPageEntry* entry = TextureHandle_Entry(value))
    return {TextureArgumentKind::Entry, entry->textureIndex, entry};
  return {TextureArgumentKind::Invalid, -1, nullptr};
}

TexturePage* TextureArgument_Page(const TextureArgument& argument) {
  if (argument.kind != TextureArgumentKind::Index && argument.kind != TextureArgumentKind::Entry)
    return nullptr;
  const TextureEntry* entry = Texture_Get(argument.index);
  return entry ? entry->page : nullptr;
}
