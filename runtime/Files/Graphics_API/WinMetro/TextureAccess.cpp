// Texture_RequestLoad and Texture_Get: the two calls every draw makes. The common case (the
// texture is resident, or its whole group is loaded) takes no lock and makes no request.
#include "runtime/Files/Graphics_API/WinMetro/TextureAccess.h"

#include <cstring>

#include "runtime/Files/Graphics_API/WinMetro/EmbeddedImages.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureGroup.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureLoadManager.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Platform/Console.h"

namespace {

// Decides whether a texture can be drawn now, and otherwise asks the load manager for its page or
// group and lends another texture's page meanwhile. Texture_Get runs Texture_RequestLoad first,
// then tries the loading sprite, then the fallback image. The borrowed flag on the entry tells a
// lent page from its own. The fallback takes part only once Texture_FindFallback has found one.
const EmbeddedImage* g_Fallback = nullptr;

// A lent page does not count, so requests go on until the entry's own page arrives.
bool Resident(const TextureEntry* entry) { return entry->page && !entry->borrowed; }

// Lends `lender`'s own page to `entry` while the entry's own page loads.
bool Lend(TextureEntry* entry, int32_t lender, bool acceptPending) {
  // Forced, so the lender loads even with automatic loading off. It asks through
  // Texture_RequestLoad, not Texture_Get, so a lender never borrows in turn.
  if (lender < 0 || !Texture_RequestLoad(lender, acceptPending, true, false, true)) return false;
  const TextureEntry* source = Texture_Find(lender);
  // With acceptPending the request may succeed before any page exists, hence the second test.
  if (!source || !Resident(source) || source == entry) return false;
  entry->page = source->page;
  entry->borrowed = 1;
  return true;
}

}  // namespace

bool Texture_RequestLoad(int32_t index, bool acceptPending, bool force, bool synchronous,
                         bool groupMode) {
  TextureEntry* entry = Texture_Find(index);
  if (!entry) return false;
  TextureLoadManager& manager = g_TextureLoadManager;
  if (!force && !entry->internalGroup && !manager.automaticLoading) {
    // Nothing is requested on this path, yet acceptPending still answers true.
    return acceptPending || Resident(entry);
  }
  const bool asynchronous = manager.asynchronous && !synchronous;
  const TextureGroup* group = TextureGroup_Get(entry->group);
  if (groupMode && group && group->loadType == TextureGroupWholeGroup) {
    // The group's flag is enough here; the texture's own page is not looked at.
    if (group->loaded) return true;
    // Draws ask again each time, so a waiting request must not be queued twice.
    if (!manager.HasGroupRequest(entry->group, true)) {
      manager.RequestGroup(entry->group, true, asynchronous);
    }
    // A synchronous request has already run by now, so the entry is looked up afresh.
    entry = Texture_Find(index);
    return entry && (acceptPending || Resident(entry));
  }
  if (Resident(entry)) return true;
  if (!manager.HasPageRequest(index, true)) manager.RequestPage(index, true, asynchronous);
  entry = Texture_Find(index);
  return entry && (acceptPending || Resident(entry));
}

TextureEntry* Texture_Get(int32_t index, bool acceptPending, bool force, bool synchronous,
                          bool groupMode) {
  TextureEntry* entry = Texture_Find(index);
  if (!entry) return nullptr;
  if (Texture_RequestLoad(index, acceptPending, force, synchronous, groupMode)) return entry;
  if (Resident(entry)) {
    if (g_DebugConsole) g_DebugConsole->Output("State error for texture %d\n", index);
    return entry;
  }
  const TextureLoadNeighbours& n = g_TextureLoadNeighbours;
  const int32_t sprite = g_TextureLoadManager.loadingSprite;
  if (sprite >= 0 && n.spriteExists && n.spriteExists(sprite) && n.spriteFirstTexture &&
      Lend(entry, n.spriteFirstTexture(sprite), true)) {
    return entry;
  }
  if (g_Fallback && g_Fallback->entry && Lend(entry, g_Fallback->entry->textureIndex, false)) {
    return entry;
  }
  return nullptr;
}

TexturePage* Texture_GetPage(int32_t index) {
  const TextureEntry* entry = Texture_Get(index);
  // A lent page shows another texture's picture, so callers get null instead.
  return entry && !entry->borrowed ? entry->page : nullptr;
}

void Texture_Prefetch(int32_t index) { Texture_RequestLoad(index, false, false, false, true); }

TextureEntry* Texture_GetAndTouch(int32_t index) { return Texture_Get(index); }

void Texture_RefreshGroupStatus(int32_t index) {
  if (const TextureEntry* entry = Texture_Find(index)) TextureGroup_RefreshStatus(entry->group);
}

void Texture_FindFallback() { g_Fallback = EmbeddedImage_Find("fallbacktexture", true); }

int32_t Texture_FallbackTexture() {
  return g_Fallback && g_Fallback->entry ? g_Fallback->entry->textureIndex : -1;
}
