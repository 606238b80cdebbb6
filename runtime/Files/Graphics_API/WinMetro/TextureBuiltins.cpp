// Thin handlers over the texture table, the group table and the load manager. A first argument
// that is a string names a texture group; anything else is read as a texture index. Messages
// about unknown groups go to the debug console and leave the result as preset.
#include "runtime/Files/Graphics_API/WinMetro/TextureBuiltins.h"

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/BuiltinTable.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureAccess.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureGroup.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureLoadManager.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Platform/Console.h"

namespace {

// Answers script calls about textures and texture groups by passing them on to the texture table,
// the group table and the load manager. A handler first presets its result, then picks the
// single-texture or the group path by the kind of its first argument, and overwrites the preset
// only when it has something better to return. Group paths walk the group's texture indices
// through the same per-texture helpers as the single path. The macro gives the handlers the one
// signature the table at the end needs.
#define KV_TEXTURE_BUILTIN(name)                                             \
  void name([[maybe_unused]] RValue* result, KVObjectBase*, KVObjectBase*, \
            [[maybe_unused]] int32_t argc, [[maybe_unused]] RValue* args)

constexpr uint32_t kOverlayTextureGroupPanel = 128;

// The count is tested first, so args[0] is not read when a call has no arguments. The mask drops
// the extra bits of the kind before the comparison.
bool IsString(const RValue* args, int32_t argc) {
  return argc >= 1 && (args[0].kind & RVALUE_KIND_MASK) == KIND_STRING;
}

// The group the string argument names, or null after the message (with the name) when none.
TextureGroup* NamedGroup(RValue* args, const char* notFound, int32_t* index) {
  const char* name = KVGS(args, 0);
  TextureGroup* group = TextureGroup_FindByName(name, index);
  if (!group && g_DebugConsole) g_DebugConsole->Output(notFound, name);
  return group;
}

bool HasDeviceTexture(int32_t texture) {
  const TextureEntry* entry = Texture_Find(texture);
  return entry && entry->page && !entry->borrowed && (entry->page->flags & kPageAnnounced);
}

void FlushTexture(int32_t texture) {
  const TextureEntry* entry = Texture_Find(texture);
  if (entry && entry->page && !entry->borrowed) TexturePage_Flush(entry->page);
}

// An entry for an external page has no page until the load manager supplies one, so the page is
// tested again after the lookup. TexturePage_Prefetch may only queue a compact page for decoding
// and return before its texture exists.
void PrefetchTexture(int32_t texture) {
  const TextureEntry* entry = Texture_Get(texture, true, true, false, true);
  if (entry && entry->page && !entry->borrowed) TexturePage_Prefetch(entry->page);
}

KV_TEXTURE_BUILTIN(F_TextureDebugMessages) {
  RValue_FromReal(result, -1);
  g_TextureLoadManager.debugLevel = KVGI32(args, 0);
}

KV_TEXTURE_BUILTIN(F_TextureFlush) {
  RValue_FromReal(result, -1);
  if (!IsString(args, argc)) {
    const int32_t texture = KVGI32(args, 0);
    // Cancelling comes before flushing, so that a load still waiting does not bring back what the
    // flush drops. The group path below keeps the same order. The result stays -1 on success too.
    g_TextureLoadManager.CancelTexture(texture, true);
    FlushTexture(texture);
    return;
  }
  int32_t index = -1;
  TextureGroup* group = NamedGroup(args, "texture_flush(): Texture group %s not found\n", &index);
  if (!group) return;
  g_TextureLoadManager.CancelGroup(index, true);
  for (int32_t t = 0; t < group->textureCount; ++t) FlushTexture(group->textures[t]);
}

KV_TEXTURE_BUILTIN(F_TextureIsReady) {
  if (!IsString(args, argc)) {
    RValue_FromReal(result, HasDeviceTexture(KVGI32(args, 0)) ? 1 : 0);
    return;
  }
  // Unlike the other handlers this one presets 0, so an unknown group reads as not ready.
  RValue_FromReal(result, 0);
  int32_t index = -1;
  TextureGroup* group =
      NamedGroup(args, "texture_is_ready(): Texture group %s not found\n", &index);
  if (!group) return;
  // The first texture without a device record ends the walk with 0: in a group of three whose
  // second is missing, the third is not looked at. A group with no textures runs no pass and gives
  // 1.
  for (int32_t t = 0; t < group->textureCount; ++t) {
    if (!HasDeviceTexture(group->textures[t])) return;
  }
  RValue_FromReal(result, 1);
}

KV_TEXTURE_BUILTIN(F_TexturePrefetch) {
  RValue_FromReal(result, -1);
  if (!IsString(args, argc)) {
    const int32_t texture = KVGI32(args, 0);
    PrefetchTexture(texture);
    Texture_RefreshGroupStatus(texture);
    return;
  }
  int32_t index = -1;
  TextureGroup* group =
      NamedGroup(args, "texture_prefetch(): Texture group %s not found\n", &index);
  if (!group) return;
  for (int32_t t = 0; t < group->textureCount; ++t) PrefetchTexture(group->textures[t]);
  // The status is refreshed once, after the whole group has been prefetched, so it reflects the
  // final state of all its pages.
  TextureGroup_RefreshStatus(index);
}

// The four list queries: a new array of the group's indices as reals (empty for an unknown
// group); exactly one argument.
enum class GroupList { Textures, Sprites, Fonts, Tilesets };

// A wrong argument count reports an error and leaves -1, and a non-string argument leaves -1
// silently. An unknown group gives an array without a console message, because the lookup bypasses
// NamedGroup.
void GroupListResult(RValue* result, int32_t argc, RValue* args, GroupList which,
                     const char* needsName) {
  RValue_FromReal(result, -1);
  if (argc != 1) {
    Error_Report("%s", needsName);
    return;
  }
  if (!IsString(args, argc)) return;
  const TextureGroup* group = TextureGroup_FindByName(KVGS(args, 0), nullptr);
  int32_t count = 0;
  const int32_t* indices = nullptr;
  if (group) {
    switch (which) {
      case GroupList::Textures:
        count = group->textureCount, indices = group->textures;
        break;
      case GroupList::Sprites:
        count = group->spriteCount, indices = group->sprites;
        break;
      case GroupList::Fonts:
        count = group->fontCount, indices = group->fonts;
        break;
      case GroupList::Tilesets:
        count = group->tilesetCount, indices = group->tilesets;
        break;
    }
  }
  RefDynamicArrayOfRValue* array = Array_CreateEmpty();
  // The array must have its elements before ElementAt is used to write them. A group with sprites
  // 4 and 9 grows it to 2 and stores 4.0 and 9.0.
  if (count > 0) array->Grow(count);
  for (int32_t i = 0; i < count; ++i) RValue_FromReal(array->ElementAt(i), indices[i]);
  // The preset -1 is a plain real that owns nothing, so the array can replace it without a
  // release.
  result->arr = array;
  result->kind = KIND_ARRAY;
}

KV_TEXTURE_BUILTIN(F_TextureGroupGetTextures) {
  GroupListResult(result, argc, args, GroupList::Textures,
                  "texturegroup_get_textures() - needs the name of the texture group");
}
KV_TEXTURE_BUILTIN(F_TextureGroupGetSprites) {
  GroupListResult(result, argc, args, GroupList::Sprites,
                  "texturegroup_get_sprites() - needs the name of the texture group");
}
KV_TEXTURE_BUILTIN(F_TextureGroupGetFonts) {
  GroupListResult(result, argc, args, GroupList::Fonts,
                  "texturegroup_get_fonts() - needs the name of the texture group");
}
KV_TEXTURE_BUILTIN(F_TextureGroupGetTilesets) {
  GroupListResult(result, argc, args, GroupList::Tilesets,
                  "texturegroup_get_tilesets() - needs the name of the texture group");
}

constexpr char kLoadNotFound[] = "texturegroup_load(): Texture group %s not found\n";

KV_TEXTURE_BUILTIN(F_TextureGroupGetStatus) {
  RValue_FromReal(result, -1);
  if (!IsString(args, argc)) return;
  int32_t index = -1;
  if (!NamedGroup(args, kLoadNotFound, &index)) return;
  const int32_t status = TextureGroup_GetStatus(index);
  if (status == TextureGroupInvalid && g_DebugConsole) {
    g_DebugConsole->Output("texturegroup_load(): Texture group %s status can't be determined\n",
                           KVGS(args, 0));
  }
  // An invalid status is still returned as its number; the message above only adds to it. The
  // preset -1 remains for a non-string argument or an unknown group.
  RValue_FromReal(result, status);
}

KV_TEXTURE_BUILTIN(F_TextureGroupLoad) {
  RValue_FromReal(result, -1);
  if (!IsString(args, argc)) return;
  int32_t index = -1;
  if (!NamedGroup(args, kLoadNotFound, &index)) return;
  // With the name alone, prefetch is on; a script has to pass false to load without it.
  const bool prefetch = argc >= 2 ? KVGB(args, 1) : true;
  TextureLoadManager& m = g_TextureLoadManager;
  // 0 means the manager accepted the request, and -1 stays when it refused. Whether the load runs
  // asynchronously comes from the manager's own setting, not from the caller.
  if (m.LoadGroup(index, prefetch, m.asynchronous)) RValue_FromReal(result, 0);
}

KV_TEXTURE_BUILTIN(F_TextureGroupUnload) {
  RValue_FromReal(result, -1);
  if (!IsString(args, argc)) return;
  int32_t index = -1;
  if (!NamedGroup(args, kLoadNotFound, &index)) return;
  if (g_TextureLoadManager.UnloadGroup(index)) RValue_FromReal(result, 0);
}

// Each argument is optional and a missing one leaves its setting as it was. The result is -1 in
// every case.
KV_TEXTURE_BUILTIN(F_TextureGroupSetMode) {
  RValue_FromReal(result, -1);
  TextureLoadManager& m = g_TextureLoadManager;
  const TextureLoadNeighbours& n = g_TextureLoadNeighbours;
  // The argument is stored inverted: passing true turns automatic loading off.
  if (argc >= 1) m.automaticLoading = !KVGB(args, 0);
  if (argc >= 2) {
    m.debug = KVGB(args, 1);
    // The hook may be unset, in which case the debug flag is still stored. Turning debug off
    // passes 0, not the panel value.
    if (n.setOverlayPanels) n.setOverlayPanels(m.debug ? kOverlayTextureGroupPanel : 0);
  }
  if (argc >= 3) {
    const int32_t sprite = KVGI32(args, 2);
    // Without the spriteExists hook no sprite can be confirmed, so the setting falls back to -1
    // just as for a missing sprite.
    if (n.spriteExists && n.spriteExists(sprite)) {
      m.loadingSprite = sprite;
    } else {
      m.loadingSprite = -1;
      if (g_DebugConsole) {
        g_DebugConsole->Output(
            "texturegroup_mode: Specified sprite %d does not exist, switching back to default\n",
            sprite);
      }
    }
  }
}

// Each row pairs a script name with its handler and argument count. The two rows with -1 belong to
// handlers that read optional arguments by argc, so a handler that gains an optional argument
// needs its row changed as well.
const BuiltinTableEntry kTextureBuiltins[] = {
    {"texture_debug_messages", F_TextureDebugMessages, 1},
    {"texture_flush", F_TextureFlush, 1},
    {"texture_is_ready", F_TextureIsReady, 1},
    {"texture_prefetch", F_TexturePrefetch, 1},
    {"texturegroup_get_textures", F_TextureGroupGetTextures, 1},
    {"texturegroup_get_sprites", F_TextureGroupGetSprites, 1},
    {"texturegroup_get_fonts", F_TextureGroupGetFonts, 1},
    {"texturegroup_get_tilesets", F_TextureGroupGetTilesets, 1},
    {"texturegroup_get_status", F_TextureGroupGetStatus, 1},
    {"texturegroup_load", F_TextureGroupLoad, -1},
    {"texturegroup_unload", F_TextureGroupUnload, 1},
    {"texturegroup_set_mode", F_TextureGroupSetMode, -1},
};

}  // namespace

BuiltinRows TextureBuiltins_Rows() { return RowsOf(kTextureBuiltins); }
