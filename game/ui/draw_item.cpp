// draw_item(item, frame, x, y, [no_flash], [second_sheet]): one item picture from the item sheet
// (or the second sheet), through the item shader tinted for the item's gem; frame -1 draws none.
#include "game/setup/AssetIndices.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_GLOBAL(draw_item);
KV_FUNCTION(shader_reset);

KV_DECLARE_SCRIPT(set_gem_shader);

namespace {
using namespace assets;
constexpr int32_t kSprItemsSecond = 879;
constexpr int32_t kItemWithOwnFrame = 79;
constexpr int32_t kItemOwnFrame = 111;
}  // namespace

KV_SCRIPT(draw_item) {
  if (args[1] == ksl::Value(-1)) return ksl::Value();
  const int32_t sheet = args.Count() > 5 && args[5].Truth() ? kSprItemsSecond : kSprItems;
  const bool noFlash = args.Count() > 4 && args[4].Truth();
  ksl.Call(ksl_Script_set_gem_shader, noFlash ? 0 : 1, args[0]);
  const double frame = args[0] == ksl::Value(kItemWithOwnFrame) ? kItemOwnFrame : args[1].Real();
  ksl::DrawSprite(ksl, sheet, frame, args[2].Real(), args[3].Real());
  ksl.Call(f_shader_reset);
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(draw_item) {
  ksl.self[v_draw_item] = ksl.Method(ksl_Script_draw_item, ksl.self.Object());
  return ksl::Value();
}
