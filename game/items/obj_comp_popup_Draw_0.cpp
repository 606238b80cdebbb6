// obj_comp_popup, Draw: in the town's blacksmith window, the current character's gem and its
// four main stats beside the dice rows, with a badge on each stat the smith has raised.
#include "game/items/SlotButtonDraw.h"
#include "game/setup/AssetIndices.h"

KV_GLOBAL(g_die_row_xstart);
KV_GLOBAL(g_die_row_ystart);
KV_GLOBAL(g_die_row_ystep);
KV_GLOBAL(g_base_value);
KV_GLOBAL(g_smith_buff);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_c_custom);
KV_GLOBAL(g_stat_names);
KV_FUNCTION(string);
KV_FUNCTION(string_pos);
KV_FUNCTION(draw_text);
KV_FUNCTION(draw_set_colour);

KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(get_gem);
KV_DECLARE_SCRIPT(draw_item);

using namespace slot_button;
using ksl::Value;

namespace {
constexpr int32_t kSprPanel = 651;
using namespace assets;
}  // namespace

KV_OBJECT_EVENT(obj_comp_popup, Draw, 0) {
  auto& g = ksl.global;
  // Any other room or town window ends the event here, before the font, colour or alignment has
  // been changed.
  if (Room() != items::kRoomTown || TownWindow(ksl) != kWindowSmith) return;
  const Value rowStart = g[v_g_die_row_ystart].Get();
  // The dice rows place the panel: its corner lies 13 left of and 31 above the first row. rowStart
  // itself stays unshifted, because the stat rows below count from it.
  const double left = g[v_g_die_row_xstart].Get().Real() - 13;
  const double top = rowStart.Real() - 31;
  ksl.Call(ksl_Script_font_set, 5);
  ksl::DrawSprite(ksl, kSprPanel, 1, left, top);
  ksl.Call(ksl_Script_draw_item, ksl.Call(ksl_Script_get_gem), ksl.Call(ksl_Script_get_gem, 2), left + 5, top + 4);
  const Value character = g[v_g_character_class].Get();
  for (int32_t i = 0; i < 4; ++i) {
    const double rowY = (rowStart + Value(i) * g[v_g_die_row_ystep].Get()).Real();
    if (items::At(g[v_g_smith_buff].Get(), character.Int(), i) > Value(0)) {
      ksl::DrawSprite(ksl, kSprPicked, 5, left + 25, rowY);
    }
    const Value text = ksl.Call(f_string, items::At(g[v_g_base_value].Get(), i, 0));
    const double textX = left + 67;
    double centreX = textX;
    // string_pos gives 0 when the sign is absent, so unsigned text stays centred on textX. A plus
    // moves the centre 4 left and a minus 3.
    if (ksl.Call(f_string_pos, "+", text) > Value(0)) centreX -= 4;
    if (ksl.Call(f_string_pos, "-", text) > Value(0)) centreX -= 3;
    ksl.Call(f_draw_set_colour, kWhite);
    ksl::DrawSetHAlign(kAlignCentre);
    ksl.Call(f_draw_text, centreX, rowY - 7, text);
    // The name starts from textX and not centreX, so the four names line up whatever sign their
    // values carry. Colour and alignment are set again for each row because the value before it is
    // drawn white and centred.
    ksl.Call(f_draw_set_colour, items::At(g[v_g_c_custom].Get(), i));
    ksl::DrawSetHAlign(kAlignLeft);
    ksl.Call(f_draw_text, textX + 12, rowY - 7, items::At(g[v_g_stat_names].Get(), i));
  }
}
