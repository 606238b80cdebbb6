// Loading a skeleton sprite: the data file's record (scrambled texts and page records whose images
// are the sprite's texture-page entries) or the ".atlas" / ".json" files beside a sprite file;
// the atlas page callbacks; the validity report and the loader's error count.
#include <cstring>
#include <string>
#include <vector>

#include "runtime/Files/Animation/SkeletonAnimation_Class.h"
#include "runtime/Files/Animation/SkeletonKit.h"
#include "runtime/Files/Animation/SkeletonPages.h"
#include "runtime/Files/Animation/SkeletonTextScramble.h"
#include "runtime/Files/Graphics_API/ImagePNG.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/IO/LoadSave.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// The page table the page callback reads while an atlas is made (count 0: pages from files).
struct PageTableEntry {
  int32_t width, height;
  TPageEntry* entry;
};
// Grows but does not shrink between loads; g_PageCount tells how many entries belong to the
// current atlas.
std::vector<PageTableEntry> g_PageTable;
size_t g_PageCount = 0, g_PageRead = 0;
// Raised only while a sprite's destructor disposes its atlas; at other times DisposePageTexture
// leaves the page record alone.
bool g_DisposingSprite = false;

int32_t g_ErrorCount = 0;
std::string g_LastError;

// Gives a page its renderer record and size. In the file branch every failure returns before a
// record is made, so the page is left as it came.
void CreatePageTexture(spAtlasPage* page, const char* path) {
  if (g_PageCount > 0) {
    const PageTableEntry& e = g_PageTable[g_PageRead];
    // Texture -1 marks a record without a texture of its own, so disposing it deletes the record
    // and leaves the entry.
    page->rendererObject = new SkeletonPageTexture{e.entry, -1, 0};
    page->width = e.width, page->height = e.height;
    if (g_PageRead + 1 < g_PageCount) ++g_PageRead;  // pages beyond the table reuse the last entry
    return;
  }
  char resolved[1024];
  if (!LoadSave_ResolveExistingPath(resolved, sizeof resolved, path)) return;
  int32_t size = 0;
  uint8_t* file = LoadSave_ReadWholeFile(resolved, &size);
  if (file == nullptr) return;
  int w = 0, h = 0;
  uint8_t* pixels = PNG_DecodeOwned(file, uint32_t(size), &w, &h, false);
  // The file bytes are released before the decoding result is checked, so a bad image leaks
  // nothing; the pixels are likewise freed before the texture id is checked.
  KV_FREE(file);
  if (pixels == nullptr) return;
  const int32_t texture = Texture_CreateFromImage(w, h, pixels, size_t(w) * size_t(h) * 4);
  KV_FREE(pixels);
  if (texture < 0) return;
  page->rendererObject = new SkeletonPageTexture{nullptr, texture, 0};
  page->width = w, page->height = h;
}

void DisposePageTexture(spAtlasPage* page) {
  auto* record = static_cast<SkeletonPageTexture*>(page->rendererObject);
  if (!g_DisposingSprite || record == nullptr) return;
  // Frees just the textures made from page files; the record itself is deleted in either case.
  if (record->texture != -1 && !record->borrowed) Texture_Free(record->texture);
  delete record;
  page->rendererObject = nullptr;
}

// Prefers the reader's own error text. The count and the last error are updated even when there is
// no console to print to.
void ReportInvalid(const CSprite* sprite, const CSkeletonSprite& s) {
  const char* reason = s.json && !s.json->error.empty() ? s.json->error.c_str() : "the skeleton could not be read";
  char text[1024];
  std::snprintf(text, sizeof text, "Spine Error Detected: %s - %s\n", sprite && sprite->name ? sprite->name : "",
                reason);
  const std::string bar(77, '!');
  if (g_ReleaseConsole) {
    g_ReleaseConsole->Output("%s\n%s\n%s%s\n%s\n", bar.c_str(), bar.c_str(), text, bar.c_str(), bar.c_str());
  }
  ++g_ErrorCount;
  g_LastError = text;
}

// Reads a little-endian word byte by byte, so p needs no alignment: bytes 1, 2, 0, 0 give 1 + 2 *
// 256 = 513.
uint32_t Word(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

}  // namespace

void Skeleton_InstallPageCallbacks() {
  spAtlas_createPageTexture = CreatePageTexture;
  spAtlas_disposePageTexture = DisposePageTexture;
}

CSkeletonSprite::~CSkeletonSprite() {
  spSkeletonData_dispose(data);
  spSkeletonJson_dispose(json);
  spSkeletonClipping_dispose(clipper);
  // The atlas goes last, after the data and the reader that were made with it. The flag lets the
  // page callback release textures during this one call.
  g_DisposingSprite = true;
  spAtlas_dispose(atlas);
  g_DisposingSprite = false;
}

// False means that a part of the record lies outside the file. Texts that cannot be parsed still
// return true with the data left null, and the caller's validity check reports them.
bool CSkeletonSprite::LoadFromGameData(const CSprite* sprite, const WadChunk& chunk, uint32_t at) {
  Skeleton_InstallPageCallbacks();
  if (!chunk.CheckFileRange(at, 16, "skeleton record")) return false;
  const uint8_t* p = chunk.image + at;
  // The fixed part is 16 bytes: version, a word that is not read, the json length and the atlas
  // length.
  const uint32_t version = Word(p), jsonLength = Word(p + 8), atlasLength = Word(p + 12);
  uint32_t textAt = at + 16, pagesAt = 0, pageCount = 0;
  g_PageCount = g_PageRead = 0;
  TPageEntry* first = sprite->entryCount > 0 ? sprite->frameEntries[0] : nullptr;
  // The oldest layout has a single page: 12 more bytes, of which the last two words are its width
  // and height, and then the texts.
  if (version <= 1) {
    if (!chunk.CheckFileRange(textAt, 12, "skeleton record")) return false;
    if (g_PageTable.empty()) g_PageTable.resize(1);
    g_PageTable[0] = PageTableEntry{int32_t(Word(chunk.image + textAt + 4)), int32_t(Word(chunk.image + textAt + 8)), first};
    g_PageCount = 1;
    textAt += 12;
  } else if (version <= 3) {
    if (!chunk.CheckFileRange(textAt, 4, "skeleton record")) return false;
    pageCount = Word(chunk.image + textAt);
    textAt += 4;
    // The page records follow both texts. With the record at 100, a json length of 50 and an atlas
    // length of 20, the texts start at 120 and the page records at 190.
    pagesAt = textAt + jsonLength + atlasLength;
    // The product is taken in 64 bits so that a huge page count cannot wrap to a small size and
    // pass the check.
    if (!chunk.CheckFileRange(pagesAt, uint64_t(pageCount) * 12, "skeleton page records")) return false;
  } else {
    return true;  // an unknown version: no skeleton data, reported by the validity check
  }
  if (!chunk.CheckFileRange(textAt, uint64_t(jsonLength) + atlasLength, "skeleton texts")) return false;
  if (pageCount > 0) {
    if (g_PageTable.size() < pageCount) g_PageTable.resize(pageCount);
    for (uint32_t i = 0; i < pageCount; ++i) {
      const uint8_t* r = chunk.image + pagesAt + i * 12;
      // A page beyond the sprite's entries shares the first entry, which is null when the sprite
      // has none.
      g_PageTable[i] = PageTableEntry{int32_t(Word(r)), int32_t(Word(r + 4)),
                                      int32_t(i) < sprite->entryCount ? sprite->frameEntries[i] : first};
    }
    g_PageCount = pageCount;
  }
  // The texts are unscrambled in copies: the file image stays as read.
  std::vector<uint8_t> jsonText(chunk.image + textAt, chunk.image + textAt + jsonLength);
  std::vector<uint8_t> atlasText(chunk.image + textAt + jsonLength, chunk.image + textAt + jsonLength + atlasLength);
  Skeleton_ScrambleText(jsonText.data(), jsonLength, false);
  Skeleton_ScrambleText(atlasText.data(), atlasLength, false);
  std::string error;
  // Making the atlas calls CreatePageTexture for its pages, so the table, the count and the read
  // position must be ready by now.
  atlas = spAtlas_create(reinterpret_cast<const char*>(atlasText.data()), int(atlasLength), "", nullptr, &error);
  // Back to 0, so that an atlas made later reads its pages from files and not from this table.
  g_PageCount = 0;
  // The reader is made even without an atlas, because it carries the error text that ReportInvalid
  // prints.
  json = spSkeletonJson_create(atlas);
  if (atlas == nullptr) {
    json->error = error;
  } else {
    data = spSkeletonJson_readSkeletonData(json, reinterpret_cast<const char*>(jsonText.data()), int(jsonLength));
  }
  return true;
}

// Looks for the two files by the sprite's folder and base name: "sprites/hero.png" leads to
// "sprites/hero.atlas" and "sprites/hero.json".
bool CSkeletonSprite::LoadFromFiles(const char* path) {
  Skeleton_InstallPageCallbacks();
  const std::string p = path ? path : "";
  const size_t slash = p.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? "" : p.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? p : p.substr(slash + 1);
  // The dot is searched after the folder is cut off, so a dot in a folder name is not taken for an
  // extension.
  if (const size_t dot = base.find_last_of('.'); dot != std::string::npos) base.resize(dot);
  auto read = [](const std::string& name, std::vector<char>* out) {
    char resolved[1024];
    if (!LoadSave_ResolveExistingPath(resolved, sizeof resolved, name.c_str())) return false;
    int32_t size = 0;
    uint8_t* bytes = LoadSave_ReadWholeFile(resolved, &size);
    if (bytes == nullptr) return false;
    out->assign(bytes, bytes + size);
    KV_FREE(bytes);
    return true;
  };
  std::vector<char> atlasText, jsonText;
  // When either file is missing this returns before a reader exists, which is how the caller tells
  // "no skeleton here" from a broken one and stays silent.
  if (!read(folder + base + ".atlas", &atlasText) || !read(folder + base + ".json", &jsonText)) return false;
  g_PageCount = 0;
  std::string error;
  // The folder is passed along because the page images are found relative to it.
  atlas = spAtlas_create(atlasText.data(), int(atlasText.size()), folder.c_str(), nullptr, &error);
  json = spSkeletonJson_create(atlas);
  if (atlas == nullptr) {
    json->error = error;
    if (g_DebugConsole) g_DebugConsole->Output("Error: %s\n", error.c_str());
    return false;
  }
  if (g_DebugConsole && !atlas->regions.empty() && !atlas->pages.empty()) {
    const spAtlasRegion& r = atlas->regions[0];
    g_DebugConsole->Output("First region name: %s, x: %d, y: %d\n", r.name.c_str(), r.x, r.y);
    g_DebugConsole->Output("First page name: %s, size: %d, %d\n", atlas->pages[0].name.c_str(),
                           atlas->pages[0].width, atlas->pages[0].height);
  }
  data = spSkeletonJson_readSkeletonData(json, jsonText.data(), int(jsonText.size()));
  if (g_DebugConsole) {
    if (data) g_DebugConsole->Output("Default skin name: %s\n", data->defaultSkin ? data->defaultSkin->name.c_str() : "");
    else g_DebugConsole->Output("Error: %s\n", json->error.c_str());
  }
  return data != nullptr;
}

namespace {

// The sprite loader's kind-2 reader: the skeleton follows the page-entry list.
bool ReadSkeletonRecord(CSprite* sprite, const WadChunk& chunk, uint32_t at) {
  auto* s = new CSkeletonSprite();
  // Attached before loading, so the sprite holds the object even when the record is rejected.
  sprite->skeleton = s;
  if (!s->LoadFromGameData(sprite, chunk, at)) return false;
  if (!s->IsValid()) ReportInvalid(sprite, *s);
  return true;
}

}  // namespace

// The new skeleton is loaded completely before the old one is deleted; on failure the sprite keeps
// what it had.
bool Skeleton_LoadSpriteFromFiles(CSprite* sprite, const char* path) {
  auto* s = new CSkeletonSprite();
  if (!s->LoadFromFiles(path)) {
    if (s->json != nullptr) ReportInvalid(sprite, *s);
    delete s;
    return false;
  }
  delete sprite->skeleton;
  sprite->skeleton = s;
  sprite->kind = SPRITE_KIND_SKELETON;
  sprite->frameCount = 0x7FFFFFFF;  // as the loader gives skeletal sprites: frames come from the track
  return true;
}

// The text stays valid until the next report replaces it; lastError may be null when only the
// count is wanted.
int32_t Skeleton_ErrorCount(const char** lastError) {
  if (lastError) *lastError = g_LastError.c_str();
  return g_ErrorCount;
}

// Gives null for a sprite of another kind and for a skeleton that failed to load, so callers need
// only one test.
CSkeletonSprite* Skeleton_OfSprite(const CSprite* sprite) {
  if (sprite == nullptr || sprite->kind != SPRITE_KIND_SKELETON || sprite->skeleton == nullptr) return nullptr;
  return sprite->skeleton->IsValid() ? sprite->skeleton : nullptr;
}

// Has to run before the data file's sprites are read, since the sprite loader reaches
// ReadSkeletonRecord through this hook.
void Skeleton_Install() {
  Skeleton_InstallPageCallbacks();
  g_SpriteSkeletonReader = ReadSkeletonRecord;
}
