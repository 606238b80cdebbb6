// obj_inv_btn, Draw: paints the button's slot: the container's header (the bag's plate and gold
// counter, the offer row's label), the hover frame and lift, the gem's durability bar, the border
// and the item with its effects (gem break, elemental flash, deletion puff), the hover cursor, a
// shop line, the bag's badges and gem ping, a loot row's panel and the greed merchant's pips.
// Shop lines are painted into the shop surface and loot rows into their owner's surface.
#include <cmath>

#include "game/items/SlotButtonDraw.h"
#include "game/setup/AssetIndices.h"

KV_VARIABLE(alignment);
KV_VARIABLE(type);
KV_VARIABLE(pos);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(player);
KV_VARIABLE(equipable);
KV_VARIABLE(draw);
KV_VARIABLE(map);
KV_VARIABLE(owner);
KV_VARIABLE(l_type);
KV_VARIABLE(l_size);
KV_VARIABLE(mouseover);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(mouseover_max);
KV_VARIABLE(deleting);
KV_VARIABLE(max_delete_time);
KV_VARIABLE(white_flash_time);
KV_VARIABLE(elemental_time);
KV_VARIABLE(gem_break_time);
KV_VARIABLE(gem_break_id);
KV_VARIABLE(shake_time);
KV_VARIABLE(shake_time_max);
KV_VARIABLE(shake_str);
KV_VARIABLE(gold_shake_time);
KV_VARIABLE(bump_time);
KV_VARIABLE(first_frame);
KV_VARIABLE(items_surf);
KV_VARIABLE(gold_buff_time);
KV_GLOBAL(g_battle_ui_visible);
KV_GLOBAL(choice);
KV_GLOBAL(g_inv_xstep);
KV_GLOBAL(g_bottom_bar_bump);
KV_GLOBAL(g_gold);
KV_GLOBAL(g_inv_max_size);
KV_GLOBAL(g_inv_size);
KV_GLOBAL(g_bank_cells);
KV_GLOBAL(g_max_dur);
KV_GLOBAL(g_cc_red);
KV_GLOBAL(g_wounds);
KV_GLOBAL(g_smith_buff_limit);
KV_GLOBAL(g_data);
KV_GLOBAL(g_character_name);
KV_FUNCTION(random);
KV_FUNCTION(string);
KV_FUNCTION(asset_get_index);
KV_FUNCTION(draw_text);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(surface_exists);
KV_FUNCTION(surface_create);
KV_FUNCTION(surface_set_target);
KV_FUNCTION(surface_reset_target);
KV_FUNCTION(surface_get_target);

KV_DECLARE_SCRIPT(shop_surface_init);
KV_DECLARE_SCRIPT(enemy_dead);
KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(draw_rect_ext);
KV_DECLARE_SCRIPT(get_items_border);
KV_DECLARE_SCRIPT(draw_item);
KV_DECLARE_SCRIPT(can_use_item);
KV_DECLARE_SCRIPT(get_smith_buffs_purchased);

using namespace slot_button;
using ksl::Value;

namespace {

constexpr int32_t kSprRowFrame = 616;
constexpr int32_t kSprBagPlate = 682;
constexpr int32_t kSprCoin = 625;
using namespace assets;
constexpr int32_t kSprCursor = 832;
// Durability equal to this exact number counts as endless: DurabilityBar then paints only the dark
// backing.
constexpr double kUnbreakable = 10000000000.0;

double Floor(const Value& v) { return std::floor(v.Real()); }

// The frame around a loot row (drawn once, by its first button) or around a pick-one offer.
void RowFrame(ksl::Context& ksl, const DrawState& d) {
  auto& s = ksl.self;
  // l_type is the button's index within its loot row, so index 0 alone draws the frame for the
  // entire row.
  const bool lootStart = d.loot && Is(s[v_l_type].Get(), 0);
  if (!lootStart && !(ksl.global[v_choice].Get().Truth() && Is(s[v_alignment].Get(), kOffer) && d.drawn)) return;
  double fx = s[v_x].Get().Real();
  double fy = s[v_y].Get().Real() - 5;
  if (d.loot) {
    // Loot is painted in the surface's own coordinates, so the button's place in the room is
    // dropped for a fixed corner.
    fx = 5;
    fy = 5;
    ksl.Call(f_surface_set_target, d.surface);
  }
  // The width goes in as the horizontal scale of the middle piece. The two ends share one sprite
  // frame, the right one mirrored by a scale of -1.
  const double width = (s[v_l_size].Get() * ksl.global[v_g_inv_xstep].Get()).Real();
  ksl::DrawSpriteExt(ksl, kSprRowFrame, 1, fx, fy, width, 1, 0, kWhite, 1);
  ksl::DrawSpriteExt(ksl, kSprRowFrame, 0, fx - 5, fy, 1, 1, 0, kWhite, 1);
  ksl::DrawSpriteExt(ksl, kSprRowFrame, 0, fx + width + 6, fy, -1, 1, 0, kWhite, 1);
  // This balances only the set made above in this function. The one made by SetTarget stays in
  // force until the end of the event.
  if (d.loot) ksl.Call(f_surface_reset_target);
}

// A shake timer's offset for this frame; the shake shrinks to nothing as the timer runs out.
double Shake(ksl::Context& ksl, ksl::Member time) {
  // A timer at -1 is idle. The member is passed rather than its value so that the countdown below
  // is stored in the button.
  if (!(time.Get() > Value(-1))) return 0;
  auto& s = ksl.self;
  // random(2) - 1 lies between -1 and 1, scaled by the time left. With strength 4 and 15 of 30
  // steps left, the offset stays within 2 pixels either way; at 0 it is nothing, and the timer
  // then drops to -1 and stops.
  const double offset = (s[v_shake_str].Get() * (time.Get() / s[v_shake_time_max].Get()) *
                         (ksl.Call(f_random, 2) - Value(1))).Real();
  time -= 1;
  return offset;
}

// The bag's plate and gold counter, or the offer row's label; drawn whether or not the slot is.
void Header(ksl::Context& ksl, const DrawState& d) {
  auto& s = ksl.self;
  auto& g = ksl.global;
  const bool player = s[v_player].Get().Truth();
  // One button speaks for its whole container, the one with type 0. A button that isn't the
  // player's also waits until enemy_dead reports true.
  if (!Is(s[v_type].Get(), 0) || !(player || ksl.Call(ksl_Script_enemy_dead).Truth()) ||
      Room() == items::kRoomRunEnd || s[v_equipable].Get().Truth()) {
    return;
  }
  double hx = s[v_x].Get().Real();
  double hy = s[v_y].Get().Real() - Floor(g[v_g_bottom_bar_bump].Get() / Value(2));
  if (player) hx += 7;
  // Containers other than the offer row get the plate and gold, then leave; the code after this
  // block is for the offer label alone.
  if (!Is(s[v_alignment].Get(), kOffer)) {
    ksl::DrawSprite(ksl, kSprBagPlate, 0, hx, hy - 20);
    hx += 237;
    hy += 3;
    ksl::DrawSetHAlign(kAlignLeft);
    ksl.Call(f_draw_set_colour, kWhite);
    ksl.Call(ksl_Script_font_set, kFontCutscene);
    ksl::DrawSprite(ksl, kSprCoin, 0, hx - 17, hy + 2 + d.goldShake);
    // The gold lift is read from the control object, so its existence is checked first and 0
    // stands in when there is none.
    const double lift = Exists(ksl, kObjControl) ? Floor(Field(kObjControl, v_gold_buff_time).Get()) : 0;
    ksl.Call(f_draw_text, hx, hy - lift + d.goldShake, ksl.Call(f_string, g[v_g_gold].Get()));
    return;
  }
  const bool pickOne = g[v_choice].Get().Truth();
  ksl.Call(ksl_Script_font_set, kFontCutscene);
  ksl.Call(f_draw_set_colour, kWhite);
  ksl::DrawSetHAlign(kAlignCentre);
  if (!pickOne) {
    hx -= 15;
    hy += 1;
  }
  ksl.Call(f_draw_text, hx + 47, hy - 19, ksl.Call(ksl_Script_gtxt, pickOne ? 3010 : 3003));
  // The label was centred; left alignment is put back for the text drawn after it.
  ksl::DrawSetHAlign(kAlignLeft);
}

// The hover frame's sprite, or -1 for none.
int32_t HoverSprite(ksl::Context& ksl, const DrawState& d, double* xscale) {
  auto& s = ksl.self;
  const Value type = s[v_type].Get();
  const Value pos = s[v_pos].Get();
  const Value alignment = s[v_alignment].Get();
  const bool player = s[v_player].Get().Truth();
  const bool equipable = s[v_equipable].Get().Truth();
  // A negative index means the alignment has no container, and the size table is then not read.
  // Otherwise the last position is the size less one, so 9 cells end at position 8.
  const int32_t c = items::ContainerIndex(alignment);
  const Value lastPos = (c < 0 ? Value(0) : ksl.global[v_g_inv_max_size][c].Get()) - Value(1);
  // The rules below run from general to special and each may overwrite the one before, so their
  // order decides the result.
  int32_t sprite = 1073;
  if (Is(type, 0) && !equipable && player) sprite = 202;
  if (Is(type, 0) && equipable) sprite = 384;
  if (Is(pos, 1) && player) sprite = 780;
  if (pos == lastPos || (Is(pos, 0) && Is(alignment, kOffer))) sprite = 290;
  if (Is(type, 0) && Is(alignment, kOffer) && TownWindow(ksl) == kWindowBank) sprite = 1073;
  const Value lType = s[v_l_type].Get();
  const Value lLast = s[v_l_size].Get() - Value(1);
  // In a row of three, indexes 0 and 2 get the end sprite, with index 2 mirrored further down. A
  // row of one has both ends in one cell and takes 72 instead.
  if (d.loot) {
    if (Is(lType, 0) || lType == lLast) sprite = 290;
    if (Is(lType, 0) && Is(s[v_l_size].Get(), 1)) sprite = 72;
  }
  if (ksl.global[v_choice].Get().Truth() && Is(alignment, kOffer)) sprite = 72;
  if (d.shop || Room() == items::kRoomRunEnd) sprite = -1;
  *xscale = (pos == lastPos || Is(pos, 1)) ? -1 : 1;
  if (d.loot) *xscale = lType == lLast ? -1 : 1;
  // This comes last because it replaces both the sprite and the mirroring chosen above.
  if (Is(alignment, kOffer) && items::At(ksl.global[v_g_character_name].Get(), 1) == Value("greed")) {
    if (Is(pos, 2)) {
      sprite = 290;
      *xscale = -1;
    }
    if (Is(pos, 3)) sprite = 72;
  }
  return sprite;
}

// The hover frame, and the lift it gives the slot.
void Hover(ksl::Context& ksl, DrawState& d) {
  auto& s = ksl.self;
  // A button the pointer has left still passes while its hover time is below the maximum, which
  // lets the lift ease instead of snapping. Map buttons never lift.
  if (!(s[v_mouseover].Get().Truth() || s[v_mouseover_time].Get() < s[v_mouseover_max].Get()) ||
      s[v_map].Get().Truth()) {
    return;
  }
  d.lift = Floor(s[v_mouseover_time].Get() / Value(2));
  const Value deleting = s[v_deleting].Get();
  // Near the end of a deletion this replaces the hover lift: a count of 5 gives 1, and 3 or less
  // gives 0.
  if (deleting.Truth() && deleting < Value(6)) d.lift = std::floor(std::max(0.0, deleting.Real() - 2) / 2);
  double xscale = 1;
  const int32_t sprite = HoverSprite(ksl, d, &xscale);
  const int32_t tint = s[v_player].Get().Truth() && s[v_pos].Get().Truth() ? Rgb(102, 102, 102) : Rgb(153, 153, 153);
  const bool offer = Is(s[v_alignment].Get(), kOffer);
  // The frame is drawn before slotY changes, so it stays anchored to the resting slot while its
  // picture follows the lift: a lift of 2 shows image 1.
  if (d.lift >= 0 && sprite >= 0) {
    ksl::DrawSpriteExt(ksl, sprite, d.lift - 1, d.slotX + 11, d.slotY + (offer ? 28 : -8), xscale, d.facing, 0, tint, 1);
  }
  if (offer) {
    d.slotY = s[v_y].Get().Real() + 1 + d.lift;  // drawn upside down: the slot moves down
  } else {
    d.slotY = d.slotY - 1 - d.lift;
  }
  // This runs after the vertical move and undoes it, taking both coordinates afresh from the
  // button.
  if (d.shop) {  // shop items slide right
    d.slotY = s[v_y].Get().Real();
    d.slotX = s[v_x].Get().Real() + d.lift;
  }
}

// The gem's durability bar left of the gem slot, filled from the bottom.
void DurabilityBar(ksl::Context& ksl, const DrawState& d) {
  auto& s = ksl.self;
  const Value durability = SlotField(ksl, items::kItemDur);
  // The bar is 18 pixels high. Durability 7 of 20 gives 6.3, floored to 6, and the fill then
  // starts 12 pixels below the top so that it ends at the bottom edge.
  const double fill = Floor(durability * Value(18) / ksl.global[v_g_max_dur].Get());
  const double barX = s[v_x].Get().Real() - 3;
  ksl.Call(ksl_Script_draw_rect_ext, barX, d.slotY + 1 + d.shake, 2, 18, Rgb(39, 39, 48), 1);
  if (durability == Value(kUnbreakable)) return;
  const Value colour = durability < Value(3) ? ksl.global[v_g_cc_red].Get() : Value(double(kWhite));
  ksl.Call(ksl_Script_draw_rect_ext, barX, d.slotY + 1 + (18 - fill) + d.shake, 2, fill, colour, 1);
}

// Decides the look only: the result goes to draw_item as its last argument. The first rule that
// matches settles it.
bool Greyed(ksl::Context& ksl, const Value& item, const Value& kind) {
  auto& s = ksl.self;
  const bool player = s[v_player].Get().Truth();
  if ((Is(kind, items::kKindEquipment) || Is(kind, 5)) && player) return true;
  if (Is(item, 79) && Is(items::At(ksl.global[v_g_wounds].Get(), 0), 0)) return true;
  // Once the purchases reach the limit, every smith offer turns grey together, whatever the item
  // is.
  if (TownWindow(ksl) == kWindowSmith && Room() == items::kRoomTown && Is(s[v_alignment].Get(), kOffer) &&
      ksl.Call(ksl_Script_get_smith_buffs_purchased) >= ksl.global[v_g_smith_buff_limit].Get()) {
    return true;
  }
  if (Is(item, 75) && !ksl.Call(ksl_Script_can_use_item, item, true).Truth()) return true;
  // A gem in the player's slots is greyed everywhere but in slot 0, the one that holds the gem in
  // use.
  return Is(kind, items::kKindGem) && s[v_type].Get().Truth() && player;
}

// An effect sprite of the item looked up by name ("spr_gem_break_3"); -1 when the data has none,
// which is skipped: a missing effect never stops the game.
int32_t EffectSprite(ksl::Context& ksl, const char* prefix, const Value& row) {
  return ksl.Call(f_asset_get_index, Value(prefix) + ksl.Call(f_string, row)).Int();
}

// The border and the item, with a breaking gem or the elemental flash over it.
void Content(ksl::Context& ksl, const DrawState& d) {
  auto& s = ksl.self;
  const Value deleting = s[v_deleting].Get();
  // Puff tests the same threshold the other way round, so the two never overlap. With the default
  // of 20, counts above 20 draw the flashing item here and counts from 20 down belong to the puff.
  const bool flash = deleting > s[v_white_flash_time].Get();
  if (deleting.Truth() && !flash) return;  // the item is gone while its puff plays
  const bool offer = Is(s[v_alignment].Get(), kOffer);
  const Value item = SlotField(ksl, items::kItemId);
  // The hover flag is multiplied by this to pick the border image: 1 normally, 4 in a shop, 5 on a
  // map button, which wins over the shop. Without hover the product is 0 in all three cases.
  double multiplier = d.shop ? 4 : 1;
  if (s[v_map].Get().Truth()) multiplier = 5;
  const int32_t border = ksl.Call(ksl_Script_get_items_border, SlotField(ksl, items::kItemRarity)).Int();
  ksl::DrawSpriteExt(ksl, border, (s[v_mouseover].Get().Truth() ? 1 : 0) * multiplier, d.slotX,
                     d.slotY + (offer ? 20 : 0), 1, d.facing, 0, kWhite, 1);
  // Zero is already a running break, as idle is -1. The return keeps the whole item from showing
  // under the break, even when no sprite was found.
  if (s[v_gem_break_time].Get() >= Value(0)) {
    const int32_t sprite = EffectSprite(ksl, "spr_gem_break_", s[v_gem_break_id].Get());
    if (sprite >= 0) ksl::DrawSprite(ksl, sprite, Floor(s[v_gem_break_time].Get() / Value(3)), d.itemX, d.itemY);
    return;
  }
  const Value kind = SlotField(ksl, items::kItemType);
  const bool bank = TownWindow(ksl) == kWindowBank && offer;
  // Cell indexes start at 0, so with 5 cells owned the first locked one has type 5.
  const bool locked = bank && s[v_type].Get() >= ksl.global[v_g_bank_cells].Get();
  ksl.Call(ksl_Script_draw_item, item, SlotField(ksl, items::kItemFrame), d.itemX, d.itemY, flash,
           Greyed(ksl, item, kind) || locked);
  if (bank) {
    const Value size = ksl.global[v_g_inv_size][kOffer].Get();
    const Value cells = ksl.global[v_g_bank_cells].Get();
    // Items may lie beyond the owned cells. With 6 items and 4 cells, types 4 and 5 show their
    // item greyed, and only type 6 onward gets this picture.
    if (s[v_type].Get() >= (size > cells ? size : cells)) {  // an empty locked cell
      ksl::DrawSprite(ksl, kSprItems, items::At(ksl.global[v_g_data].Get(), 79, items::kItemFrame).Real(), d.itemX,
                      d.itemY);
    }
  }
  if (s[v_elemental_time].Get().Truth()) {
    const int32_t sprite = EffectSprite(ksl, "spr_elemental_vfx_", item);
    if (sprite > 0) ksl::DrawSprite(ksl, sprite, Floor(s[v_elemental_time].Get() / Value(3)), d.itemX, d.itemY);
  }
}

// The puff of an item being deleted.
void Puff(ksl::Context& ksl, const DrawState& d) {
  auto& s = ksl.self;
  const Value deleting = s[v_deleting].Get();
  if (!deleting.Truth() || deleting > s[v_white_flash_time].Get()) return;
  const Value item = SlotField(ksl, items::kItemId);
  int32_t sprite = 994;
  if (Is(item, 70) || Is(item, 80) || Is(item, 98)) sprite = 952;
  if (Is(item, 71) || Is(item, 97)) sprite = 896;
  // The image advances as the count falls, one for every 3 steps. With the defaults 23 and 20, a
  // count of 20 gives image 0 and 14 gives image 2.
  const double frame = std::floor(((s[v_max_delete_time].Get() - deleting) / Value(3)).Real() - 1);
  ksl::DrawSprite(ksl, sprite, frame, s[v_x].Get().Real() + 1, d.slotY);
}

// Placed from the button's own position and not from slotX and slotY, so the cursor holds still
// while the slot lifts under it. The lift only picks its image.
void Cursor(ksl::Context& ksl, const DrawState& d) {
  auto& s = ksl.self;
  if (!s[v_mouseover].Get().Truth() || s[v_map].Get().Truth()) return;
  const double x = s[v_x].Get().Real();
  const double y = s[v_y].Get().Real();
  double cx = x + 3;
  double cy = Is(s[v_alignment].Get(), kOffer) ? y + 7 : y + 13;
  double angle = 0;
  if (d.shop) {
    angle = 90;
    cx = x + 6;
    cy = y + 18;
  }
  // The button's position is in room coordinates; on the map the view's corner is taken off to
  // place it within the shop surface.
  if (d.shopSurface && Room() == items::kRoomMap) {
    cx -= MapViewX(ksl).Real();
    cy -= MapViewY(ksl).Real();
  }
  // The same offsets of 3 and 13 as for a normal slot, applied to the loot slot's fixed origin of
  // 5 and 10, hence 8 and 23.
  if (d.loot) {
    cx = 8 + (s[v_l_type].Get() * ksl.global[v_g_inv_xstep].Get()).Real();
    cy = 23;
  }
  ksl::DrawSpriteExt(ksl, kSprCursor, d.lift, cx, cy, 1, d.facing, angle, kWhite, 1);
}

// The drawing target of a shop line or a loot row.
void SetTarget(ksl::Context& ksl, DrawState& d) {
  if (d.shopSurface) {
    // The shop's own script makes its surface the target; the reset below balances only that.
    const Value before = ksl.Call(f_surface_get_target);
    ksl.Call(ksl_Script_shop_surface_init);
    // If the script left the target alone, the flag isn't raised and the event does no reset,
    // which would otherwise undo a target set elsewhere.
    d.targetSet = ksl.Call(f_surface_get_target) != before;
  }
  if (!d.loot) return;
  const Value owner = ksl.self[v_owner].Get();
  if (owner.IsUndefined() || !Exists(ksl, owner.Int())) {
    d.loot = false;  // a loot button without its map object has nothing to draw into
    return;
  }
  ksl.With(owner, [&] {
    // Surfaces are volatile and can vanish between frames, so this is checked on each draw. The
    // handle is kept in the owner, which lets the buttons of one row paint into the same surface.
    if (!ksl.Call(f_surface_exists, ksl.self[v_items_surf].Get()).Truth()) {
      ksl.self[v_items_surf] = ksl.Call(f_surface_create, 100, 100);
    }
    d.surface = ksl.self[v_items_surf].Get();
  });
  ksl.Call(f_surface_set_target, d.surface);
  d.targetSet = true;
}

}  // namespace

KV_OBJECT_EVENT(obj_inv_btn, Draw, 0) {
  auto& s = ksl.self;
  // Leaving this early also pauses the shake and bump timers, since they count down in this event.
  if (!ksl.global[v_g_battle_ui_visible].Get().Truth()) return;
  const Value alignment = s[v_alignment].Get();
  const int32_t window = TownWindow(ksl);
  DrawState d;
  d.shop = Is(alignment, kOffer) && window != kWindowNone && window != kWindowBank;
  // Differs from d.shop: a smith window in town is a shop line drawn without the surface, while a
  // bank window in the map room uses the surface without being a shop line.
  d.shopSurface = Is(alignment, kOffer) && window != kWindowNone && (Room() == items::kRoomMap || window == kWindowShop);
  d.loot = Is(alignment, 0);
  d.drawn = s[v_draw].Get().Truth();
  // Has to come before everything that reads d.loot or d.surface, because it fills in the surface
  // and clears the loot flag when the owner is gone.
  SetTarget(ksl, d);
  RowFrame(ksl, d);
  if (d.drawn) {
    // Each call uses up one step of its timer, so the offsets are taken once and kept in d. Header
    // needs goldShake, so this precedes it.
    d.shake = Shake(ksl, s[v_shake_time]);
    d.goldShake = Shake(ksl, s[v_gold_shake_time]);
    if (s[v_bump_time].Get().Truth()) s[v_bump_time] -= 1;
  }
  Header(ksl, d);
  if (d.drawn) {
    d.slotX = s[v_x].Get().Real();
    d.slotY = s[v_y].Get().Real();
    if (alignment > Value(1)) d.slotY -= Floor(ksl.global[v_g_bottom_bar_bump].Get() / Value(2));
    d.facing = Is(alignment, kOffer) ? -1 : 1;
    if (d.loot) {
      d.slotX = 5 + (s[v_l_type].Get() * ksl.global[v_g_inv_xstep].Get()).Real();
      d.slotY = 10;
    }
    // Works in room coordinates and, for a shop line, resets the slot to them. The view offset is
    // therefore subtracted afterwards; done earlier, it would be lost.
    Hover(ksl, d);
    if (d.shopSurface && Room() == items::kRoomMap) {
      d.slotX -= MapViewX(ksl).Real();
      d.slotY -= MapViewY(ksl).Real();
    }
    if (Is(s[v_type].Get(), 0) && s[v_player].Get().Truth() && Room() != items::kRoomRunEnd) DurabilityBar(ksl, d);
    // Taken after all moves of the slot, so the item follows lift and view offset. A bump set to
    // 10 has already dropped to 9 here and raises the item by 4 pixels.
    d.itemX = d.slotX + 3;
    d.itemY = d.slotY + 2 + d.shake - Floor(s[v_bump_time].Get() / Value(2));
    // Painted from back to front: the cursor comes after the item and puff so that it lies on top.
    Content(ksl, d);
    Puff(ksl, d);
    Cursor(ksl, d);
    if (d.shop) ShopLine(ksl, d);
    if (s[v_player].Get().Truth()) BagExtras(ksl, d);
  }
  // The target is restored before LootPanel, which therefore starts out on the target in force
  // before this event and not on the row's surface.
  if (d.targetSet) ksl.Call(f_surface_reset_target);
  if (d.loot) LootPanel(ksl, d);
  // Cleared even when the slot itself wasn't drawn, but not while the battle interface is hidden.
  s[v_first_frame] = false;
  GreedPips(ksl);
}
