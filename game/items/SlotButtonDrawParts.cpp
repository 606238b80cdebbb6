/*
 * Paints what surrounds the item in a slot button: offer line, bag marks, loot panel and rarity
 * pips. Each part runs with the button as ksl.self and only reads the DrawState; the offer line,
 * the panel and the pips work out their positions from the button's own x and y, while the bag
 * marks use itemX and itemY. Painting also drives animation: the description's bump, the gem's
 * ping, the panel's growth and the pips' frame advance inside these calls, so calling a part twice
 * in one frame would run its animation at double speed.
 */
#include <cmath>

#include "game/items/SlotButtonDraw.h"

// The names bound here are used below with a prefix: v_ for variables and globals, f_ for
// functions, ksl_Script_ for scripts. So _iindex becomes v__iindex, with two underscores.
KV_VARIABLE(alignment);
KV_VARIABLE(type);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(equipable);
KV_VARIABLE(deleting);
KV_VARIABLE(mouseover);
KV_VARIABLE(gloves);
KV_VARIABLE(buyback_bump);
KV_VARIABLE(desc_bump);
KV_VARIABLE(building_bg_height);
KV_VARIABLE(ping_time);
KV_VARIABLE(ping_speed);
KV_VARIABLE(ping_max_time);
KV_VARIABLE(ping_delay);
KV_VARIABLE(ping_max_delay);
KV_VARIABLE(owner);
KV_VARIABLE(l_type);
KV_VARIABLE(l_size);
KV_VARIABLE(items_surf);
KV_VARIABLE(items_surf_appear_time);
KV_VARIABLE(items_surf_appear_speed);
KV_VARIABLE(items_surf_appear_dir);
KV_VARIABLE(_iindex);
KV_VARIABLE(wrap);
KV_VARIABLE(line_height);
KV_VARIABLE(draw);
KV_GLOBAL(g_lumeth_orb_price);
KV_GLOBAL(g_e_inv);
KV_GLOBAL(g_gold);
KV_GLOBAL(g_wounds);
KV_GLOBAL(g_smith_buff_limit);
KV_GLOBAL(g_inv_xstep);
KV_GLOBAL(g_inv_size);
KV_GLOBAL(g_speech_bubble_curve);
KV_FUNCTION(animcurve_channel_evaluate);
KV_FUNCTION(string);
KV_FUNCTION(asset_get_index);
KV_FUNCTION(draw_text);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_surface_ext);
KV_FUNCTION(draw_clear_alpha);
KV_FUNCTION(surface_set_target);
KV_FUNCTION(surface_reset_target);
KV_FUNCTION(round);

KV_DECLARE_SCRIPT(get_shop_name);
KV_DECLARE_SCRIPT(get_shop_price);
KV_DECLARE_SCRIPT(get_buyback_index);
KV_DECLARE_SCRIPT(get_smith_buffs_purchased);
KV_DECLARE_SCRIPT(string_format_zero);
KV_DECLARE_SCRIPT(can_use_item);
KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(typeset);
KV_DECLARE_SCRIPT(get_gem);

using ksl::Value;

namespace slot_button {

namespace {

constexpr int32_t kSprPriceIcon = 366;
constexpr int32_t kSprBagBadge = 417;
constexpr int32_t kSprGemLabel = 968;
constexpr int32_t kSprPip = 254;
constexpr int32_t kGreyName = Rgb(104, 104, 142);
constexpr int32_t kTooDear = Rgb(202, 60, 38);
constexpr int32_t kBuybackLabel = 0x808080;

// The offer's name is greyed when it can do nothing now.
bool NameGreyed(ksl::Context& ksl, const Value& item) {
  if (Is(item, 79) && Is(items::At(ksl.global[v_g_wounds].Get(), 0), 0)) return true;
  // The second argument keeps the check silent; without it a refusal would sound on every draw.
  // The answer also depends on the drawing button, whose slot and container can_use_item reads.
  if (Is(item, 75) && !ksl.Call(ksl_Script_can_use_item, item, true).Truth()) return true;
  // Unlike the two item rules above, this one greys every offer at once, and only in town: on the
  // map the purchase limit is not looked at.
  return TownWindow(ksl) == kWindowSmith && Room() == items::kRoomTown &&
         ksl.Call(ksl_Script_get_smith_buffs_purchased) >= ksl.global[v_g_smith_buff_limit].Get();
}

void Description(ksl::Context& ksl, double slotX, double slotY) {
  auto& s = ksl.self;
  const bool smith = TownWindow(ksl) == kWindowSmith;
  // The height the smith's window must reach: for slot 1 it is 77 - 9 = 68 in town and 77 - 19 =
  // 58 on the map, for other slots 76 and 66. Other windows ignore it.
  double minimum = Is(s[v_type].Get(), 1) ? 77 : 85;
  if (smith && Room() == items::kRoomTown) minimum -= 9;
  if (smith && Room() == items::kRoomMap) minimum -= 19;
  // The smith's descriptions show once the pointer is on the offer and the window has opened.
  if (smith && !(s[v_mouseover].Get().Truth() && Exists(ksl, kObjTown) &&
                 ksl.Call(f_round, Field(kObjTown, v_building_bg_height).Get()) >= Value(minimum))) {
    return;
  }
  const Value text = items::At(ksl.global[v_g_e_inv].Get(), s[v_type].Get().Int(), items::kItemDesc);
  Value element = ksl.Call(ksl_Script_typeset, text);
  element = buttons::CallOn(ksl, element, v_wrap, smith ? 100 : 90);
  element = buttons::CallOn(ksl, element, v_line_height, 8, 8);
  // The text sits desc_bump pixels higher and sinks back one pixel per draw. The early return
  // above also holds the bump, so it does not run down while the description is hidden.
  buttons::CallOn(ksl, element, v_draw, slotX + 28, (Value(slotY + 20) - s[v_desc_bump].Get()).Real());
  if (s[v_desc_bump].Get().Truth()) s[v_desc_bump] -= 1;
}

}  // namespace

void ShopLine(ksl::Context& ksl, const DrawState& d) {
  auto& s = ksl.self;
  auto& g = ksl.global;
  const int32_t window = TownWindow(ksl);
  double slotX = s[v_x].Get().Real();
  double slotY = s[v_y].Get().Real();
  // The button's position is in room coordinates, but the surface starts at the camera's corner: x
  // 500 under a view at 320 is painted at 180.
  if (d.shopSurface && Room() == items::kRoomMap) {
    slotX -= MapViewX(ksl).Real();
    slotY -= MapViewY(ksl).Real();
  }
  const Value type = s[v_type].Get();
  const Value name = ksl.Call(ksl_Script_get_shop_name, type);
  const double priceX = slotX + (window == kWindowShop ? 103 : 124);
  const double lineY = slotY + 3;
  Value price = window == kWindowOrbs ? g[v_g_lumeth_orb_price].Get()
                                      : items::At(g[v_g_e_inv].Get(), type.Int(), items::kItemPrice);
  // The orb price passes through get_shop_price as well; only the smith charges the table's price
  // unchanged.
  if (window != kWindowSmith) price = ksl.Call(ksl_Script_get_shop_price, price, 1);
  const Value item = SlotField(ksl, items::kItemId);
  ksl.Call(f_draw_set_colour, NameGreyed(ksl, item) ? kGreyName : kWhite);
  ksl.Call(ksl_Script_font_set, 5);
  ksl.Call(f_draw_text, slotX + 28 + d.lift, lineY, name);
  ksl::DrawSprite(ksl, kSprPriceIcon, s[v_gloves].Get().Truth() ? 1 : 0, priceX, lineY);
  // Gold equal to the price is enough, so the number turns red only from one coin short.
  ksl.Call(f_draw_set_colour, price <= g[v_g_gold].Get() ? kWhite : kTooDear);
  ksl.Call(f_draw_text, priceX + 17, lineY, ksl.Call(ksl_Script_string_format_zero, price, 3));
  if (window == kWindowShop && type == ksl.Call(ksl_Script_get_buyback_index)) {
    ksl.Call(f_draw_set_colour, kBuybackLabel);
    // Half the bump pushes the label down, floored to stay on whole pixels: a bump of 5 lowers it
    // by 2.
    ksl.Call(f_draw_text, slotX + 2, slotY - 15 + std::floor(s[v_buyback_bump].Get().Real() / 2),
             ksl.Call(ksl_Script_gtxt, 5543) + Value(":"));
  }
  if (window != kWindowShop) Description(ksl, slotX, slotY);
}

void BagExtras(ksl::Context& ksl, const DrawState& d) {
  auto& s = ksl.self;
  const Value kind = SlotField(ksl, items::kItemType);
  const Value type = s[v_type].Get();
  // Slot 0 holds the socketed gem, so a gem gets the badge only in the other slots.
  if ((Is(kind, items::kKindEquipment) || Is(kind, 5) || (Is(kind, items::kKindGem) && type.Truth())) &&
      !s[v_deleting].Get().Truth()) {
    ksl::DrawSprite(ksl, kSprBagBadge, 0, d.itemX + 1, d.itemY + 16);
  }
  // From here on only the gem slot is left, and only with a gem other than the starting one in it.
  if (!Is(type, 0) || s[v_equipable].Get().Truth() || Is(ksl.Call(ksl_Script_get_gem), items::kStartingGem)) return;
  const Value item = SlotField(ksl, items::kItemId);
  ksl::DrawSprite(ksl, kSprGemLabel, item.Real(), d.itemX, d.itemY + 16);
  if (!ksl.Call(ksl_Script_can_use_item, item, true).Truth()) return;
  // The usable gem pings: a few frames of flash, then a long pause.
  if (s[v_ping_delay].Get().Truth()) {
    s[v_ping_delay] -= 1;
    return;
  }
  const int32_t flash = ksl.Call(f_asset_get_index, Value("spr_gem_flash_") + ksl.Call(f_string, item)).Int();
  // An item without a flash of its own (the data holds one per gem) shows none.
  if (flash >= 0) {
    // Each frame lasts ping_speed draws: at a speed of 3, times 0 to 2 show frame 0 and 3 to 5
    // show frame 1.
    ksl::DrawSprite(ksl, flash, std::floor((s[v_ping_time].Get() / s[v_ping_speed].Get()).Real()), d.itemX, d.itemY + 16);
  }
  s[v_ping_time] += 1;
  // The end is tested by equality, so ping_max_time must be a whole number above 0 for the count
  // to meet it.
  if (s[v_ping_time].Get() == s[v_ping_max_time].Get()) {
    s[v_ping_delay] = s[v_ping_max_delay].Get();
    s[v_ping_time] = 0;
  }
}

void LootPanel(ksl::Context& ksl, const DrawState& d) {
  auto& s = ksl.self;
  const Value lType = s[v_l_type].Get();
  const Value lSize = s[v_l_size].Get();
  // Slots count from 0, so in a row of 4 the button with l_type 3 shows the panel. Anything
  // painted into the surface after that waits for the next showing.
  if (lType != lSize - Value(1)) return;
  Value appear;
  ksl.With(s[v_owner].Get(), [&] {
    auto& o = ksl.self;
    const Value t = o[v_items_surf_appear_time].Get();
    // The time moves only strictly between 0 and 1, so it rests at either end until other code
    // nudges it inside. The last step may overshoot, as 0.95 + 0.1 = 1.05, and it stays there.
    if (Value(0) < t && t < Value(1)) o[v_items_surf_appear_time] = t + o[v_items_surf_appear_speed].Get() * o[v_items_surf_appear_dir].Get();
    appear = o[v_items_surf_appear_time].Get();
  });
  // The panel grows out of a point 5 pixels below the middle of its top edge.
  const double t = ksl.Call(f_animcurve_channel_evaluate, ksl.global[v_g_speech_bubble_curve].Get(), appear).Real();
  const double step = ksl.global[v_g_inv_xstep].Get().Real();
  // Steps back from the last button to the row's left edge, then shifts right by what scaling
  // takes away. With 3 slots, a step of 20 and x at 100, px is 55 at full size and 85 at t = 0, so
  // the row's middle stays at 85 throughout.
  const double px = s[v_x].Get().Real() - 5 - lType.Real() * step + (lSize.Real() * step / 2) * (1 - t);
  const double py = s[v_y].Get().Real() - 10 + 5 * (1 - t);
  ksl.Call(f_draw_surface_ext, d.surface, px, py, t, t, 0, kWhite, 1);
  // Wiped to full transparency only after it has been shown; otherwise this frame's items would be
  // lost, or would linger under the next frame's.
  ksl.Call(f_surface_set_target, d.surface);
  ksl.Call(f_draw_clear_alpha, 0, 0);
  ksl.Call(f_surface_reset_target);
}

void GreedPips(ksl::Context& ksl) {
  auto& s = ksl.self;
  // The container's last slot gets no pips: with a size of 6, only slots 0 to 4 do.
  if (!GreedBattle(ksl) || !Is(s[v_alignment].Get(), kOffer) ||
      !(s[v_type].Get() < ksl.global[v_g_inv_size][kOffer].Get() - Value(1))) {
    return;
  }
  const double cx = s[v_x].Get().Real() + 9;
  const double row = s[v_y].Get().Real() - 11;
  const double second = row - 8;
  const Value rarity = items::At(ksl.global[v_g_e_inv].Get(), s[v_type].Get().Int(), items::kItemRarity);
  const double frame = s[v__iindex].Get().Real();
  auto pip = [&](double px, double py) { ksl::DrawSpriteExt(ksl, kSprPip, frame, px, py, 1, 1, 0, kWhite, 1); };
  // Rarity 0 shows one pip, 1 a pair, 2 a pair with one centred above, 3 a square of four.
  if (Is(rarity, 0)) pip(cx, row);
  if (Is(rarity, 1) || Is(rarity, 2) || Is(rarity, 3)) {
    pip(cx - 4, row);
    pip(cx + 4, row);
  }
  if (Is(rarity, 2)) pip(cx, second);
  if (Is(rarity, 3)) {
    pip(cx - 4, second);
    pip(cx + 4, second);
  }
  // At 0.1 per draw a frame lasts about ten draws. Each button keeps its own count, which stands
  // still while the guard above returns early.
  s[v__iindex] = Is(s[v__iindex].Get(), 5) ? Value(0) : s[v__iindex].Get() + Value(0.1);
}

}  // namespace slot_button
