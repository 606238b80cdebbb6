// handle_map_trading(), on an item slot button right after an item left its slot: while a map
// trade is open and the slot is the trade's (container 1), the bubble stays consistent. A bubble
// with a confirm button gets its own caption back (trader 13 its text too); one without (a reward or
// the loose item) closes, or, after a geode was broken and the hero still holds one, the
// geologist's trade opens again. Taking the loose item clears its structure; the slot shows the
// empty offer again.
#include "game/map/tiles/MapTiles.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(g_map_trading);
KV_VARIABLE(alignment);
KV_VARIABLE(speech_bubble_button);
KV_VARIABLE(speech_bubble_text);
KV_VARIABLE(type);
KV_VARIABLE(cleared);

KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(change_btn_text);
KV_DECLARE_SCRIPT(get_btn_text);
KV_DECLARE_SCRIPT(tooltip_clear);
KV_DECLARE_SCRIPT(inv_count);
KV_DECLARE_SCRIPT(inv_push);
KV_DECLARE_SCRIPT(toggle_geologist);
KV_DECLARE_SCRIPT(clam_close);
KV_DECLARE_SCRIPT(find_current_room);

namespace {

using namespace assets;
constexpr int32_t kTradeSlot = 1;
constexpr int32_t kEmptyOffer = 74;
constexpr int32_t kGeode = 109;
constexpr int32_t kLooseItem = 25;
constexpr int32_t kTwoForHalfButton = 136;

}  // namespace

KV_SCRIPT(handle_map_trading) {
  using ksl::Value;
  using map_tiles::FieldOf;
  if (!ksl.global[v_g_map_trading].Get().Truth() || ksl.self[v_alignment].Get() != Value(kTradeSlot)) return Value();
  Value button = -1, text;
  ksl.With(kObjControl, [&] {
    button = ksl.self[v_speech_bubble_button].Get();
    text = ksl.self[v_speech_bubble_text].Get();
  });
  const bool isItem = text == ksl.Call(ksl_Script_gtxt, 936);
  const bool isGeode = text == ksl.Call(ksl_Script_gtxt, 935);
  if (button != Value(-1)) {
    // The confirm button reads its own caption again ("Yes"), fitted to it: the shared text 100
    // is the conversations' "Skip".
    ksl.With(button, [&] { ksl.Call(ksl_Script_change_btn_text, ksl.Call(ksl_Script_get_btn_text, ksl.self[v_type].Get())); });
    if (FieldOf(button, v_type).Get() == Value(kTwoForHalfButton)) {
      const Value offerText = ksl.Call(ksl_Script_gtxt, 907);
      ksl.With(kObjControl, [&] { ksl.self[v_speech_bubble_text] = offerText; });
    }
  } else {
    ksl.Call(ksl_Script_tooltip_clear);
    if (isGeode && ksl.Call(ksl_Script_inv_count, kGeode).Truth()) {
      ksl.Call(ksl_Script_toggle_geologist);
      return Value();
    }
    ksl.Call(ksl_Script_clam_close);
  }
  if (isItem) {
    const Value item = ksl.Call(ksl_Script_find_current_room, kLooseItem);
    if (map_tiles::Found(item)) FieldOf(item, v_cleared) = true;
  }
  ksl.Call(ksl_Script_inv_push, kTradeSlot, kEmptyOffer);
  return Value();
}
