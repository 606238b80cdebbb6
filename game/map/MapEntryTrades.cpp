// The trades on entering a room: a trader, the clam or the loose item opens its bubble with the
// one trade slot (container 1) holding the empty offer, or the item itself; the bottom bar shows
// the bag to drag from. The geologist opens his own trade.
#include "game/map/MapEntry.h"
#include "game/map/tiles/MapTiles.h"

KV_GLOBAL(g_map_trading);
KV_VARIABLE(open);
KV_VARIABLE(time);
KV_VARIABLE(item);

KV_DECLARE_SCRIPT(show_tooltip);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(inv_init);
KV_DECLARE_SCRIPT(inv_push);
KV_DECLARE_SCRIPT(toggle_bottom_bar);
KV_DECLARE_SCRIPT(toggle_geologist);

using ksl::Value;
using map_tiles::FieldOf;

namespace map_entry {
namespace {

constexpr int32_t kTradeSlot = 1;
constexpr int32_t kEmptyOffer = 74;
constexpr int32_t kClam = 19, kGeologist = 24, kLooseItem = 25;
constexpr int32_t kNoButton = -1;

struct TradeBubble {
  int32_t type, text, button, wanted, owner;
};
constexpr TradeBubble kTrades[] = {
    {9, 903, 123, 7, 9},        {12, 906, 135, 100, 33}, {13, 907, 136, 100, 33},
    {kClam, 931, 148, 9, 33},   {21, 933, 149, 3, 21},   {kLooseItem, 936, kNoButton, 100, 33},
};

}  // namespace

Flow Trade(Entry& e) {
  ksl::Context& ksl = e.ksl;
  if (e.type == kGeologist) {
    ksl.Call(ksl_Script_toggle_geologist);
    return Flow::kGoOn;
  }
  const TradeBubble* trade = nullptr;
  for (const TradeBubble& t : kTrades) {
    if (t.type == e.type) trade = &t;
  }
  if (trade == nullptr) return Flow::kGoOn;
  const Value s = HeroCellStructure(ksl, e.type);
  if (Cleared(s)) return Flow::kEnd;
  const bool found = map_tiles::Found(s);
  if (e.type == kClam && found) {
    FieldOf(s, v_open) = false;
    FieldOf(s, v_time) = 1;
  }
  const Value content = e.type != kLooseItem ? Value(kEmptyOffer) : found ? FieldOf(s, v_item).Get() : Value(kEmptyOffer);
  const Value button = trade->button == kNoButton ? Value(false) : Value(trade->button);
  ksl.Call(ksl_Script_show_tooltip, ksl.Call(ksl_Script_gtxt, trade->text), false, button, trade->wanted, 0, trade->owner, 6);
  ksl.Call(ksl_Script_inv_init, kTradeSlot);
  ksl.Call(ksl_Script_inv_push, kTradeSlot, content);
  ksl.Call(ksl_Script_toggle_bottom_bar, true);
  ksl.global[v_g_map_trading] = true;
  return Flow::kGoOn;
}

}  // namespace map_entry
