// The drawing fast paths as compiled code calls them: native arguments, no argument values and
// no per-argument checks, the instance running the code as self.
//
//   ksl::DrawSpriteExt(ksl, spr, -1, x, y, 1, 1, 0, c_white, 1);   // draw_sprite_ext(...)
#pragma once
#include <cstdint>

#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Function/FunctionGraphics.h"
#include "runtime/Files/Object/Instance.h"

namespace ksl {

inline CInstance* SelfInstance(const Context& ksl) { return Instance_FromObject(ksl.self.Object()); }

inline void DrawSelf(const Context& ksl) { Graphics_DrawSelf(SelfInstance(ksl)); }
inline void DrawSprite(const Context& ksl, int32_t sprite, double subimg, double x, double y) {
  Graphics_DrawSprite(SelfInstance(ksl), sprite, float(subimg), float(x), float(y));
}
inline void DrawSpriteExt(const Context& ksl, int32_t sprite, double subimg, double x, double y, double xscale,
                          double yscale, double angle, uint32_t colour, double alpha) {
  Graphics_DrawSpriteExt(SelfInstance(ksl), sprite, float(subimg), float(x), float(y), float(xscale),
                         float(yscale), float(angle), colour, float(alpha));
}
inline void DrawSpritePart(const Context& ksl, int32_t sprite, double subimg, double left, double top,
                           double width, double height, double x, double y) {
  Graphics_DrawSpritePart(SelfInstance(ksl), sprite, float(subimg), float(left), float(top), float(width),
                          float(height), float(x), float(y));
}
inline void DrawSetFont(int32_t font) { Graphics_DrawSetFont(font); }
inline void DrawSetHAlign(int32_t value) { Graphics_DrawSetHAlign(value); }
inline void DrawSetVAlign(int32_t value) { Graphics_DrawSetVAlign(value); }
inline bool SurfaceSetTarget(int32_t surface) { return Graphics_SurfaceSetTarget(surface); }
inline void WindowSetCaption(const char* text) { Graphics_WindowSetCaption(text); }

}  // namespace ksl
