// Fonts rendered at run time from a font file through FreeType: locating and opening the file,
// the glyph records and kerning pairs, the glyph cache page and the SDF switch.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Font/Font_Class.h"
#include "runtime/Files/Font/Font_Main.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureAccess.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/IO/LoadSave.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/Variable/VariableSeams.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"
#include "host/HostFiles.h"

namespace {

// Null until initialisation succeeds and again after shutdown; LoadFreeType refuses to run while
// it is null.
FT_Library g_Library = nullptr;

void Say(const char* format, auto... values) {
  if (g_ReleaseConsole) g_ReleaseConsole->Output(format, values...);
}

// Line height and widest advance (26.6 pixels) the glyph cache can lay cells out by: above 0 and
// at most a texture page's side.
bool SizeMetricsUsable(const FT_Size_Metrics& m) {
  // 26.6 values hold 64 units per pixel, so the limit is 1048576 units.
  constexpr FT_Pos kMost = FT_Pos(16384) << 6;
  return m.height > 0 && m.height <= kMost && m.max_advance > 0 && m.max_advance <= kMost &&
         m.ascender >= -kMost && m.ascender <= kMost;
}

// A plain file name: no folder parts, so the system-folder step never leaves its folder.
bool PlainFileName(const char* name) {
  // An empty name is refused too, and so is one with two dots in a row anywhere, such as "a..b".
  return name[0] != 0 && std::strchr(name, '/') == nullptr && std::strchr(name, '\\') == nullptr &&
         std::strstr(name, "..") == nullptr;
}

// State shared by the whole recursion. folder is the directory being read and is rewritten on the
// way down; found is meaningful only after a hit.
struct FontSearch {
  const char* name;
  char found[1024];
  char folder[1024];
};

// Depth-first search of a folder tree for a file of that exact name.
bool SearchFolder(FontSearch* search, int depth) {
  // The root is depth 0, so folders up to six levels below it are read. The limit also ends the
  // descent if links form a loop.
  if (depth > 6) return false;
  // The callback captures nothing, so its state travels through the user pointer.
  struct Walk {
    FontSearch* search;
    int depth;
    bool hit;
  } walk{search, depth, false};
  char here[1024];
  // The listing gets its own copy of the path because the callback rewrites search->folder while
  // the listing is under way.
  std::snprintf(here, sizeof here, "%s", search->folder);
  host::ListDirectory(
      here,
      [](const char* entry, int32_t attributes, void* user) {
        auto* w = static_cast<Walk*>(user);
        char path[1024];
        // A path too long for the buffers is skipped rather than searched cut short.
        const int length = std::snprintf(path, sizeof path, "%s/%s", w->search->folder, entry);
        if (length < 0 || length >= int(sizeof path)) return true;
        if (attributes & host::kFileDirectory) {
          char saved[1024];
          std::snprintf(saved, sizeof saved, "%s", w->search->folder);
          std::snprintf(w->search->folder, sizeof w->search->folder, "%s", path);
          w->hit = SearchFolder(w->search, w->depth + 1);
          // The parent's path must be put back before the next entry, or later siblings would be
          // joined to the wrong folder.
          std::snprintf(w->search->folder, sizeof w->search->folder, "%s", saved);
          return !w->hit;
        }
        if (std::strcmp(entry, w->search->name) == 0) {
          std::snprintf(w->search->found, sizeof w->search->found, "%s", path);
          w->hit = true;
          return false;
        }
        return true;
      },
      &walk);
  return walk.hit;
}

}  // namespace

const char* g_SystemFontFolder = "/usr/share/fonts";

void Font_InitFreeTypeLibrary() {
  if (g_Library != nullptr) return;
  const FT_Error error = FT_Init_FreeType(&g_Library);
  if (error != 0) {
    // Back to null, so a later call can try again.
    g_Library = nullptr;
    Say("Error while initialising FreeType %d\n", int(error));
  }
}

void Font_DoneFreeTypeLibrary() {
  // FreeType destroys the faces opened from a library along with it, so no font may use its
  // cache.face after this.
  if (g_Library != nullptr) FT_Done_FreeType(g_Library);
  g_Library = nullptr;
}

FT_Library Font_FreeTypeLibrary() { return g_Library; }

// Finds, loads and frees the whole file, so it costs as much as a real read; true means the file
// could be read.
bool Font_SystemFontExists(const char* name) {
  int32_t size = 0;
  uint8_t* data = Font_ReadSystemFont(name, &size);
  KV_FREE(data);
  return data != nullptr;
}

// The caller owns the returned buffer and releases it with KV_FREE. "Foo" is searched for as
// "Foo", then as "Foo.ttf"; a match that cannot be read moves on to the next candidate.
uint8_t* Font_ReadSystemFont(const char* name, int32_t* size) {
  if (name == nullptr || !PlainFileName(name)) return nullptr;
  char withExtension[512];
  std::snprintf(withExtension, sizeof withExtension, "%s.ttf", name);
  for (const char* candidate : {name, static_cast<const char*>(withExtension)}) {
    FontSearch search{candidate, {}, {}};
    std::snprintf(search.folder, sizeof search.folder, "%s", g_SystemFontFolder);
    if (!SearchFolder(&search, 0)) continue;
    if (uint8_t* data = LoadSave_ReadWholeFile(search.found, size)) return data;
  }
  return nullptr;
}

bool CFontKW::InitFromFile(const char* name, float fontSize, bool isBold, bool isItalic,
                           int32_t firstCode, int32_t lastCode) {
  Clear();
  faceName = Wad_CopyText(name);
  size = fontSize;
  bold = isBold;
  italic = isItalic;
  // A request for -5 to 1000 becomes 0 to 255. In LoadFreeType this range limits only the kerning
  // pairs; glyph records are made for the face's whole map below U+10000.
  first = uint32_t(std::max(firstCode, 0));
  last = std::min(lastCode, 255);
  charset = 0;
  antialias = g_FontAddAntialias ? 3 : 0;
  valid = LoadFreeType();
  return valid;
}

// Expects faceName, size, first and last to be set already. Once stored, the file data and the
// face stay attached to the font even when a later step fails and this returns false.
bool CFontKW::LoadFreeType() {
  if (g_Library == nullptr || faceName == nullptr) return false;
  int32_t bytes = 0;
  // The first place that has the file wins: save files, then the ordinary file read, then the
  // system fonts.
  uint8_t* data = LoadSave_ReadSaveFile(faceName, &bytes);
  if (data == nullptr) data = LoadSave_ReadFile(faceName, &bytes);
  if (data == nullptr) data = Font_ReadSystemFont(faceName, &bytes);
  if (data == nullptr) {
    Say("FreeType :: unable to find font file %s\n", faceName);
    return false;
  }
  // FreeType reads from this buffer without copying it, so it must outlive the face.
  fileData = data;
  fileSize = uint32_t(bytes);
  FT_Face face = nullptr;
  FT_Error error = FT_New_Memory_Face(g_Library, fileData, FT_Long(fileSize), 0, &face);
  if (error != 0) {
    Say("FreeType :: error = %08x(%d) :: Unable to open font file %s\n", unsigned(error), int(error),
        faceName);
    return false;
  }
  cache.face = face;
  // The size is in points at 96 dpi: 12 becomes 768 units, or 16 pixels per em. A width of 0 means
  // the same as the height.
  error = FT_Set_Char_Size(face, 0, FT_F26Dot6(size * 64.0f), 96, 96);
  if (error != 0) {
    Say("FreeType :: error = %08x(%d) :: Unable to set font pixel size\n", unsigned(error), int(error));
    return false;
  }
  // The glyph cache divides its page by these: a face with none (or absurd ones) is refused.
  const FT_Size_Metrics& metrics = face->size->metrics;
  if (!SizeMetricsUsable(metrics)) {
    Say("FreeType :: font file %s has unusable size metrics (height %ld, max_advance %ld)\n", faceName,
        long(metrics.height), long(metrics.max_advance));
    return false;
  }
  error = FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  if (error != 0) {
    Say("FreeType :: error = %08x(%d) :: Unable to select unicode font character map\n", unsigned(error),
        int(error));
    return false;
  }
  const FT_Pos ascend = face->size->metrics.ascender;
  // The map's characters below U+10000, in map order (ascending).
  uint32_t count = 0;
  FT_UInt glyphIndex = 0;
  // This pass counts and the next one fills, so both must keep the same limit. It exists because a
  // glyph's code is stored in 16 bits. Index 0 marks the end of the map.
  for (FT_ULong c = FT_Get_First_Char(face, &glyphIndex); glyphIndex != 0;
       c = FT_Get_Next_Char(face, c, &glyphIndex)) {
    if (c < 0x10000) ++count;
  }
  uint32_t* codes = static_cast<uint32_t*>(KV_ALLOC(sizeof(uint32_t) * (count + 1)));
  FT_UInt* indices = static_cast<FT_UInt*>(KV_ALLOC(sizeof(FT_UInt) * (count + 1)));
  count = 0;
  for (FT_ULong c = FT_Get_First_Char(face, &glyphIndex); glyphIndex != 0;
       c = FT_Get_Next_Char(face, c, &glyphIndex)) {
    if (c < 0x10000) {
      indices[count] = glyphIndex;
      codes[count++] = uint32_t(c);
    }
  }
  glyphs = static_cast<FontGlyph**>(KV_ALLOC_CLEAR(sizeof(FontGlyph*) * (count + 2)));
  ownsGlyphs = true;
  // A space record is always made, even if the face maps none or fails to load it; its shift is
  // then 0.
  FontGlyph* space = static_cast<FontGlyph*>(KV_ALLOC_CLEAR(sizeof(FontGlyph)));
  space->code = ' ';
  if (FT_Load_Char(face, ' ', FT_LOAD_DEFAULT) == 0) {
    // Adding 63 before the shift rounds up to whole pixels: 400 units, or 6.25 pixels, become 7.
    space->shift = int16_t((face->glyph->advance.x + 63) >> 6);
  }
  glyphs[0] = space;
  glyphCount = 1;
  const bool kerns = FT_HAS_KERNING(face);
  int16_t* pairs = static_cast<int16_t*>(KV_ALLOC(sizeof(int16_t) * 2 * (count + 1)));
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t code = codes[i];
    int32_t pairCount = 0;
    // Compares every character in range with every other, so the cost grows with the square of the
    // range. A pair is stored on the right-hand glyph under the code of the one before it, which
    // is the order GlyphLine looks it up in.
    if (kerns && code >= first && int32_t(code) <= last) {
      for (uint32_t k = 0; k < count; ++k) {
        if (codes[k] < first || int32_t(codes[k]) > last) continue;
        FT_Vector kerning{};
        if (FT_Get_Kerning(face, indices[k], indices[i], FT_KERNING_DEFAULT, &kerning) == 0 &&
            kerning.x != 0) {
          pairs[pairCount * 2] = int16_t(codes[k]);
          // Rounds towards the right: -100 units become -1 pixel, and -32 become 0.
          pairs[pairCount * 2 + 1] = int16_t((kerning.x + 63) >> 6);
          ++pairCount;
        }
      }
    }
    // The pairs sit at the end of the record, four bytes each, so its size varies with their
    // number.
    auto* g = static_cast<FontGlyph*>(
        KV_ALLOC_CLEAR(std::max<size_t>(sizeof(FontGlyph), kFontGlyphHeadBytes + size_t(pairCount) * 4)));
    g->code = uint16_t(code);
    g->x = g->y = -1;
    g->kerningCount = int16_t(pairCount);
    std::memcpy(g->kerning, pairs, size_t(pairCount) * 4);
    // If the load fails, the record stays with zero size and zero shift.
    if (FT_Load_Char(face, code, FT_LOAD_DEFAULT) == 0) {
      const FT_Glyph_Metrics& m = face->glyph->metrics;
      g->w = int16_t((m.width + 63) >> 6);
      // Height is measured from the ascender line to the glyph's bottom, so glyphs can all be
      // drawn from one y. Ascender 1024, height 640 and bearing 512 give 1152 units, or 18 pixels.
      g->h = int16_t((ascend + m.height - m.horiBearingY + 63) >> 6);
      g->shift = int16_t((face->glyph->advance.x + 63) >> 6);
      g->offset = int16_t((m.horiBearingX + 63) >> 6);
    }
    glyphs[glyphCount++] = g;
  }
  KV_FREE(pairs);
  KV_FREE(indices);
  KV_FREE(codes);
  // The sort is stable, so the space made above stays ahead of the face's own space record.
  std::stable_sort(glyphs, glyphs + glyphCount,
                   [](const FontGlyph* a, const FontGlyph* b) { return a->code < b->code; });
  lineHeight = int32_t((face->size->metrics.height + 63) >> 6);
  // A page of about four cells per glyph at most.
  int32_t side = Font_TexturePageSize > 0 ? Font_TexturePageSize : 1024;
  // The extra 4 is two pixels of padding on each side. With 40 glyphs in 20 by 24 cells, a side of
  // 1024 halves to 512 and then 256, where 136 cells fall within the limit of 160.
  const int64_t cellW = ((face->size->metrics.max_advance + 63) >> 6) + 4;
  const int64_t cellH = lineHeight + 4;
  while (side > 1 && int64_t(side) * side / (cellW * cellH) > 4 * int64_t(glyphCount)) side /= 2;
  texture = Texture_CreateSurface(side, side, false, 0, 4);
  TexturePage* page = texture >= 0 ? Texture_GetPage(texture) : nullptr;
  if (page == nullptr || page->pixels == nullptr) {
    Error_Report("Couldn't initialise glyph cache due to missing texture");
    return false;
  }
  auto* pixels = reinterpret_cast<uint32_t*>(page->pixels);
  // White with zero alpha, so filtering at a glyph's edge blends towards white and not black.
  std::fill(pixels, pixels + size_t(page->width) * size_t(page->height), 0x00FFFFFFu);
  TexturePage_UpdateRegion(page, 0, 0, page->width, page->height);
  cache.page = page;
  cache.texture = texture;
  cache.pageWidth = page->width;
  cache.pageHeight = page->height;
  cache.paddingX = cache.paddingY = 2;
  // A non-null cells array is also what makes DrawPage use the cache page and lets SetSDF act.
  cells = static_cast<GlyphCacheCell**>(KV_ALLOC_CLEAR(sizeof(GlyphCacheCell*) * size_t(glyphCount)));
  // Must come after the page, its size, the padding and the cells are set, since it receives only
  // the font.
  GlyphCache_Init(this);
  padding = 0;
  return true;
}

// Does nothing for fonts without a glyph cache or when the mode is unchanged. Otherwise the flag
// is set before the cache is initialised again, and the font takes a new metrics serial.
void CFontKW::SetSDF(bool on) {
  if (cells == nullptr || cache.sdf == on) return;
  cache.sdf = on;
  metricsSerial_ = NextMetricsSerial();
  GlyphCache_Init(this);
}
