// get_shop_name(row): the name under which a row of the trade container is listed: a name of its
// own for the items the table lists; else the whole name where it fits the row before the price,
// or its first word (with the space after it) where it does not; the whole name in Japanese, for
// a one-word name and for the orb, the rest items and the relics.
#include "game/town/TownScreen.h"

KV_GLOBAL(g_language);
KV_GLOBAL(g_e_inv);
KV_FUNCTION(string_pos);
KV_FUNCTION(string_copy);
KV_FUNCTION(string_width);
KV_FUNCTION(draw_get_font);
KV_DECLARE_SCRIPT(font_set);

KV_DECLARE_SCRIPT(gtxt);

using ksl::Value;
using namespace town;

namespace {

struct ShortName {
  int32_t first, last, text;
};
constexpr ShortName kShortNames[] = {
    {86, 86, 850},   {81, 81, 851},   {26, 30, 852},   {44, 47, 853},   {83, 83, 854},   {94, 94, 855},
    {96, 96, 856},   {99, 99, 857},   {115, 122, 858}, {97, 97, 859},   {98, 98, 860},   {126, 126, 861},
    {127, 127, 862}, {128, 128, 863}, {129, 129, 864}, {130, 130, 865}, {138, 138, 866}, {133, 133, 867},
    {135, 135, 868}, {136, 136, 869}, {137, 137, 870}, {140, 140, 871}, {90, 90, 872},   {142, 142, 873},
    {144, 144, 874},
};
constexpr int32_t kJapanese = 1;
// The row's room for the name: from the name (slot x + 28) to the price's coin (slot x + 103 in
// the shop, + 124 in the other windows), less a gap; the list's font.
constexpr double kNameRoomShop = 103 - 28 - 3, kNameRoomOther = 124 - 28 - 3;
constexpr int32_t kShopWindow = 3, kListFont = 5;

bool Fits(ksl::Context& ksl, const Value& name) {
  const Value font = ksl.Call(f_draw_get_font);
  ksl.Call(ksl_Script_font_set, kListFont, true);
  const double width = ksl.Call(f_string_width, name).Real();
  if (font.IsNumber() && font.Real() >= 0) ksl.Call(ksl_Script_font_set, font, true);
  return width <= (OpenWindow(ksl) == kShopWindow ? kNameRoomShop : kNameRoomOther);
}

bool ListedWhole(int32_t id) { return id == 72 || id == 75 || id == 89 || (id >= 111 && id <= 114); }

}  // namespace

KV_SCRIPT(get_shop_name) {
  const Value row = At(ksl.global[v_g_e_inv].Get(), args[0].Int());
  const Value name = At(row, items::kItemName);
  const int32_t id = At(row, items::kItemId).Int();
  const Value pos = ksl.Call(f_string_pos, " ", name);
  if (ksl.global[v_g_language].Get() == Value(kJapanese) || pos == Value(0) || ListedWhole(id)) return name;
  for (const ShortName& s : kShortNames) {
    if (id >= s.first && id <= s.last) return ksl.Call(ksl_Script_gtxt, s.text);
  }
  return Fits(ksl, name) ? name : ksl.Call(f_string_copy, name, 1, pos);
}
