// The drawing fast paths as compiled code calls them: native arguments, no argument values and
// no per-argument checks, the instance running the code as self. Each is one direct call into
// the drawing built-ins' own work (defined beside them, runtime/Files/Function/KSLGraphics.cpp).
//
//   ksl::DrawSpriteExt(ksl, spr, -1, x, y, 1, 1, 0, c_white, 1);   // draw_sprite_ext(...)
#pragma once
#include <cstdint>

#include "runtime/Files/Code/KSL.h"

namespace ksl {

void DrawSelf(const Context& ksl);
// Whether a draw_sprite or draw_sprite_ext of this sprite and frame may take the fast paths below
// (the same draw): both plain numbers and the frame not below 0, which asks the built-in for the
// instance's own image.
inline bool PlainSpriteFrame(const Value& sprite, const Value& frame) {
  return sprite.IsNumber() && frame.IsNumber() && frame.Real() >= 0;
}
void DrawSprite(const Context& ksl, int32_t sprite, double subimg, double x, double y);
void DrawSpriteExt(const Context& ksl, int32_t sprite, double subimg, double x, double y, double xscale,
                   double yscale, double angle, uint32_t colour, double alpha);
void DrawSpritePart(const Context& ksl, int32_t sprite, double subimg, double left, double top, double width,
                    double height, double x, double y);
void DrawSpritePartExt(const Context& ksl, int32_t sprite, double subimg, double left, double top, double width,
                       double height, double x, double y, double xscale, double yscale, uint32_t colour,
                       double alpha);
void DrawSetFont(int32_t font);
void DrawSetHAlign(int32_t value);
void DrawSetVAlign(int32_t value);
bool SurfaceSetTarget(int32_t surface);
// matrix_build, matrix_get, matrix_set and matrix_multiply on matrices in place of the arrays the
// built-ins make (each a collected object): the same float matrices, nothing left to collect.
// The transform is one of the three (0 view, 1 projection, 2 world). A matrix is the engine's:
// 16 floats in row order, applied to row vectors (runtime/Files/Graphics_API/Matrix.h).
struct Matrix {
  float m[16];
};
Matrix MatrixBuild(double x, double y, double z, double xrotation, double yrotation, double zrotation, double xscale,
                    double yscale, double zscale);
Matrix MatrixGet(int32_t transform);
void MatrixSet(int32_t transform, const Matrix& matrix);
Matrix MatrixMultiply(const Matrix& a, const Matrix& b);
void WindowSetCaption(const char* text);

// True while a test records the draws: compiled code that lays out and draws a text itself (the
// text engine's elements) then tells the recorder of it with RecordText, its box in the
// coordinates it is drawn in and the alpha it is drawn at (an element keeps its own, whatever the
// draw alpha).
bool DrawRecording();
void RecordText(const char* call, const char* text, double left, double top, double right, double bottom,
                float alpha = 1);
// A panel (a framed box that texts sit in) drawn by compiled code, for the same recorder: a boxed
// record without a text, at the draw alpha in force.
void RecordPanel(const char* call, double left, double top, double right, double bottom);
// The texts drawn from here until it is turned off float over the scene as effects (a damage
// word, a rising number): the recorder marks them so, for a check that reads them apart from
// the captions of what they pass over.
void DrawFloating(bool on);

}  // namespace ksl
