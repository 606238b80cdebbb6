// The text rows of the drawing built-ins: text state, measuring and the draw_text family.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionGraphics.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Graphics/Graphics_Text.h"
#include "runtime/Files/Graphics_API/DrawState.h"

namespace {

#define F(i) KVGF(args, i)
#define I(i) KVGI32(args, i)
#define S(i) KVGS(args, i)
#define U(i) uint32_t(KVGI32(args, i))

KV_BUILTIN(F_DrawGetFont) { RValue_FromReal(result, Text_GetFont()); }
KV_BUILTIN(F_DrawSetFont) { Graphics_DrawSetFont(I(0)); }
KV_BUILTIN(F_DrawGetHAlign) { RValue_FromReal(result, Text_GetHAlign()); }
KV_BUILTIN(F_DrawSetHAlign) { Graphics_DrawSetHAlign(I(0)); }
KV_BUILTIN(F_DrawGetVAlign) { RValue_FromReal(result, Text_GetVAlign()); }
KV_BUILTIN(F_DrawSetVAlign) { Graphics_DrawSetVAlign(I(0)); }
KV_BUILTIN(F_StringWidth) { RValue_FromReal(result, Text_StringWidth(S(0), -1)); }
KV_BUILTIN(F_StringHeight) { RValue_FromReal(result, Text_StringHeight(S(0), -1, -1)); }
KV_BUILTIN(F_StringWidthExt) { RValue_FromReal(result, Text_StringWidth(S(0), I(2))); }
KV_BUILTIN(F_StringHeightExt) { RValue_FromReal(result, Text_StringHeight(S(0), I(1), I(2))); }
KV_BUILTIN(F_DrawText) {
  Graphics_RecordDraw("draw_text", F(0), F(1), S(2));
  Text_Draw(F(0), F(1), S(2), -1, -1);
}
KV_BUILTIN(F_DrawTextExt) {
  Graphics_RecordDraw("draw_text_ext", F(0), F(1), S(2), I(3), I(4));
  Text_Draw(F(0), F(1), S(2), I(3), I(4));
}
KV_BUILTIN(F_DrawTextTransformed) {
  Graphics_RecordText("draw_text_transformed", F(0), F(1), S(2),
                      {F(3), F(4), F(5), Draw_GetColour(), Draw_GetAlpha()});
  Text_DrawTransformed(F(0), F(1), S(2), -1, -1, F(3), F(4), F(5));
}
KV_BUILTIN(F_DrawTextExtTransformed) {
  Graphics_RecordText("draw_text_ext_transformed", F(0), F(1), S(2),
                      {F(5), F(6), F(7), Draw_GetColour(), Draw_GetAlpha(), I(3), I(4)});
  Text_DrawTransformed(F(0), F(1), S(2), I(3), I(4), F(5), F(6), F(7));
}
KV_BUILTIN(F_DrawTextColour) {
  Graphics_RecordText("draw_text_color", F(0), F(1), S(2), {.colour = U(3), .alpha = F(7)});
  Text_DrawColour(F(0), F(1), S(2), -1, -1, U(3), U(4), U(5), U(6), F(7));
}
KV_BUILTIN(F_DrawTextTransformedColour) {
  Graphics_RecordText("draw_text_transformed_color", F(0), F(1), S(2), {F(3), F(4), F(5), U(6), F(10)});
  Text_DrawTransformedColour(F(0), F(1), S(2), -1, -1, F(3), F(4), F(5), U(6), U(7), U(8), U(9), F(10));
}
KV_BUILTIN(F_DrawTextExtColour) {
  Graphics_RecordText("draw_text_ext_color", F(0), F(1), S(2),
                      {.colour = U(5), .alpha = F(9), .separation = I(3), .width = I(4)});
  Text_DrawColour(F(0), F(1), S(2), I(3), I(4), U(5), U(6), U(7), U(8), F(9));
}
KV_BUILTIN(F_DrawTextExtTransformedColour) {
  Graphics_RecordText("draw_text_ext_transformed_color", F(0), F(1), S(2), {F(5), F(6), F(7), U(8), F(12), I(3), I(4)});
  Text_DrawTransformedColour(F(0), F(1), S(2), I(3), I(4), F(5), F(6), F(7), U(8), U(9), U(10), U(11), F(12));
}

// The graphics table's text rows, in its order.
const BuiltinTableEntry kTextBuiltins[] = {
    {"draw_get_font", F_DrawGetFont, 0},
    {"draw_set_font", F_DrawSetFont, 1},
    {"draw_get_halign", F_DrawGetHAlign, 0},
    {"draw_set_halign", F_DrawSetHAlign, 1},
    {"draw_get_valign", F_DrawGetVAlign, 0},
    {"draw_set_valign", F_DrawSetVAlign, 1},
    {"string_width", F_StringWidth, 1},
    {"string_height", F_StringHeight, 1},
    {"string_width_ext", F_StringWidthExt, 3},
    {"string_height_ext", F_StringHeightExt, 3},
    {"draw_text", F_DrawText, 3},
    {"draw_text_ext", F_DrawTextExt, 5},
    {"draw_text_transformed", F_DrawTextTransformed, 6},
    {"draw_text_ext_transformed", F_DrawTextExtTransformed, 8},
    {"draw_text_color", F_DrawTextColour, 8},
    {"draw_text_colour", F_DrawTextColour, 8},
    {"draw_text_transformed_color", F_DrawTextTransformedColour, 11},
    {"draw_text_transformed_colour", F_DrawTextTransformedColour, 11},
    {"draw_text_ext_color", F_DrawTextExtColour, 10},
    {"draw_text_ext_colour", F_DrawTextExtColour, 10},
    {"draw_text_ext_transformed_color", F_DrawTextExtTransformedColour, 13},
    {"draw_text_ext_transformed_colour", F_DrawTextExtTransformedColour, 13},
};

}  // namespace

BuiltinRows Graphics_TextRows() { return RowsOf(kTextBuiltins); }
