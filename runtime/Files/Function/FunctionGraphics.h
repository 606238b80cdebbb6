// The built-ins of the "Graphic" registration group and the fast paths compiled code calls
// directly. Each module hands its rows to Graphics_RegisterBuiltins, which places them in the
// group's order (the order fixes their ids).
#pragma once
#include <cstdint>

struct BuiltinRows;
class CInstance;

// Registers the group's rows in its order.
void Graphics_RegisterBuiltins();

// Tells the draw recorder (tests only) of a draw starting at (x, y); `text` for a text draw
// (drawn with the line separation and wrapping width given, -1: the font's own and none).
void Graphics_RecordDraw(const char* call, float x, float y, const char* text, int32_t separation = -1,
                         int32_t width = -1);
// A text draw that brings its own colour (the top-left corner's), alpha and transform.
struct TextDrawn {
  float xScale = 1, yScale = 1, angle = 0;
  uint32_t colour;
  float alpha;
  int32_t separation = -1, width = -1;
};
void Graphics_RecordText(const char* call, float x, float y, const char* text, const TextDrawn& how);

// The modules' rows: draw state, colours, shapes, the user primitive and pixel reads
// (Function_Graphics.cpp); sprite draws (Function_GraphicsSprite.cpp); surface draws
// (Function_GraphicsSurface.cpp); surface management (Function_GraphicsSurfaces.cpp); text state
// and text (Function_GraphicsText.cpp); display, timing and screen capture
// (Function_GraphicsDisplay.cpp); font queries (Function_GraphicsFont.cpp); texture-page places and
// texture queries (Function_TextureQueries.cpp); sprite information (Function_GraphicsSpriteInfo.cpp).
BuiltinRows Graphics_DrawingRows();
BuiltinRows Graphics_SpriteDrawRows();
BuiltinRows Graphics_SurfaceDrawRows();
BuiltinRows Graphics_SurfaceRows();
BuiltinRows Graphics_TextRows();
BuiltinRows Graphics_DisplayRows();
BuiltinRows Graphics_FontQueryRows();
BuiltinRows Graphics_TextureQueryRows();
BuiltinRows Graphics_SpriteInfoRows();
BuiltinRows Graphics_SkeletonRows();

// Fast paths: the registered handlers' work on native arguments, for compiled code. A negative
// subimg is the instance's image index truncated toward zero; a sprite index without a sprite
// reports "Unable to render sprite %d".
inline int32_t Colour_GetRed(int32_t colour) { return colour & 255; }
inline int32_t Colour_GetGreen(int32_t colour) { return (colour >> 8) & 255; }
inline int32_t Colour_GetBlue(int32_t colour) { return (colour >> 16) & 255; }
// No clamping: a red above 255 spills into the green byte.
inline int32_t Colour_MakeRGB(int32_t r, int32_t g, int32_t b) { return (b << 16) + g * 256 + r; }
void Graphics_DrawSelf(CInstance* self);
void Graphics_DrawSetFont(int32_t font);
void Graphics_DrawSetHAlign(int32_t value);
void Graphics_DrawSetVAlign(int32_t value);
void Graphics_DrawSprite(CInstance* self, int32_t sprite, float subimg, float x, float y);
void Graphics_DrawSpriteExt(CInstance* self, int32_t sprite, float subimg, float x, float y, float xscale,
                            float yscale, float angle, uint32_t colour, float alpha);
void Graphics_DrawSpritePart(CInstance* self, int32_t sprite, float subimg, float left, float top, float width,
                             float height, float x, float y);
void Graphics_DrawSpritePartExt(CInstance* self, int32_t sprite, float subimg, float left, float top, float width,
                                float height, float x, float y, float xscale, float yscale, uint32_t colour,
                                float alpha);
bool Graphics_SurfaceSetTarget(int32_t surface);
void Graphics_WindowSetCaption(const char* text);
