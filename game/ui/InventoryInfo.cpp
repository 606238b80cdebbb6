// The info panel of the hovered item slot (its name with the keywords coloured, its description
// with a prompt or a price) above or below the slot, and the keyword colouring of item texts.
#include <algorithm>
#include <cmath>

#include "game/items/ItemRecord.h"
#include "game/setup/AssetIndices.h"
#include "game/ui/Buttons.h"

KV_GLOBAL(g_town_window);
KV_GLOBAL(g_gem_colors);
KV_VARIABLE(active);
KV_VARIABLE(mouseover);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(type);
KV_VARIABLE(alignment);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(id);
KV_VARIABLE(camera);
KV_VARIABLE(speech_bubble_item);
KV_VARIABLE(gp_hover_time);
KV_VARIABLE(gp_hover_dur);
KV_FUNCTION(string);
KV_FUNCTION(string_pos);
KV_FUNCTION(string_insert);
KV_FUNCTION(string_length);
KV_FUNCTION(camera_get_view_x);
KV_FUNCTION(camera_get_view_y);

KV_DECLARE_SCRIPT(draw_tooltip);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(get_inv);
KV_DECLARE_SCRIPT(get_shop_price);
KV_DECLARE_SCRIPT(get_cont_typeset);
KV_DECLARE_SCRIPT(insert_text_tags);

namespace {

using buttons::Room;
using ksl::Value;

constexpr int32_t kOfferRow = 1;  // g_e_inv: loot, a trader's goods, the bubble's offer
using namespace assets;
constexpr int32_t kTownWindowShop = 3;
constexpr int32_t kTownWindowStash = 1;
constexpr int32_t kTownWindowBoard = 5;  // the elevator's quest board
constexpr int32_t kPromptText = 3118;
constexpr int32_t kPadPromptText = 3119;
constexpr int32_t kPriceText = 3009;
constexpr int32_t kNoPriceItem = 8;

struct Keyword {
  const char* word;
  const char* colour;  // nullptr: the gem colour of that index in g_gem_colors
  int32_t gem = -1;
};
constexpr Keyword kKeywords[] = {
    {"attack", "c_red"},     {"defense", "c_defense"},  {"accuracy", "c_green"}, {"speed", "c_blue"},
    {"stamina", "c_yellow"}, {"might", "c_yellow"},     {" rage", "c_yellow"},   {"chaos", "c_pink"},
    {"water", "c_water"},    {"amsidian", "c_lumeth"},  {"golden", "c_yellow"},  {"poison", nullptr, 0},
    {"frost", nullptr, 1},   {"lightning", nullptr, 2}, {"wind", nullptr, 3},    {"thorns", nullptr, 4},
    {"growth", nullptr, 5},  {"embers", nullptr, 6},    {" smoke", nullptr, 7},
};

// The description with the use prompt of the items that have one put first.
Value WithPrompt(ksl::Context& ksl, const Value& number, const Value& description) {
  if (number != Value(6) && number != Value(2) && number != Value(1)) return description;
  const Value prompt = buttons::GamepadMode(ksl)
                           ? ksl.Call(ksl_Script_gtxt, kPadPromptText, ksl.Call(ksl_Script_get_cont_typeset, 4, 1))
                           : ksl.Call(ksl_Script_gtxt, kPromptText);
  return prompt + description;
}

// The shop's price after a bag item's description: alone when the description is one blank.
Value WithPrice(ksl::Context& ksl, const Value& record, const Value& description) {
  const Value price = ksl.Call(ksl_Script_get_shop_price, items::At(record, items::kItemPrice), true);
  const Value text = Value("[c_yellow](") + ksl.Call(ksl_Script_gtxt, kPriceText) + Value(" $") +
                     ksl.Call(f_string, price) + Value(")");
  if (description == Value(" ")) return text;
  if (description == Value("")) return description;
  return description + Value(" ") + text;
}

void DrawSlotInfo(ksl::Context& ksl) {
  auto& s = ksl.self;
  if (!s[v_active].Get().Truth() || !s[v_mouseover].Get().Truth()) return;
  const Value alignment = s[v_alignment].Get();
  double px = s[v_x].Get().Real() + 11;
  double py;
  int32_t type;
  if (alignment == Value(kOfferRow)) {
    py = s[v_y].Get().Real() + 37;
    type = 1;
  } else {
    py = s[v_y].Get().Real() - 55;
    type = 2;
  }
  const Value record = items::At(ksl.Call(ksl_Script_get_inv, alignment), s[v_type].Get().Int());
  const Value title = ksl.Call(ksl_Script_insert_text_tags, items::At(record, items::kItemName));
  const Value number = items::At(record, items::kItemId);
  Value description = items::At(record, items::kItemDesc);
  bool show = true;
  double t = s[v_mouseover_time].Get().Real();
  const int32_t room = Room();
  if (s[v_id].Get() == buttons::Field(buttons::kObjControl, v_speech_bubble_item).Get()) {
    type = 7;
    px = s[v_x].Get().Real() - 25;
    py = s[v_y].Get().Real() - 6;
  }
  if (room == kRoomRunEnd) type = 0, px = 331, py = 181;
  const Value window = ksl.global[v_g_town_window].Get();
  if (room == buttons::kRoomMap && window == Value(kTownWindowStash) && alignment == Value(kOfferRow)) py += 17;
  py -= std::floor(t / 2);
  description = WithPrompt(ksl, number, description);
  if (window == Value(kTownWindowShop)) {
    if (alignment > Value(1)) {
      if (number != Value(kNoPriceItem)) description = WithPrice(ksl, record, description);
    } else {
      px = 126 + std::floor(t / 2);
      py = 178;
      if (room == buttons::kRoomMap) {
        const Value camera = buttons::Field(buttons::kObjMap, v_camera).Get();
        px += ksl.Call(f_camera_get_view_x, camera).Real();
        py += ksl.Call(f_camera_get_view_y, camera).Real();
      }
      type = 0;
    }
  }
  if (window != Value(-1) && window != Value(kTownWindowShop) && window != Value(kTownWindowStash) &&
      alignment == Value(kOfferRow)) {
    show = false;
  }
  // The quest board covers the screen above the bag and deals in no item: a bag item's panel
  // would stand half under its words.
  if (window == Value(kTownWindowBoard)) show = false;
  if (buttons::GamepadMode(ksl) && room == buttons::kRoomBattle) {
    const Value hover = buttons::Field(buttons::kObjControl, v_gp_hover_time).Get();
    const Value duration = buttons::Field(buttons::kObjControl, v_gp_hover_dur).Get();
    if (!(s[v_mouseover_time].Get() > Value(0) && hover >= duration)) show = false;
    t = std::min(2 * (hover.Real() - duration.Real()), 4.0);
    py -= std::floor(t / 2);
  }
  if (show) ksl.Call(ksl_Script_draw_tooltip, px, py, title, description, type);
}

}  // namespace

// draw_inventory_info(): the panels of every hovered, active item slot, drawn as that slot.
KV_SCRIPT(draw_inventory_info) {
  ksl.With(buttons::kObjInvBtn, [&] { DrawSlotInfo(ksl); });
  return Value();
}

// insert_text_tags(text): the first occurrence of each keyword wrapped in its colour tag;
// undefined for the empty text (and for no text at all).
KV_SCRIPT(insert_text_tags) {
  Value text = args[0];
  if (text.Kind() != KIND_STRING || text == Value("")) return Value();
  const Value gems = ksl.global[v_g_gem_colors].Get();
  for (const Keyword& k : kKeywords) {
    const Value word(k.word);
    const Value at = ksl.Call(f_string_pos, word, text);
    if (!(at > Value(0))) continue;
    const Value colour = k.colour != nullptr ? Value(k.colour) : items::At(gems, k.gem);
    const Value after = at + ksl.Call(f_string_length, word);
    text = ksl.Call(f_string_insert, "[/c]", text, after);
    text = ksl.Call(f_string_insert, Value("[") + colour + Value("]"), text, at);
  }
  return text;
}
