// The font queries of the graphics group: a glyph's place in the font's texture, the texture and
// its coordinates, a full description of a font as a struct, and the signed-distance switch.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/Struct.h"
#include "runtime/Files/Code/UTF8.h"
#include "runtime/Files/Font/Font_Class.h"
#include "runtime/Files/Font/Font_Main.h"
#include "runtime/Files/Function/FunctionGraphics.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Graphics_API/BuiltinArrays.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureAccess.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureHandle.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"

namespace {

constexpr const char* kNoFont = "trying to get texture from non-existing font";

// The font of argument 0, or null after `message` (none: no message).
CFontKW* FontArgument(RValue* args, const char* message) {
  const int32_t index = KVGI32(args, 0);
  if (Font_Exists(index)) return Font_Get(index);
  if (message) Error_Report("%s", message);
  return nullptr;
}

// A glyph's place in the font's texture: offset by the page entry when the texture is one.
void GlyphPlace(const CFontKW& font, const FontGlyph& glyph, double* x, double* y) {
  *x = glyph.x;
  *y = glyph.y;
  if (font.pageEntry != nullptr) {
    *x += font.pageEntry->sourceX;
    *y += font.pageEntry->sourceY;
  }
}

KV_BUILTIN(F_FontCacheGlyph) {
  CFontKW* font = FontArgument(args, kNoFont);
  if (font == nullptr) return;
  const FontGlyph* glyph = font->GetGlyph(uint32_t(KVGI32(args, 1)));
  if (glyph == nullptr) return;
  double x, y;
  GlyphPlace(*font, *glyph, &x, &y);
  KVObjectBase* place = Struct_NewPlain(result);
  place->SetMemberReal("x", x, 0);
  place->SetMemberReal("y", y, 0);
}

KV_BUILTIN(F_FontGetUVs) {
  const CFontKW* font = FontArgument(args, kNoFont);
  if (font == nullptr) return;
  double uvs[4] = {0, 0, 1, 1};
  const TPageEntry* e = font->pageEntry;
  if (e != nullptr) {
    if (const TextureEntry* t = Texture_Get(e->textureIndex)) {
      uvs[0] = e->sourceX * t->reciprocalWidth;
      uvs[1] = e->sourceY * t->reciprocalHeight;
      uvs[2] = (e->sourceX + e->sourceWidth) * t->reciprocalWidth;
      uvs[3] = (e->sourceY + e->sourceHeight) * t->reciprocalHeight;
    }
  }
  Builtin_ReturnReals(result, uvs, 4);
}

// The page entry through the texture-handle registry, or the font's own texture id.
KV_BUILTIN(F_FontGetTexture) {
  CFontKW* font = FontArgument(args, kNoFont);
  if (font == nullptr) return;
  const int64_t texture =
      font->pageEntry != nullptr ? TextureHandle_ForEntry(font->pageEntry) : font->texture;
  RValue_FromPointer(result, reinterpret_cast<void*>(texture));
}

// One glyph's struct; sprite fonts keep only the frame index under "char".
void SetGlyph(KVObjectBase* glyphs, const CFontKW& font, const FontGlyph& g) {
  char key[8] = {};
  char* cursor = key;
  UTF8_PutChar(&cursor, g.code);
  RValue value;
  RValue_InitUndefined(&value);
  KVObjectBase* glyph = Struct_NewPlain(&value);
  if (font.sprite >= 0) {
    glyph->SetMemberReal("char", g.w, 0);
  } else {
    double x, y;
    GlyphPlace(font, g, &x, &y);
    glyph->SetMemberReal("char", g.code, 0);
    glyph->SetMemberReal("x", x, 0);
    glyph->SetMemberReal("y", y, 0);
    glyph->SetMemberReal("w", g.w, 0);
    glyph->SetMemberReal("h", g.h, 0);
    glyph->SetMemberReal("shift", g.shift, 0);
    glyph->SetMemberReal("offset", g.offset, 0);
    if (g.kerningCount > 0) {
      const int32_t count = g.kerningCount * 2;
      RefDynamicArrayOfRValue* pairs = Array_CreateEmpty();
      pairs->Grow(count);
      for (int32_t i = 0; i < count; ++i) RValue_FromReal(pairs->ElementAt(i), g.kerning[i]);
      RValue kerning;
      kerning.arr = pairs;
      kerning.kind = KIND_ARRAY;
      kerning.flags = 0;
      glyph->SetMemberValue("kerning", &kerning, 0);
      RValue_FreeIfRef(&kerning);
    }
  }
  glyphs->SetMemberValue(key, &value, 0);
  RValue_FreeIfRef(&value);
}

KV_BUILTIN(F_FontGetInfo) {
  const CFontKW* font = FontArgument(args, nullptr);
  if (font == nullptr) return;
  KVObjectBase* info = Struct_NewPlain(result);
  info->SetMemberReal("ascenderOffset", font->ascenderOffset, 0);
  info->SetMemberReal("ascender", font->ascender, 0);
  info->SetMemberReal("size", font->size, 0);
  info->SetMemberReal("spriteIndex", font->sprite, 0);
  info->SetMemberReal("texture",
                      font->pageEntry != nullptr ? font->pageEntry->textureIndex : font->texture, 0);
  info->SetMemberString("name", font->faceName ? font->faceName : "", 0);
  info->SetMemberBool("bold", font->bold, 0);
  info->SetMemberBool("italic", font->italic, 0);
  RValue glyphs;
  RValue_InitUndefined(&glyphs);
  KVObjectBase* table = Struct_NewPlain(&glyphs);
  for (int32_t i = 0; i < font->glyphCount; ++i) {
    if (font->glyphs[i] != nullptr) SetGlyph(table, *font, *font->glyphs[i]);
  }
  info->SetMemberValue("glyphs", &glyphs, 0);
  RValue_FreeIfRef(&glyphs);
}

KV_BUILTIN(F_FontEnableSDF) {
  CFontKW* font = FontArgument(args, "font_enable_sdf() - font not found");
  if (font == nullptr) return;
  if (!font->IsFreeType()) {
    Error_Report("font_enable_sdf() - SDF rendering can only be enabled for freetype fonts");
    return;
  }
  font->SetSDF(KVGB(args, 1));
}

KV_BUILTIN(F_FontGetSDFEnabled) {
  const CFontKW* font = FontArgument(args, "font_get_sdf_enabled() - font not found");
  if (font != nullptr) RValue_FromReal(result, font->IsSDFEnabled() ? 1 : 0);
}

const BuiltinTableEntry kFontQueryBuiltins[] = {
    {"font_get_uvs", F_FontGetUVs, 2},
    {"font_get_info", F_FontGetInfo, 1},
    {"font_cache_glyph", F_FontCacheGlyph, 2},
    {"font_get_texture", F_FontGetTexture, 1},
    {"font_enable_sdf", F_FontEnableSDF, 2},
    {"font_get_sdf_enabled", F_FontGetSDFEnabled, 1},
};

}  // namespace

BuiltinRows Graphics_FontQueryRows() { return RowsOf(kFontQueryBuiltins); }
