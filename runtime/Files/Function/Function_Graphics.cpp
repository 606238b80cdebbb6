// Thin handlers of the drawing built-ins: read the arguments, call one operation of the draw
// state, the shapes or the colour conversions, set the result. None checks its argument count;
// a result not stated stays undefined.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionGraphics.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Graphics/DrawRecorder.h"
#include "runtime/Files/Graphics/DrawShapes.h"
#include "runtime/Files/Graphics/Graphics_Support.h"
#include "runtime/Files/Graphics/Graphics_Text.h"
#include "runtime/Files/Graphics/RoomDrawState.h"
#include "runtime/Files/Graphics/WindowViews.h"
#include "runtime/Files/Graphics_API/DrawState.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Graphics_API/WinMetro/RenderStateManager.h"
#include "runtime/Files/Path/Path_Main.h"
#include "runtime/Files/Run/RunGlobals.h"
#include "runtime/Files/Shader/ShaderRecord.h"
#include "runtime/Files/Shader/Shader_Main.h"
#include "runtime/Files/Variable/VariableSeams.h"

namespace {

// The box a text takes as the text functions lay it out with the font and alignment in force.
void MeasureText(DrawRecord* record, const char* text, const TextDrawn& how) {
  // The size comes back unscaled, so the scales are applied afterwards. The caller must have
  // filled in the record's x and y already, since the box is placed from them.
  int32_t textWidth = 0, textHeight = 0;
  Text_StringSize(text, how.separation, how.width, &textWidth, &textHeight);
  const float w = float(textWidth) * how.xScale;
  const float h = float(textHeight) * how.yScale;
  record->boxed = true;
  record->halign = Text_GetHAlign();
  record->valign = Text_GetVAlign();
  // Alignment 1 centres the text on x, 2 ends it at x, and other values start it there. With x 100
  // and w 40, the box spans 80 to 120, 60 to 100, or 100 to 140. The vertical case works the same
  // way with y and h. The angle is not applied, so this is the box before rotation.
  record->left = record->x - (record->halign == 1 ? w / 2 : record->halign == 2 ? w : 0);
  record->top = record->y - (record->valign == 1 ? h / 2 : record->valign == 2 ? h : 0);
  record->right = record->left + w;
  record->bottom = record->top + h;
}

}  // namespace

// Each shape or text draw tells the draw recorder (tests only) where it starts, in the colour,
// alpha and shader in force (a text draw also its text, font and laid-out box).
void Graphics_RecordDraw(const char* call, float x, float y, const char* text, int32_t separation, int32_t width) {
  // Without a sink the function leaves before it queries any draw state, so normal drawing pays
  // for one pointer test.
  if (g_DrawRecordSink == nullptr) [[likely]] return;
  if (text != nullptr) {
    // Plain text takes its colour and alpha from the draw state. The scales and angle are not
    // named here and keep the defaults of TextDrawn.
    TextDrawn how{.colour = Draw_GetColour(), .alpha = Draw_GetAlpha(), .separation = separation, .width = width};
    Graphics_RecordText(call, x, y, text, how);
    return;
  }
  DrawRecord record;
  record.call = call;
  record.x = x;
  record.y = y;
  // The top byte is masked off, so the record holds the 24-bit colour alone; alpha has its own
  // field.
  record.colour = Draw_GetColour() & 0xFFFFFFu;
  record.alpha = Draw_GetAlpha();
  record.blend = RenderStateManager_BlendPreset();
  // With no shader current, the field keeps the default DrawRecord gives it.
  if (const ShaderRecord* shader = Shader_GetCurrent()) record.shader = shader->index;
  DrawRecorder_Send(record);
}

// Colour, alpha, scale and angle come from the how argument and not from the draw state, so a text
// call with its own styling is recorded as drawn. Blend preset, shader, font and alignment are
// still read from the state in force, which means the call must be made while they are set.
void Graphics_RecordText(const char* call, float x, float y, const char* text, const TextDrawn& how) {
  if (g_DrawRecordSink == nullptr) [[likely]] return;
  DrawRecord record;
  record.call = call;
  record.x = x;
  record.y = y;
  record.xScale = how.xScale;
  record.yScale = how.yScale;
  record.angle = how.angle;
  record.colour = how.colour & 0xFFFFFFu;
  record.alpha = how.alpha;
  record.blend = RenderStateManager_BlendPreset();
  if (const ShaderRecord* shader = Shader_GetCurrent()) record.shader = shader->index;
  record.text = text;
  record.font = Text_GetFont();
  // Has to follow the assignments of x and y, from which it derives the box.
  MeasureText(&record, text, how);
  DrawRecorder_Send(record);
}

namespace {

// Each use reads its argument afresh from a variable called args, so functions that use these
// shorthands need a parameter of that name.
#define F(i) KVGF(args, i)
#define I(i) KVGI32(args, i)
#define B(i) KVGB(args, i)

void RecordDraw(const char* call, RValue* args) { Graphics_RecordDraw(call, F(0), F(1), nullptr); }

// --- Draw state ---------------------------------------------------------------------------

KV_BUILTIN(F_DrawEnableDrawEvent) { g_DrawEnabled = B(0) ? 1 : 0; }
KV_BUILTIN(F_DrawSetColour) { Draw_SetColour(I(0)); }
// Scripts get the 24-bit colour only, whatever the stored top byte holds.
KV_BUILTIN(F_DrawGetColour) { RValue_FromReal(result, Draw_GetColour() & 0xFFFFFFu); }
KV_BUILTIN(F_DrawSetAlpha) { Draw_SetAlpha(F(0)); }
KV_BUILTIN(F_DrawGetAlpha) { RValue_FromReal(result, Draw_GetAlpha()); }
KV_BUILTIN(F_DrawGetCirclePrecision) { RValue_FromReal(result, Draw_GetCirclePrecision()); }
KV_BUILTIN(F_DrawSetCirclePrecision) { Draw_SetCirclePrecision(I(0)); }
KV_BUILTIN(F_ShaderEnableCornerId) { Draw_SetCornerIds(B(0)); }
KV_BUILTIN(F_DrawEnableSkeletonBlendModes) {
  g_DrawSwitches.skeletonBlendModes = B(0);
  // A fixed answer that does not depend on the argument; the flag itself is read through the
  // matching getter.
  RValue_FromReal(result, -1);
}
KV_BUILTIN(F_DrawGetEnableSkeletonBlendModes) {
  RValue_FromReal(result, g_DrawSwitches.skeletonBlendModes ? 1 : 0);
}
KV_BUILTIN(F_DrawEnableSwfAA) { g_DrawSwitches.vectorAntiAlias = B(0); }
KV_BUILTIN(F_DrawSetSwfAALevel) {
  const float level = F(0);
  // Clamps to the range 0 to 1: 1.5 is stored as 1 and -0.2 as 0, and the getter returns the
  // clamped value.
  g_DrawSwitches.vectorAntiAliasLevel = level < 0 ? 0 : level > 1 ? 1 : level;
}
KV_BUILTIN(F_DrawGetSwfAALevel) {
  RValue_FromReal(result, g_DrawSwitches.vectorAntiAliasLevel);
}

// --- Pixels -------------------------------------------------------------------------------

// The frame-target pixel under a room point of the view being drawn.
uint32_t PixelAt(RValue* args) {
  int32_t x = 0, y = 0;
  // Arguments 0 and 1 are room coordinates, while GR_GetPixel takes whole window pixels, so the
  // point is first converted through the current view. The same room point can give another pixel
  // when a different view is being drawn.
  Window_RoomToWindow(g_RoomDraw.currentView, F(0), F(1), &x, &y);
  return GR_GetPixel(x, y);
}
// Drops the top byte: a pixel of 0xFF0000FF answers 255.
KV_BUILTIN(F_DrawGetPixel) { RValue_FromReal(result, PixelAt(args) & 0xFFFFFFu); }
// Keeps all 32 bits. The value is unsigned, so 0xFF0000FF answers 4278190335 and not a negative
// number.
KV_BUILTIN(F_DrawGetPixelExt) { RValue_FromReal(result, PixelAt(args)); }

// --- Colours ------------------------------------------------------------------------------

KV_BUILTIN(F_MakeColourRGB) {
  // Red is the lowest byte, then green, then blue: 255, 128 and 0 give 255 + 32768 = 33023. The
  // sum is done in doubles, so it cannot overflow an integer. Components are not clamped, so a red
  // of 256 counts as a green of 1.
  RValue_FromReal(result, double(I(0)) + double(I(1)) * 256.0 + double(I(2)) * 65536.0);
}
KV_BUILTIN(F_MakeColourHSV) {
  RValue_FromReal(result, ColourHSV_ToColour(ColourHSV_Make(F(0), F(1), F(2))));
}
KV_BUILTIN(F_ColourGetRed) { RValue_FromReal(result, I(0) & 0xFF); }
// The inverse of the packing above: 33023 shifted right by 8 is 128. The mask removes the blue
// byte that lies above green.
KV_BUILTIN(F_ColourGetGreen) { RValue_FromReal(result, (I(0) >> 8) & 0xFF); }
KV_BUILTIN(F_ColourGetBlue) { RValue_FromReal(result, (I(0) >> 16) & 0xFF); }
// The whole colour is converted and one field kept; saturation and value repeat the conversion in
// the same way.
KV_BUILTIN(F_ColourGetHue) { RValue_FromReal(result, Colour_ToHSV(I(0)).hue); }
KV_BUILTIN(F_ColourGetSaturation) {
  RValue_FromReal(result, Colour_ToHSV(I(0)).saturation);
}
KV_BUILTIN(F_ColourGetValue) { RValue_FromReal(result, Colour_ToHSV(I(0)).value); }
KV_BUILTIN(F_MergeColour) { RValue_FromReal(result, Colour_Merge(I(0), I(1), F(2))); }

// --- Shapes -------------------------------------------------------------------------------

KV_BUILTIN(F_DrawClear) {
  // Forces the top byte to 255, so a script colour of 255 is passed on as 0xFF0000FF.
  // draw_clear_alpha passes its colour unchanged and gives alpha separately.
  Draw_Clear(uint32_t(I(0)) | 0xFF000000u);
  // A clear has no starting point, so the record carries 0, 0.
  Graphics_RecordDraw("draw_clear", 0, 0, nullptr);
}
KV_BUILTIN(F_DrawClearAlpha) {
  Draw_ClearAlpha(uint32_t(I(0)), F(1));
  Graphics_RecordDraw("draw_clear_alpha", 0, 0, nullptr);
}
KV_BUILTIN(F_DrawPoint) {
  // The record is sent before the shape is drawn, so it holds the state in force when the call
  // came in. The shape handlers below keep this order.
  RecordDraw("draw_point", args);
  Draw_Point(F(0), F(1));
}
KV_BUILTIN(F_DrawLine) {
  RecordDraw("draw_line", args);
  Draw_Line(F(0), F(1), F(2), F(3));
}
KV_BUILTIN(F_DrawLineWidth) {
  RecordDraw("draw_line_width", args);
  Draw_LineWidth(F(0), F(1), F(2), F(3), F(4));
}
KV_BUILTIN(F_DrawRectangle) {
  RecordDraw("draw_rectangle", args);
  Draw_Rectangle(F(0), F(1), F(2), F(3), B(4));
}
KV_BUILTIN(F_DrawRoundRect) {
  RecordDraw("draw_roundrect", args);
  // The corner size is fixed at 10 by 10. The extended form reads it from arguments 4 and 5, which
  // moves its outline flag from argument 4 to 6.
  Draw_RoundRect(F(0), F(1), F(2), F(3), 10, 10, B(4));
}
// This one and draw_triangle take any outline argument above 0 as an outline.
KV_BUILTIN(F_DrawRoundRectExt) {
  RecordDraw("draw_roundrect_ext", args);
  Draw_RoundRect(F(0), F(1), F(2), F(3), F(4), F(5), F(6) > 0);
}
KV_BUILTIN(F_DrawTriangle) {
  RecordDraw("draw_triangle", args);
  Draw_Triangle(F(0), F(1), F(2), F(3), F(4), F(5), F(6) > 0);
}
KV_BUILTIN(F_DrawCircle) {
  RecordDraw("draw_circle", args);
  Draw_Circle(F(0), F(1), F(2), B(3));
}
KV_BUILTIN(F_DrawEllipse) {
  RecordDraw("draw_ellipse", args);
  Draw_Ellipse(F(0), F(1), F(2), F(3), B(4));
}
KV_BUILTIN(F_DrawArrow) {
  RecordDraw("draw_arrow", args);
  Draw_Arrow(F(0), F(1), F(2), F(3), F(4));
}
KV_BUILTIN(F_DrawButton) {
  RecordDraw("draw_button", args);
  Draw_Button(F(0), F(1), F(2), F(3), B(4));
}
KV_BUILTIN(F_DrawHealthbar) {
  RecordDraw("draw_healthbar", args);
  // Both colours are needed twice: as the ends of the scale and as the source of the middle
  // colour, which is an even blend of the two. A red low and a green high therefore pass through a
  // mix of both in the middle.
  const int32_t low = I(6), high = I(7);
  Draw_Healthbar(F(0), F(1), F(2), F(3), F(4), I(5), low, int32_t(Colour_Merge(low, high, 0.5f)),
                 high, I(8), B(9), B(10));
}
KV_BUILTIN(F_DrawPath) {
  const CPath* path = Path_Get(I(0));
  // Leaving here keeps a missing path from being recorded or dereferenced.
  if (path == nullptr) {
    Error_Report("Trying to drawn non-existing path.");
    return;
  }
  RecordDraw("draw_path", args);
  path->Draw(F(1), F(2), B(3));
}
KV_BUILTIN(F_DrawPointColour) {
  RecordDraw("draw_point_colour", args);
  Draw_PointColour(F(0), F(1), I(2));
}
KV_BUILTIN(F_DrawLineColour) {
  RecordDraw("draw_line_colour", args);
  Draw_LineColour(F(0), F(1), F(2), F(3), I(4), I(5));
}
KV_BUILTIN(F_DrawLineWidthColour) {
  RecordDraw("draw_line_width_colour", args);
  Draw_LineWidthColour(F(0), F(1), F(2), F(3), F(4), I(5), I(6));
}
KV_BUILTIN(F_DrawRectangleColour) {
  RecordDraw("draw_rectangle_colour", args);
  // Arguments 4 to 7 give four colours, which puts the outline flag at 8, where the plain
  // rectangle has it at 4.
  Draw_RectangleColour(F(0), F(1), F(2), F(3), I(4), I(5), I(6), I(7), B(8));
}
KV_BUILTIN(F_DrawRoundRectColour) {
  RecordDraw("draw_roundrect_colour", args);
  // Uses the same fixed corners as draw_roundrect, so the two colours follow the coordinates
  // directly. In the extended form the corner sizes sit between them and push the colours to 6 and
  // 7 and the flag to 8.
  Draw_RoundRectColour(F(0), F(1), F(2), F(3), 10, 10, I(4), I(5), B(6));
}
KV_BUILTIN(F_DrawRoundRectColourExt) {
  RecordDraw("draw_roundrect_colour_ext", args);
  Draw_RoundRectColour(F(0), F(1), F(2), F(3), F(4), F(5), I(6), I(7), B(8));
}
KV_BUILTIN(F_DrawTriangleColour) {
  RecordDraw("draw_triangle_colour", args);
  Draw_TriangleColour(F(0), F(1), F(2), F(3), F(4), F(5), I(6), I(7), I(8), B(9));
}
KV_BUILTIN(F_DrawCircleColour) {
  RecordDraw("draw_circle_colour", args);
  Draw_CircleColour(F(0), F(1), F(2), I(3), I(4), B(5));
}
KV_BUILTIN(F_DrawEllipseColour) {
  RecordDraw("draw_ellipse_colour", args);
  Draw_EllipseColour(F(0), F(1), F(2), F(3), I(4), I(5), B(6));
}

// --- The user primitive -------------------------------------------------------------------

KV_BUILTIN(F_DrawPrimitiveBegin) { Draw_PrimitiveBegin(I(0), -1); }
KV_BUILTIN(F_DrawPrimitiveBeginTexture) {
  // The texture may arrive as a pointer or as a plain number, so the reader that accepts both is
  // used. The untextured form passes -1 in its place.
  Draw_PrimitiveBegin(I(0), Arg_GetPointerOrNumber(args, 1));
}
// Closes what one of the two begin calls opened; the vertex calls belong between them.
KV_BUILTIN(F_DrawPrimitiveEnd) { Draw_PrimitiveEnd(); }
// A plain vertex tells the recorder its point, in the colour and alpha it takes.
KV_BUILTIN(F_DrawVertex) {
  RecordDraw("draw_vertex", args);
  Draw_Vertex(F(0), F(1));
}
// Colour and alpha come from arguments 2 and 3 and not from the draw state. Unlike draw_vertex,
// this form and the textured ones send no record.
KV_BUILTIN(F_DrawVertexColour) { Draw_VertexColour(F(0), F(1), I(2), F(3)); }
KV_BUILTIN(F_DrawVertexTexture) { Draw_VertexTexture(F(0), F(1), F(2), F(3)); }
KV_BUILTIN(F_DrawVertexTextureColour) {
  // Arguments 2 and 3 are the texture coordinates, so colour and alpha move to 4 and 5.
  Draw_VertexTextureColour(F(0), F(1), F(2), F(3), I(4), F(5));
}

// The drawing rows of the graphics group; Graphics_RegisterBuiltins places them.
const BuiltinTableEntry kDrawingBuiltins[] = {
    {"draw_enable_drawevent", F_DrawEnableDrawEvent, 1},
    {"draw_getpixel", F_DrawGetPixel, 2},
    {"draw_getpixel_ext", F_DrawGetPixelExt, 2},
    {"draw_set_color", F_DrawSetColour, 1},
    {"draw_set_colour", F_DrawSetColour, 1},
    {"draw_set_alpha", F_DrawSetAlpha, 1},
    {"draw_get_color", F_DrawGetColour, 0},
    {"draw_get_colour", F_DrawGetColour, 0},
    {"draw_get_alpha", F_DrawGetAlpha, 0},
    {"make_color_rgb", F_MakeColourRGB, 3},
    {"make_colour_rgb", F_MakeColourRGB, 3},
    {"make_color_hsv", F_MakeColourHSV, 3},
    {"make_colour_hsv", F_MakeColourHSV, 3},
    {"color_get_red", F_ColourGetRed, 1},
    {"colour_get_red", F_ColourGetRed, 1},
    {"color_get_green", F_ColourGetGreen, 1},
    {"colour_get_green", F_ColourGetGreen, 1},
    {"color_get_blue", F_ColourGetBlue, 1},
    {"colour_get_blue", F_ColourGetBlue, 1},
    {"color_get_hue", F_ColourGetHue, 1},
    {"colour_get_hue", F_ColourGetHue, 1},
    {"color_get_saturation", F_ColourGetSaturation, 1},
    {"colour_get_saturation", F_ColourGetSaturation, 1},
    {"color_get_value", F_ColourGetValue, 1},
    {"colour_get_value", F_ColourGetValue, 1},
    {"merge_color", F_MergeColour, 3},
    {"merge_colour", F_MergeColour, 3},
    {"draw_clear", F_DrawClear, 1},
    {"draw_clear_alpha", F_DrawClearAlpha, 2},
    {"draw_point", F_DrawPoint, 2},
    {"draw_line", F_DrawLine, 4},
    {"draw_line_width", F_DrawLineWidth, 5},
    {"draw_rectangle", F_DrawRectangle, 5},
    {"draw_roundrect", F_DrawRoundRect, 5},
    {"draw_roundrect_ext", F_DrawRoundRectExt, 7},
    {"draw_triangle", F_DrawTriangle, 7},
    {"draw_circle", F_DrawCircle, 4},
    {"draw_ellipse", F_DrawEllipse, 5},
    {"draw_arrow", F_DrawArrow, 5},
    {"draw_button", F_DrawButton, 5},
    {"draw_healthbar", F_DrawHealthbar, 11},
    {"draw_path", F_DrawPath, 4},
    {"draw_point_color", F_DrawPointColour, 3},
    {"draw_point_colour", F_DrawPointColour, 3},
    {"draw_line_color", F_DrawLineColour, 6},
    {"draw_line_colour", F_DrawLineColour, 6},
    {"draw_line_width_color", F_DrawLineWidthColour, 7},
    {"draw_line_width_colour", F_DrawLineWidthColour, 7},
    {"draw_rectangle_color", F_DrawRectangleColour, 9},
    {"draw_rectangle_colour", F_DrawRectangleColour, 9},
    {"draw_roundrect_color", F_DrawRoundRectColour, 7},
    {"draw_roundrect_colour", F_DrawRoundRectColour, 7},
    {"draw_roundrect_color_ext", F_DrawRoundRectColourExt, 9},
    {"draw_roundrect_colour_ext", F_DrawRoundRectColourExt, 9},
    {"draw_triangle_color", F_DrawTriangleColour, 10},
    {"draw_triangle_colour", F_DrawTriangleColour, 10},
    {"draw_circle_color", F_DrawCircleColour, 6},
    {"draw_circle_colour", F_DrawCircleColour, 6},
    {"draw_ellipse_color", F_DrawEllipseColour, 7},
    {"draw_ellipse_colour", F_DrawEllipseColour, 7},
    {"draw_get_circle_precision", F_DrawGetCirclePrecision, 0},
    {"draw_set_circle_precision", F_DrawSetCirclePrecision, 1},
    {"draw_primitive_begin", F_DrawPrimitiveBegin, 1},
    {"draw_primitive_begin_texture", F_DrawPrimitiveBeginTexture, 2},
    {"draw_primitive_end", F_DrawPrimitiveEnd, 0},
    {"draw_vertex", F_DrawVertex, 2},
    {"draw_vertex_color", F_DrawVertexColour, 4},
    {"draw_vertex_colour", F_DrawVertexColour, 4},
    {"draw_vertex_texture", F_DrawVertexTexture, 4},
    {"draw_vertex_texture_color", F_DrawVertexTextureColour, 6},
    {"draw_vertex_texture_colour", F_DrawVertexTextureColour, 6},
    {"shader_enable_corner_id", F_ShaderEnableCornerId, 1},
    {"draw_enable_skeleton_blendmodes", F_DrawEnableSkeletonBlendModes, 1},
    {"draw_get_enable_skeleton_blendmodes", F_DrawGetEnableSkeletonBlendModes, 0},
    {"draw_enable_swf_aa", F_DrawEnableSwfAA, 1},
    {"draw_set_swf_aa_level", F_DrawSetSwfAALevel, 1},
    {"draw_get_swf_aa_level", F_DrawGetSwfAALevel, 0},
};

}  // namespace

// The color and colour spellings are separate rows that share a handler, so a change to one
// handler reaches both names, while a new function with both spellings needs two rows.
BuiltinRows Graphics_DrawingRows() { return RowsOf(kDrawingBuiltins); }
