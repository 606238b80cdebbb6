// The item stages of the panel drawer: an item slot's panel carries its rarity line and notes,
// a category icon, a rarity-coloured separator with ornaments and, while the slot's click menu
// is open or in pad play, the two-row action menu beside it; a bubble that offers an item shows
// the item in a slot inside it.
#include <cmath>

#include "game/items/ItemRecord.h"
#include "game/setup/AssetIndices.h"
#include "game/ui/Buttons.h"
#include "game/ui/TooltipPanel.h"
#include "runtime/Files/Code/KSLGraphics.h"

// Builds and draws what an item adds to a panel. ItemHeader has to run first: it looks up the
// slot's record and rarity and stores them in the Panel, and the corner icon, separator, ornaments
// and action menu all work from those two values. The action menu further combines room, open
// window, trading state and input mode to choose its labels and colours. OfferedItem stands apart:
// it reads the offered item from the first entry of g_e_inv and positions the bubble's item
// instance itself.
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_e_inv);
KV_GLOBAL(g_town_window);
KV_GLOBAL(g_map_trading);
KV_GLOBAL(g_greed_trading);
KV_VARIABLE(alignment);
KV_VARIABLE(type);
KV_VARIABLE(id);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(equipable);
KV_VARIABLE(pc_item_LMB_menu);
KV_VARIABLE(pc_item_RMB_menu);
KV_VARIABLE(gp_text_alpha);
KV_VARIABLE(gp_text_y_lerp);
KV_VARIABLE(gp_glow_color);
KV_VARIABLE(speech_bubble_item);
KV_VARIABLE(speech_bubble_button);
KV_VARIABLE(dragged);
KV_VARIABLE(mouseover);
KV_VARIABLE(mouseover_time);
KV_FUNCTION(string_upper);
KV_FUNCTION(draw_set_alpha);
KV_FUNCTION(make_colour_rgb);
KV_FUNCTION(is_array);

KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(get_inv);
KV_DECLARE_SCRIPT(get_items_border);
KV_DECLARE_SCRIPT(draw_cont_icon);
KV_DECLARE_SCRIPT(draw_text_outline);
KV_DECLARE_SCRIPT(input);
KV_DECLARE_SCRIPT(is_equippable);
KV_DECLARE_SCRIPT(can_equip);
KV_DECLARE_SCRIPT(can_use_item);
KV_DECLARE_SCRIPT(can_discard);
KV_DECLARE_SCRIPT(can_interact_with_item);
KV_DECLARE_SCRIPT(inv_take);

namespace tooltip {
namespace {

using buttons::Field;
using buttons::Room;
using ksl::Value;

constexpr uint32_t kWhite = 16777215;
constexpr uint32_t kGrey = 8421504;
using namespace assets;
constexpr int32_t kSprOrnament = 414;
constexpr int32_t kSprGoldMark = 591;
constexpr int32_t kEmptySlotIcon = 54;
constexpr int32_t kOfferRow = 1;
constexpr int32_t kTraderItem = 74;

// The tag opens both a colour markup and a bracket, so whoever uses it has to append the closing
// bracket and [/c].
struct Rarity {
  int32_t name_text;
  const char* tag;
  int32_t r, g, b;
};
// Ordered by rarity from 1 to 3, since RarityOf indexes it with rarity - 1.
constexpr Rarity kRarities[] = {
    {3201, "[c_rare](", 59, 87, 196}, {3202, "[c_epic](", 158, 93, 186}, {3203, "[c_legd](", 247, 136, 8}};

Value Text(ksl::Context& ksl, int32_t id) { return ksl.Call(ksl_Script_gtxt, id); }
bool Flag(ksl::Context& ksl, const ksl::Name& name) { return ksl.self[name].Get().Truth(); }
int32_t Category(const Panel& p) { return buttons::TypeOf(items::At(p.record, items::kItemType)); }
// Compares with a small tolerance because rarity is held as a double. Values outside 1 to 3, among
// them 0 and the -1 of a panel without an item, give null, which callers take as no rarity
// decoration.
const Rarity* RarityOf(double rarity) {
  for (int32_t r = 1; r <= 3; ++r) {
    if (std::abs(rarity - r) < 0.00001) return &kRarities[r - 1];
  }
  return nullptr;
}
// The array test comes first so that entry 1 is read only once the names really are an array.
bool Opponent(ksl::Context& ksl, const char* name) {
  const Value names = ksl.global[v_g_character_name].Get();
  return ksl.Call(f_is_array, names).Truth() && items::At(names, 1) == Value(name);
}
bool IsBubbleItem(ksl::Context& ksl) {
  return ksl.self[v_id].Get() == Field(buttons::kObjControl, v_speech_bubble_item).Get();
}
uint32_t Shade(bool white) { return white ? kWhite : kGrey; }

}  // namespace

// Uses the instance's alignment to choose the inventory and its type as the slot index, then puts
// the rarity line in front of the body text. The body is changed in place, so this has to run
// before the caller measures or draws it.
void ItemHeader(ksl::Context& ksl, Panel& p, Value& body) {
  auto& s = ksl.self;
  p.item = true;
  p.record = items::At(ksl.Call(ksl_Script_get_inv, s[v_alignment].Get()), s[v_type].Get().Int());
  const Value rarity = items::At(p.record, items::kItemRarity);
  // A record without a numeric rarity becomes -1, so later stages can compare p.rarity without
  // checking its type.
  p.rarity = rarity.IsNumber() ? rarity.Real() : -1;
  const int32_t category = Category(p);
  Value note = "";
  if (s[v_alignment].Get() == ksl.global[v_g_character_class].Get() + Value(2) && s[v_type].Get().Truth()) {
    note = Value("[c_warning](") + Text(ksl, 3117) + Value(")[/c]\n");
  }
  if (const Rarity* r = RarityOf(p.rarity)) {
    const Value name = Text(ksl, r->name_text);
    const Value close(")[/c]\n");
    // These two categories have a sentence of their own that takes the rarity name as its
    // argument; the others show the bare name.
    if (category == 11 || category == 1) {
      body = Value(r->tag) + ksl.Call(ksl_Script_gtxt, category == 11 ? 3204 : 3205, name) + close + note + body;
    } else {
      const Value old = body;
      body = Value(r->tag) + name + close;
      // A body of one space stands for no text and is dropped here, so no stray space follows the
      // rarity line.
      if (!(old == Value(" "))) body = body + old;
    }
  }
  // This stands outside the rarity branch, so the line is added for items without a rarity too.
  if (category == 12) body = body + Value("(") + Text(ksl, 3206) + Value(")\n");
}

// Returns the caller's colour unchanged unless this is an item's info panel with its right-click
// menu open; then the control object's glow colour replaces it.
uint32_t ItemFrameColour(ksl::Context& ksl, const Panel& p, uint32_t colour) {
  if (!p.info || !p.item || !Flag(ksl, v_pc_item_RMB_menu)) return colour;
  return uint32_t(Field(buttons::kObjControl, v_gp_glow_color).Get().Real());
}

// Maps the category to a subimage. Category 1 is split by item id, with id 8 getting 3 and the
// rest 7; unlisted categories share 1.
int32_t ItemCornerIcon(const Panel& p) {
  switch (Category(p)) {
    case 11:
    case 5:
      return 2;
    case 1:
      return items::At(p.record, items::kItemId) == Value(8) ? 3 : 7;
    case 8:
      return 4;
    case 12:
      return 6;
    default:
      return 1;
  }
}

// Writes nothing when the item has no rarity, so the caller must set both outputs to their
// defaults beforehand.
void ItemSeparator(ksl::Context& ksl, const Panel& p, double* colour, double* thickness) {
  const Rarity* r = RarityOf(p.rarity);
  if (r == nullptr) return;
  *colour = ksl.Call(f_make_colour_rgb, r->r, r->g, r->b).Real();
  *thickness = 2;
}

// Works in three steps: choose the labels, choose the positions and colours, then draw one or two
// rows. Nothing appears unless the player is on a gamepad or a click menu is open, and nothing at
// all in the run-end room.
void ItemActionMenu(ksl::Context& ksl, const Panel& p) {
  auto& s = ksl.self;
  const Value item = items::At(p.record, items::kItemId);
  const int32_t category = Category(p);
  const bool gamepad = buttons::GamepadMode(ksl);
  const bool lmb = Flag(ksl, v_pc_item_LMB_menu);
  const bool rmb = Flag(ksl, v_pc_item_RMB_menu);
  const bool menu_open = lmb || rmb;
  const int32_t room = Room();
  if (!(gamepad || menu_open) || room == kRoomRunEnd) return;
  const Value window = ksl.global[v_g_town_window].Get();
  const bool in_town_or_map = room == buttons::kRoomTown || room == buttons::kRoomMap;
  // The window number counts as an open shop or stash only in the town or map room; some tests
  // further down use the raw number in whatever room is current.
  bool shop_open = in_town_or_map && window == Value(3);
  bool stash_open = in_town_or_map && window == Value(1);
  const bool offer = s[v_alignment].Get() == Value(kOfferRow);
  const bool trading = ksl.global[v_g_map_trading].Get().Truth();

  Value first = Text(ksl, 5500);
  Value second = Text(ksl, menu_open ? 5501 : 5502);
  Value shop_label = Text(ksl, offer ? 5503 : 5504);
  Value stash_label = Text(ksl, offer ? 5566 : 5565);
  if (rmb) {
    first = Text(ksl, 5502);
    // Clearing both flags keeps the shop and stash captions from replacing this label when the
    // rows are drawn.
    shop_open = stash_open = false;
  } else if (IsBubbleItem(ksl) || (room == kRoomSpoils && offer && category != 1) ||
             (offer && room == buttons::kRoomBattle && Opponent(ksl, "greed"))) {
    first = Text(ksl, 5505);
  } else if ((room == buttons::kRoomMap && trading &&
              items::At(ksl.global[v_g_e_inv].Get(), 0, items::kItemId) == Value(kTraderItem)) ||
             ksl.global[v_g_greed_trading].Get().Truth()) {
    first = Text(ksl, 5506);
  } else if (room == kRoomSpoils && offer && category == 1) {
    first = Text(ksl, 5505);
    second = Text(ksl, 5508);
  } else if (ksl.Call(ksl_Script_is_equippable, category).Truth() && room != buttons::kRoomBattle) {
    first = Text(ksl, s[v_equipable].Get().Truth() ? 5507 : 5508);
  }

  const double menu_x0 = p.x + p.width + 8;
  // The same number goes to the input test and to the icon, so the icon shown matches the input
  // that nudges the row.
  const int32_t second_action = menu_open ? 5 : 8;
  double menu_x = menu_x0;
  // A row sits one pixel lower while its input is on, as a pressed look.
  double first_y = p.y + 21 + (ksl.Call(ksl_Script_input, 4).Truth() ? 1 : 0);
  double second_y = p.y + 36 + (ksl.Call(ksl_Script_input, second_action).Truth() ? 1 : 0);
  // For an offer in a map trade the menu moves from beside the panel to beneath it. These
  // positions replace the ones above, with the rows 14 apart instead of 15.
  if (trading && offer) {
    menu_x = p.x + 4;
    first_y = p.y + p.height + 10;
    second_y = first_y + 14;
  }
  // A value of 1 means no offset; 3, for example, puts both rows 2 pixels lower.
  const double lerp = s[v_gp_text_y_lerp].Get().Real() - 1;
  first_y += lerp;
  second_y += lerp;

  uint32_t first_colour = kWhite;
  uint32_t second_colour = kWhite;
  if (gamepad) {
    if (menu_open) {
      first = ksl.Call(f_string_upper, Text(ksl, 126));
      second = ksl.Call(f_string_upper, Text(ksl, 127));
      // The shop and stash captions are overwritten too, because one of them may replace the first
      // label below.
      shop_label = stash_label = first;
    }
  } else if (!ksl.Call(ksl_Script_can_interact_with_item, item, true).Truth()) {
    // An item that cannot be interacted with greys both rows, and the finer tests are skipped.
    first_colour = second_colour = kGrey;
  } else {
    const bool equippable = ksl.Call(ksl_Script_is_equippable, category, true).Truth();
    // White marks an action that is available: an open shop or stash window is enough, otherwise
    // the item has to be equippable now or usable now.
    first_colour = Shade(window == Value(3) || window == Value(1) ||
                         (equippable && ksl.Call(ksl_Script_can_equip, category, true).Truth()) ||
                         ksl.Call(ksl_Script_can_use_item, item, true).Truth());
    second_colour = Shade(ksl.Call(ksl_Script_can_discard, item, true).Truth());
    // Runs after the general test on purpose: a bubble's item and goods in a map trade stay white
    // even if they can be neither equipped nor used.
    if (IsBubbleItem(ksl) || (room == buttons::kRoomMap && trading)) first_colour = kWhite;
    if (room == kRoomSpoils && offer) {
      first_colour = Shade(ksl.Call(ksl_Script_inv_take, s[v_type].Get(), false).Truth());
      second_colour = kWhite;
    }
    if (window == Value(3) && offer) first = Text(ksl, 5503);
  }

  // The alpha applies to everything drawn until the reset at the end; without that reset, later
  // drawing would fade along with the menu.
  ksl.Call(f_draw_set_alpha, s[v_gp_text_alpha].Get());
  ksl.Call(ksl_Script_draw_cont_icon, menu_x, first_y, 4, double(first_colour));
  // Offers get a single row except in a map trade, and window 3 hides the second row until a click
  // menu is open.
  bool second_row = !offer || (room == buttons::kRoomMap && trading);
  if (window == Value(3) && !menu_open) second_row = false;
  if (second_row) ksl.Call(ksl_Script_draw_cont_icon, menu_x, second_y, second_action, double(second_colour));
  Value label = first;
  if (shop_open && (!gamepad || !offer)) label = shop_label;
  if (stash_open) label = stash_label;
  ksl.Call(ksl_Script_draw_text_outline, menu_x + 9, first_y - 2, 0, double(first_colour), label);
  if (second_row) ksl.Call(ksl_Script_draw_text_outline, menu_x + 9, second_y - 2, 0, double(second_colour), second);
  ksl.Call(f_draw_set_alpha, 1);
}

// Only rarities above 1 have ornaments: rarity 2 uses frame 0 and rarity 3 uses frame 1. The right
// one is the same sprite mirrored, anchored as far from its edge as the left one.
void ItemOrnaments(ksl::Context& ksl, const Panel& p) {
  if (!(p.rarity > 1)) return;
  const double frame = p.rarity - 2;
  ksl::DrawSprite(ksl, kSprOrnament, frame, p.x + 4, p.y + 16);
  ksl::DrawSpriteExt(ksl, kSprOrnament, frame, p.x + p.width - 4, p.y + 16, -1, 1, 0, kWhite, 1);
}

// Draws the slot's border and icon inside the bubble and, for one kind of button, a gold mark.
void OfferedItem(ksl::Context& ksl, const Panel& p) {
  const double slot_x = p.x + 8;
  double slot_y = p.y + 8;
  bool hovered = false;
  const Value instance = ksl.self[v_speech_bubble_item].Get();
  bool moved = false;
  if (instance.Truth()) {
    ksl.With(instance, [&] {
      auto& it = ksl.self;
      // A dragged item keeps its own position; writing the slot's coordinates would pull it back
      // into the bubble on each draw.
      if (it[v_dragged].Get().Truth()) return;
      it[v_x] = slot_x;
      it[v_y] = slot_y;
      hovered = it[v_mouseover].Get().Truth();
      if (!hovered) slot_y -= std::floor(it[v_mouseover_time].Get().Real() / 2) - 2;
    });
    ksl.With(instance, [&] { moved = ksl.self[v_x].Get() != Value(slot_x) || ksl.self[v_y].Get() != Value(slot_y); });
  }
  const Value offer = items::At(ksl.global[v_g_e_inv].Get(), 0);
  Value rarity = items::At(offer, items::kItemRarity);
  Value icon = items::At(offer, items::kItemFrame);
  // Both values change together, so the empty icon does not keep the border of the item's rarity.
  if (moved) rarity = 0, icon = kEmptySlotIcon;
  const Value border = ksl.Call(ksl_Script_get_items_border, rarity);
  // The border's subimage is 2 at rest and 3 while the item is hovered.
  ksl::DrawSpriteExt(ksl, border.Int(), 2 + (hovered ? 1 : 0), slot_x, slot_y, p.pop, p.pop, 0, kWhite, 1);
  ksl::DrawSpriteExt(ksl, kSprItems, icon.IsNumber() ? icon.Real() : 0, slot_x + 3, slot_y + 2, p.pop, p.pop, 0, kWhite,
                     1);
  const Value button = ksl.self[v_speech_bubble_button].Get();
  if (button.IsUndefined() || button == Value(-1)) return;
  Value kind;
  // The type is copied out inside the block because self is the button only there; after it, self
  // is the bubble again.
  ksl.With(button, [&] { kind = ksl.self[v_type].Get(); });
  if (kind == Value(136) && items::At(offer, items::kItemId) != Value(kTraderItem)) {
    ksl::DrawSprite(ksl, kSprGoldMark, 0, p.x + 29, p.y + 17);
  }
}

}  // namespace tooltip
