// The compiled-in fonts: the default font of newer data files and the debug font, both from
// sheets that kvfontsheet renders at build time.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/Files/Font/Font_Class.h"
#include "runtime/Files/Font/Font_Main.h"

// Each sheet is one alpha byte per texel, 256 wide and 128 high. FromSheet has those numbers
// written into it, so a sheet of another size needs changes in both places.
extern const int16_t g_DefaultFontSheetRects[][6];
extern const int32_t g_DefaultFontSheetCount;
extern const uint8_t g_DefaultFontSheetAlpha[256 * 128];
extern const int16_t g_DebugFontSheetRects[][6];
extern const int32_t g_DebugFontSheetCount;
extern const uint8_t g_DebugFontSheetAlpha[256 * 128];

namespace {

CFontKW* FromSheet(const char* face, float size, bool bold, const int16_t (*rects)[6], int32_t count,
                   const uint8_t* alpha, int32_t charset, int32_t antialias) {
  std::vector<uint32_t> rgba(256 * 128);
  // The sheet's byte becomes the top byte over white, so 0x80 gives 0x80FFFFFF. The vector dies on
  // return, so the font must not keep this pointer.
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = (uint32_t(alpha[i]) << 24) | 0x00FFFFFFu;
  auto* font = new CFontKW();
  if (!font->InitFromSheet(face, size, bold, 32, count, rects, reinterpret_cast<const uint8_t*>(rgba.data()), 256,
                           128, charset, antialias)) {
    // A font that fails to initialise is deleted here, and callers must handle null.
    delete font;
    return nullptr;
  }
  return font;
}

}  // namespace

CFontKW* Font_CreateDefault() {
  return FromSheet("Roboto Mono", 11, true, g_DefaultFontSheetRects, g_DefaultFontSheetCount,
                   g_DefaultFontSheetAlpha, 1, 2);
}

CFontKW* Font_CreateDebug() {
  return FromSheet("debug", 10, false, g_DebugFontSheetRects, g_DebugFontSheetCount, g_DebugFontSheetAlpha, 0, 3);
}
