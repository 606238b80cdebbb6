// font_set(font, [keep]): sets the drawing font and answers the one set. In Japanese (or with the
// Japanese-font switch on) fonts 0 and 2 give way to font 1 and font 3 to font 6, unless keep.
#include "runtime/Files/Code/KSLGraphics.h"

KV_GLOBAL(g_language);
KV_GLOBAL(DIP_use_jp_font);

KV_SCRIPT(font_set) {
  int32_t font = args[0].Int();
  const bool keep = args.Count() > 1 && args[1].Truth();
  const bool japanese =
      ksl.global[v_g_language].Get() == ksl::Value(1) || ksl.global[v_DIP_use_jp_font].Get().Truth();
  if (!keep && japanese) {
    if (font == 0 || font == 2) font = 1;
    else if (font == 3) font = 6;
  }
  ksl::DrawSetFont(font);
  return font;
}
