// obj_inv_btn, Draw End: the open item menu's caption above the button (use, equip, unequip,
// sell, give or discard), sliding in and fading up, and the shine that runs over the item; when
// the shines of item 99 in the equipment are over, the item goes.
#include <cmath>

#include "game/items/SlotButtonDraw.h"
#include "game/setup/AssetIndices.h"

// Runs once per draw and both paints and advances the button's animation state. With either menu
// flag set, Caption picks the text and colour, and the slide offset is applied to the position
// before being advanced for the next draw. Shine then works independently of the menus, stepping
// its own timer and pass counter.
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(draw);
KV_VARIABLE(deleting);
KV_VARIABLE(equipable);
KV_VARIABLE(pc_item_LMB_menu);
KV_VARIABLE(pc_item_RMB_menu);
KV_VARIABLE(gp_text_y_lerp);
KV_VARIABLE(gp_text_y_lerp_rate);
KV_VARIABLE(gp_text_alpha);
KV_VARIABLE(gp_text_alpha_rate);
KV_VARIABLE(gp_glow_color);
KV_VARIABLE(shine_timer);
KV_VARIABLE(shine_remaining);
KV_GLOBAL(g_battle_ui_visible);
KV_GLOBAL(g_greed_trading);
KV_GLOBAL(g_character_class);

KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(is_equippable);
KV_DECLARE_SCRIPT(draw_text_outline);
KV_DECLARE_SCRIPT(item_delete);
KV_DECLARE_SCRIPT(inv_find);

using namespace slot_button;
using ksl::Value;

namespace {

using namespace assets;
constexpr int32_t kItemFading = 99;
constexpr double kTolerance = 0.00001;

// Expects one of the two menus to be open, so a false left flag means the right one. Only that
// branch writes `colour`; otherwise the caller's white stands.
Value Caption(ksl::Context& ksl, Value* colour) {
  auto& s = ksl.self;
  if (!s[v_pc_item_LMB_menu].Get().Truth()) {
    *colour = Exists(ksl, kObjControl) ? Field(kObjControl, v_gp_glow_color).Get() : Value(double(kWhite));
    return ksl.Call(ksl_Script_gtxt, 5525);
  }
  int32_t text = 5521;
  // Later tests override earlier ones: an equippable bag item gets 5523 here, but 5524 if the shop
  // window is open in town.
  if (ksl.Call(ksl_Script_is_equippable, SlotField(ksl, items::kItemType)).Truth() && Room() != items::kRoomBattle) {
    text = s[v_equipable].Get().Truth() ? 5522 : 5523;
  }
  if (ksl.global[v_g_greed_trading].Get().Truth()) text = 5544;
  if (TownWindow(ksl) == kWindowShop && (Room() == items::kRoomTown || Room() == items::kRoomMap)) text = 5524;
  return ksl.Call(ksl_Script_gtxt, text);
}

void Shine(ksl::Context& ksl) {
  auto& s = ksl.self;
  if (!s[v_draw].Get().Truth() || s[v_deleting].Get().Truth() || !(s[v_shine_remaining].Get() > Value(0))) return;
  ksl::DrawSprite(ksl, kSprShine, s[v_shine_timer].Get().Real(), s[v_x].Get().Real() + 3, s[v_y].Get().Real() + 2);
  // Half a frame per draw makes a pass from 0 to 11 last 22 draws.
  s[v_shine_timer] += 0.5;
  if (!(s[v_shine_timer].Get() >= Value(11))) return;
  s[v_shine_timer] = 0;
  s[v_shine_remaining] -= 1;
  // Tested only as a pass ends; the guard above then stops further runs at 0, so the deletion is
  // requested once.
  if (Is(s[v_shine_remaining].Get(), 0) && Is(SlotField(ksl, items::kItemId), kItemFading)) {
    const Value equipment = ksl.global[v_g_character_class].Get() + Value(6);
    ksl.Call(ksl_Script_item_delete, equipment, ksl.Call(ksl_Script_inv_find, kItemFading));
  }
}

}  // namespace

KV_OBJECT_EVENT(obj_inv_btn, Draw, 73) {
  auto& s = ksl.self;
  // Returning here also freezes the slide, fade and shine.
  if (!ksl.global[v_g_battle_ui_visible].Get().Truth()) return;
  if (s[v_pc_item_LMB_menu].Get().Truth() || s[v_pc_item_RMB_menu].Get().Truth()) {
    Value colour = double(kWhite);
    const Value text = Caption(ksl, &colour);
    ksl.Call(ksl_Script_font_set, 3);
    ksl::DrawSetHAlign(kAlignCentre);
    ksl.Call(ksl_Script_draw_text_outline, s[v_x].Get() + Value(11), s[v_y].Get() - Value(11) + s[v_gp_text_y_lerp].Get(),
             0, colour, text);
    ksl::DrawSetHAlign(kAlignLeft);
  }
  const Value lerp = s[v_gp_text_y_lerp].Get();
  // The offset can be negative, hence the absolute value; at a rate of 0.5, -8 becomes -4, then
  // -2, and tiny remainders snap to 0.
  s[v_gp_text_y_lerp] = std::fabs(lerp.Real()) > kTolerance ? lerp * s[v_gp_text_y_lerp_rate].Get() : Value(0);
  s[v_gp_text_alpha] = s[v_gp_text_alpha].Get() + (Value(1) - s[v_gp_text_alpha].Get()) * s[v_gp_text_alpha_rate].Get();
  Shine(ksl);
}
