// The background table: the "BGND" chunk, lookup by index and name, the textures made once the
// device exists, and tear-down.
#include <cstring>

#include "runtime/Files/Background/Background.h"
#include "runtime/Files/Room/RoomHooks.h"
#include "runtime/Files/Runner/DataFileChunkTable.h"
#include "runtime/Files/Runner/DataFileFormat.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// Six 4-byte fields. LoadFromChunk reads these without a check of its own, so ReadRecord has to
// check them first.
constexpr uint32_t kFixedRecordSize = 24;  // name, three flags, page entry, tileset format

// Two parallel arrays of g_BackgroundCount slots. A slot whose file offset was 0 holds null in
// both, so later backgrounds keep their index.
CBackground** g_Backgrounds = nullptr;
char** g_BackgroundNames = nullptr;
int32_t g_BackgroundCount = 0;

// Needs the count as it was when the names were made, so it must run before g_BackgroundCount is
// zeroed.
void FreeNames() {
  for (int32_t i = 0; i < g_BackgroundCount; ++i) KV_FREE(g_BackgroundNames[i]);
  KV_FREE(g_BackgroundNames);
  g_BackgroundNames = nullptr;
}

bool ReadRecord(const WadChunk& chunk, int32_t index, uint32_t at) {
  const char* name = nullptr;
  if (!chunk.CheckFileRange(at, kFixedRecordSize, "background record") ||
      !chunk.String(Wad_LoadU32(chunk.image + at), &name, "background name")) {
    return false;
  }
  auto* background = new CBackground();
  // Stored before loading, so that if LoadFromChunk refuses the record, Background_FreeAll still
  // finds and deletes the object.
  g_Backgrounds[index] = background;
  KV_FREE(g_BackgroundNames[index]);
  // A missing name becomes an empty text, so a filled slot has a string for Background_Find to
  // compare.
  g_BackgroundNames[index] = Wad_CopyText(name ? name : "");
  if (background->LoadFromChunk(chunk, at)) return true;
  return Wad_Fail(chunk.tag, "background \"%s\" refused", g_BackgroundNames[index]);
}

// Installed as a room hook. For an unknown index it returns false and leaves the outputs
// untouched.
bool BackgroundSize(int32_t index, int32_t* width, int32_t* height) {
  const CBackground* background = Background_Get(index);
  if (background == nullptr) return false;
  *width = background->GetWidth();
  *height = background->GetHeight();
  return true;
}

bool TilesetAnimation(int32_t tileset, float* frameMicroseconds, int32_t* frames) {
  const CBackground* background = Background_Get(tileset);
  if (background == nullptr) return false;
  *frameMicroseconds = float(background->frameLength);
  *frames = background->frameCount;
  return true;
}

}  // namespace

// Replaces the whole table or leaves it empty: one bad record frees those already read. The
// payload is a count followed by that many 4-byte record offsets, so 3 backgrounds take 4 + 12 =
// 16 bytes.
bool Background_ReadChunk(const WadChunk& chunk) {
  Background_FreeAll();
  int32_t count;
  if (!chunk.ReadI32(0, &count, "background count")) return false;
  if (count < 0) return Wad_Fail(chunk.tag, "negative background count %d", count);
  if (!chunk.CheckPayloadRange(4, uint64_t(count) * 4, "background offsets")) return false;
  if (count == 0) return true;
  // Both arrays start out null, which lets a load that stops halfway be torn down over the full
  // count.
  g_Backgrounds = static_cast<CBackground**>(KV_ALLOC_CLEAR(sizeof(CBackground*) * size_t(count)));
  g_BackgroundNames = static_cast<char**>(KV_ALLOC_CLEAR(sizeof(char*) * size_t(count)));
  g_BackgroundCount = count;
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t at = Wad_LoadU32(chunk.Payload() + 4 + uint32_t(i) * 4);
    if (at != 0 && !ReadRecord(chunk, i, at)) {
      Background_FreeAll();
      return false;
    }
  }
  return true;
}

// Null for an index out of range and also for an empty slot, so callers need a single test.
CBackground* Background_Get(int32_t index) {
  return index >= 0 && index < g_BackgroundCount ? g_Backgrounds[index] : nullptr;
}

bool Background_Exists(int32_t index) { return Background_Get(index) != nullptr; }

// A linear search in which the lowest index wins when names repeat. Empty slots are skipped first
// because their name pointer is null.
int32_t Background_Find(const char* name) {
  if (name == nullptr) return -1;
  for (int32_t i = 0; i < g_BackgroundCount; ++i) {
    if (g_Backgrounds[i] != nullptr && std::strcmp(g_BackgroundNames[i], name) == 0) return i;
  }
  return -1;
}

// The text belongs to the table and is gone once the table is freed or read again.
const char* Background_GetName(int32_t index) {
  return Background_Exists(index) ? g_BackgroundNames[index] : "<undefined>";
}

int32_t Background_Count() { return g_BackgroundCount; }

void Background_PrepareAll() {
  for (int32_t i = 0; i < g_BackgroundCount; ++i) {
    if (g_Backgrounds[i] == nullptr) continue;
    // The texture must come first, since the page entry built next stores its id.
    g_Backgrounds[i]->CreateTexture();
    g_Backgrounds[i]->BuildPageEntry();
  }
}

void Background_FreeAll() {
  for (int32_t i = 0; i < g_BackgroundCount; ++i) delete g_Backgrounds[i];
  FreeNames();
  KV_FREE(g_Backgrounds);
  g_Backgrounds = nullptr;
  g_BackgroundCount = 0;
}

// Unlike Background_FreeAll, this releases all the textures in a pass of their own before any
// background is deleted.
void Background_Shutdown() {
  FreeNames();
  for (int32_t i = 0; i < g_BackgroundCount; ++i) {
    if (g_Backgrounds[i] != nullptr) g_Backgrounds[i]->FreeTexture();
  }
  for (int32_t i = 0; i < g_BackgroundCount; ++i) delete g_Backgrounds[i];
  KV_FREE(g_Backgrounds);
  g_Backgrounds = nullptr;
  g_BackgroundCount = 0;
}

// Registers the reader together with its release function, and gives the room code its size and
// animation lookups through hooks.
void Background_InstallChunkReader() {
  Wad_RegisterChunkReader(WadPass::ChunkPass, Wad_Tag("BGND"), Background_ReadChunk,
                          Background_FreeAll);
  g_RoomHooks.backgroundSize = BackgroundSize;
  g_RoomHooks.tilesetAnimation = TilesetAnimation;
}
