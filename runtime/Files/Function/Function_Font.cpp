// The font asset built-ins: fonts added from files and sprites, replaced, deleted and queried.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Font/Font_Class.h"
#include "runtime/Files/Font/Font_Main.h"
#include "runtime/Files/Function/FunctionFont.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Sprite/Sprite.h"

namespace {

// These shorthands expect a variable called args in the enclosing scope, which is why the helper
// functions below name their parameter the same way.
#define F(i) KVGF(args, i)
#define I(i) KVGI32(args, i)
#define B(i) KVGB(args, i)
#define S(i) KVGS(args, i)

KV_BUILTIN(F_FontAdd) { RValue_FromReal(result, Font_AddFile(S(0), F(1), B(2), B(3), I(4), I(5))); }
// The flag is one global shared by all fonts; it is set here and read back by
// font_add_get_enable_aa.
KV_BUILTIN(F_FontAddEnableAA) { g_FontAddAntialias = B(0); }
KV_BUILTIN(F_FontAddGetEnableAA) { RValue_FromReal(result, g_FontAddAntialias ? 1 : 0); }

// The sprite of argument 0 exists; -1 and the report otherwise.
bool SpriteToAddFrom(RValue* args, RValue* result) {
  // The failure answer is stored first, so a refused sprite leaves -1 in result, and the caller
  // overwrites it only after the check has passed.
  RValue_FromReal(result, -1);
  if (Sprite_Exists(I(0))) return true;
  Error_Report("Trying to create font from non-existing sprite.");
  return false;
}
KV_BUILTIN(F_FontAddSprite) {
  if (SpriteToAddFrom(args, result)) RValue_FromReal(result, Font_AddSprite(I(0), I(1), B(2), I(3)));
}
KV_BUILTIN(F_FontAddSpriteExt) {
  // Argument 1 is read as a string here, while font_add_sprite reads the same position as an
  // integer; the other three arguments are read alike.
  if (SpriteToAddFrom(args, result)) RValue_FromReal(result, Font_AddSpriteExt(I(0), S(1), B(2), I(3)));
}

// The checks of the two replacing forms; false after the report.
bool CanReplace(RValue* args, RValue* result) {
  // Sets the 0 that a refused replacement answers. Argument 0 is the font to replace and argument
  // 1 the sprite, in both replacing forms.
  RValue_FromReal(result, 0);
  // Valid ids run from 0 to one below the table size: with 4 fonts, 3 passes while -1 and 4 are
  // reported.
  if (I(0) < 0 || I(0) >= Font_TableSize()) {
    Error_Report("Trying to replace non-existing font.");
    return false;
  }
  if (!Sprite_Exists(I(1))) {
    Error_Report("Trying to replace font from non-existing sprite.");
    return false;
  }
  return true;
}
KV_BUILTIN(F_FontReplaceSprite) {
  if (CanReplace(args, result)) RValue_FromReal(result, Font_ReplaceSprite(I(0), I(1), I(2), B(3), I(4)) ? 1 : 0);
}
KV_BUILTIN(F_FontReplaceSpriteExt) {
  // The glyph set comes as text in argument 2, where font_replace_sprite takes an integer.
  if (CanReplace(args, result)) RValue_FromReal(result, Font_ReplaceSpriteExt(I(0), I(1), S(2), B(3), I(4)) ? 1 : 0);
}
KV_BUILTIN(F_FontDelete) {
  // The answer stays 0 when the font does not exist; otherwise it becomes 1 or 0 by what
  // Font_Delete returns.
  RValue_FromReal(result, 0);
  if (!Font_Exists(I(0))) {
    Error_Report("Trying to delete non-existing font.");
    return;
  }
  RValue_FromReal(result, Font_Delete(I(0)) ? 1 : 0);
}
KV_BUILTIN(F_FontExists) { RValue_FromReal(result, Font_Exists(I(0)) ? 1 : 0); }
KV_BUILTIN(F_FontGetBold) {
  const CFontKW* f = Font_Get(I(0));
  // The null test must come before the field access. A missing font therefore answers 0, the same
  // as a font that is not bold.
  RValue_FromReal(result, f && f->bold ? 1 : 0);
}
KV_BUILTIN(F_FontGetItalic) {
  const CFontKW* f = Font_Get(I(0));
  RValue_FromReal(result, f && f->italic ? 1 : 0);
}
KV_BUILTIN(F_FontGetFirst) {
  const CFontKW* f = Font_Get(I(0));
  // A missing font answers -1 here and in font_get_last, while font_get_size answers 0 for it.
  RValue_FromReal(result, f ? double(f->first) : -1);
}
KV_BUILTIN(F_FontGetLast) {
  const CFontKW* f = Font_Get(I(0));
  RValue_FromReal(result, f ? double(f->last) : -1);
}
KV_BUILTIN(F_FontGetFontname) {
  const CFontKW* f = Font_Get(I(0));
  // An empty string covers both a missing font and a font without a face name, so a null pointer
  // never reaches RValue_SetString.
  RValue_SetString(result, f && f->faceName ? f->faceName : "");
}
KV_BUILTIN(F_FontGetName) { RValue_SetString(result, Font_GetName(I(0))); }
KV_BUILTIN(F_FontGetSize) {
  const CFontKW* f = Font_Get(I(0));
  RValue_FromReal(result, f ? double(f->size) : 0);
}

// The resource group's font rows; ResourceBuiltins_Register places them.
const BuiltinTableEntry kFontBuiltins[] = {
    {"font_exists", F_FontExists, 1},
    {"font_get_name", F_FontGetName, 1},
    {"font_get_fontname", F_FontGetFontname, 1},
    {"font_get_bold", F_FontGetBold, 1},
    {"font_get_italic", F_FontGetItalic, 1},
    {"font_get_first", F_FontGetFirst, 1},
    {"font_get_last", F_FontGetLast, 1},
    {"font_get_size", F_FontGetSize, 1},
    {"font_set_cache_size", Builtin_ReturnZero, 2},
    {"font_add", F_FontAdd, 6},
    {"font_add_enable_aa", F_FontAddEnableAA, 1},
    {"font_add_get_enable_aa", F_FontAddGetEnableAA, 0},
    {"font_add_sprite", F_FontAddSprite, 4},
    {"font_add_sprite_ext", F_FontAddSpriteExt, 4},
    {"font_replace_sprite", F_FontReplaceSprite, 5},
    {"font_replace_sprite_ext", F_FontReplaceSpriteExt, 5},
    {"font_delete", F_FontDelete, 1},
};

}  // namespace

// Hands out the rows without registering them, so the position of the font functions among the
// others is decided by the caller.
BuiltinRows FontBuiltins_Rows() { return RowsOf(kFontBuiltins); }
