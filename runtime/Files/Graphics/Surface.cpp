// The surface table: creation, re-creation at a new size, freeing, look-ups.
#include "runtime/Files/Graphics/Surface.h"

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Function/Function_MiscSeams.h"
#include "runtime/Files/Graphics/RoomDrawState.h"
#include "runtime/Files/Graphics/WindowViews.h"
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Variable/VariableSeams.h"
#include "runtime/Platform/ChainedHashMap.h"

namespace {

// Owns the table of surface records and ties each record to a render-target texture.
// Surface_Create either adds a record under a new id or gives an existing record a new texture,
// and Surface_Resize releases the old texture and then uses that second form. Freeing, resizing
// and clearing all go through Surface_ReleaseTexture, which unbinds a bound surface before its
// texture goes. The application surface's size is also mirrored in g_RoomDraw, so creations and
// resizes update it there. The table itself is made on first use.
ChainedHashMap<SurfaceRecord>& Table() {
  static ChainedHashMap<SurfaceRecord>* table = ChainedHashMap<SurfaceRecord>::Create(128);
  return *table;
}

// Where the search for a free id starts. It only moves up, even past a creation that fails and
// across Surface_FreeAll, so a stale id does not soon name a new surface.
int32_t g_NextId = 0;

// Page format 4: any format other than 1 and 2 is the 8-bit RGBA page kind.
constexpr int kSurfaceFormat = 4;

void SetAppSizeIfApp(int32_t id, int32_t width, int32_t height) {
  if (id == g_RoomDraw.appSurfaceId) Surface_SetAppSurfaceSize(width, height);
}

}  // namespace

SurfaceHooks g_SurfaceHooks;

int32_t Surface_GetAppSurfaceId() { return g_RoomDraw.appSurfaceId; }
void Surface_SetAppSurfaceId(int32_t id) { g_RoomDraw.appSurfaceId = id; }

void Surface_GetAppSurfaceSize(int32_t* width, int32_t* height) {
  // The width alone picks the source, and the height then comes from the same one, so the two
  // never mix.
  if (g_RoomDraw.appSurfaceWidth > 0) {
    *width = g_RoomDraw.appSurfaceWidth;
    *height = g_RoomDraw.appSurfaceHeight;
  } else if (g_WadHeader.appSurfaceWidth > 0) {
    *width = g_WadHeader.appSurfaceWidth;
    *height = g_WadHeader.appSurfaceHeight;
  } else {
    *width = WindowWidth;
    *height = WindowHeight;
  }
}

void Surface_SetAppSurfaceSize(int32_t width, int32_t height) {
  g_RoomDraw.appSurfaceWidth = width;
  g_RoomDraw.appSurfaceHeight = height;
}

int32_t Surface_Create(int32_t width, int32_t height, int32_t id) {
  ChainedHashMap<SurfaceRecord>& table = Table();
  SurfaceRecord* record = nullptr;
  if (id < 0) {
    id = g_NextId;
    while (table.Find(id) != nullptr) ++id;
    // The record enters the table before it has a texture, so new and existing surfaces share the
    // success and failure paths below.
    record = new SurfaceRecord{id, -1, 0, 0};
    g_NextId = id + 1;
    table.Insert(id, record);
  } else {
    record = table.Find(id);
    if (record == nullptr) return -1;
  }
  // An existing record's old texture number is overwritten, not freed, so the caller must release
  // it first, as Surface_Resize does.
  const int32_t texture = Texture_CreateSurface(width, height, true, 0, kSurfaceFormat);
  if (texture >= 0) {
    record->texture = texture;
    record->width = width;
    record->height = height;
    SetAppSizeIfApp(id, width, height);
    return id;
  }
  // A size of 1 x 1 rather than 0 keeps Surface_GetAppSurfaceSize from falling back to the
  // header's or the window's size.
  SetAppSizeIfApp(id, 1, 1);
  table.Remove(id);
  delete record;
  return -1;
}

bool Surface_Resize(int32_t id, int32_t width, int32_t height) {
  // Entries further down the stack count too: a later pop would bind this surface again.
  if (Surface_IsOnTargetStack(id)) {
    Error_Report(
        "Surface in use via surface_set_target(). It can not be resized until it has been removed "
        "from the surface stack.");
    return false;
  }
  // Drawing still queued may use the old texture, so it goes out before the release.
  GR_FlushBatch();
  SurfaceRecord* record = Surface_ReleaseTexture(id);
  if (record == nullptr) return false;
  record->texture = -1;
  record->width = record->height = 0;
  SetAppSizeIfApp(id, 1, 1);
  // When this fails, Surface_Create has removed the record, so the id no longer exists and earlier
  // record pointers are dead.
  return Surface_Create(width, height, id) >= 0;
}

SurfaceRecord* Surface_ReleaseTexture(int32_t id) {
  SurfaceRecord* record = Table().Find(id);
  if (record == nullptr) return nullptr;
  for (int32_t slot = 0; slot < 4; ++slot) {
    // One reset restores all four slots together, so the search stops at the first match. It comes
    // before Texture_Free so that the texture is not freed while bound.
    if (Surface_GetTargetExt(slot) == id) {
      Surface_ResetTarget();
      break;
    }
  }
  if (record->texture >= 0) Texture_Free(record->texture);
  record->texture = -1;
  return record;
}

void Surface_Free(int32_t id, bool force) {
  if (!force && id == g_RoomDraw.appSurfaceId) return;
  GR_FlushBatch();
  SurfaceRecord* record = Surface_ReleaseTexture(id);
  if (record == nullptr) return;
  Table().Remove(id);
  delete record;
}

void Surface_FreeAll() {
  ChainedHashMap<SurfaceRecord>& table = Table();
  // Releasing can pop the stack but never changes the table, so the walk stays valid.
  for (auto entry : table) Surface_ReleaseTexture(entry.key);
  table.Clear(ChainedHashMap<SurfaceRecord>::kDeleteValues);
  // Only the id is reset. The size in g_RoomDraw stays, so the last size set is still answered.
  g_RoomDraw.appSurfaceId = APP_SURFACE_NONE;
}

SurfaceRecord* Surface_Find(int32_t id) { return Table().Find(id); }
bool Surface_Exists(int32_t id) { return Table().Find(id) != nullptr; }
int32_t Surface_Count() { return Table().Count(); }

namespace {

// The size of a surface; the application surface answers its own size. -1, -1 when missing.
void SizeOf(int32_t id, int32_t* width, int32_t* height) {
  if (id == g_RoomDraw.appSurfaceId) {
    Surface_GetAppSurfaceSize(width, height);
    return;
  }
  const SurfaceRecord* record = Surface_Find(id);
  *width = record ? record->width : -1;
  *height = record ? record->height : -1;
}

}  // namespace

int32_t Surface_GetWidth(int32_t id) {
  int32_t w = 0, h = 0;
  SizeOf(id, &w, &h);
  return w;
}

int32_t Surface_GetHeight(int32_t id) {
  int32_t w = 0, h = 0;
  SizeOf(id, &w, &h);
  return h;
}

int32_t Surface_GetTexture(int32_t id) {
  const SurfaceRecord* record = Surface_Find(id);
  // -1 stands both for a missing surface and for one that has no texture at the moment.
  return record ? record->texture : -1;
}

void Surface_InstallHooks() {
  g_GraphicsHooks.freeAllSurfaces = Surface_FreeAll;
  g_MiscServices.surfaceCount = Surface_Count;
}
