// The texture values scripts hold: -1 (none), a texture-table index, or a handle of a
// texture-page entry. A page entry reaches script only through TextureHandle_ForEntry, which
// registers it and answers a tagged number; a number is taken as an entry only when it is such a
// registered handle, so no script number is ever used as an address. Main thread only.
#pragma once
#include <cstdint>

struct TPageEntry;
struct TexturePage;

// Handles are kTextureHandleBase + their registration number: above every texture index and
// exact as a script real.
constexpr int64_t kTextureHandleBase = 0x40000000;

// The handle of the entry, registering it on first use; -1 for null.
int64_t TextureHandle_ForEntry(TPageEntry* entry);
// The registered entry of a handle, or null.
TPageEntry* TextureHandle_Entry(int64_t value);
// The entry is going away: its handle answers null from now on.
void TextureHandle_Forget(const TPageEntry* entry);
// Forgets every handle (shut-down).
void TextureHandle_Clear();

enum class TextureArgumentKind { None, Index, Entry, Invalid };
struct TextureArgument {
  TextureArgumentKind kind;
  int32_t index;      // Index: the texture index; Entry: the entry's texture index
  TPageEntry* entry;  // Entry only
};
// Reads a script texture value: -1, a texture index in use, or a registered handle; anything
// else is Invalid.
TextureArgument Texture_ResolveArgument(int64_t value);
// The page a resolved value draws with (Texture_Get, so a loading texture lends its fallback);
// null for None, Invalid or a texture without a page.
TexturePage* TextureArgument_Page(const TextureArgument& argument);
