// draw_rect_ext(x, y, width, height, colour, alpha): a filled rectangle, drawn as the 16 x 16
// block sprite 25 stretched to the size and blended with the colour.
#include "game/setup/AssetIndices.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_GLOBAL(draw_rect_ext);

namespace {
using namespace assets;
constexpr double kBlockSize = 16;
}  // namespace

KV_SCRIPT(draw_rect_ext) {
  ksl::DrawSpriteExt(ksl, kSprBlock, 0, args[0].Real(), args[1].Real(), args[2].Real() / kBlockSize,
                     args[3].Real() / kBlockSize, 0, uint32_t(args[4].Int()), args[5].Real());
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(draw_rect_ext) {
  ksl.self[v_draw_rect_ext] = ksl.Method(ksl_Script_draw_rect_ext, ksl.self.Object());
  return ksl::Value();
}
