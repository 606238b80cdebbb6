// Button actions: the answers of the map's prompts (a structure's offer, buying two, the bunker's
// word lock, the prompts that only close) and closing the unlock popup. An accepted offer is
// carried out by the map's alarm 0, by the accepting button's type.
#include "game/items/ItemRecord.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "game/ui/ActionHelpers.h"
#include "game/ui/ButtonActions.h"
#include "game/ui/Buttons.h"

KV_GLOBAL(g_e_inv);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_inv_size);
KV_GLOBAL(g_inv_max_size);
KV_GLOBAL(g_map_trading);
KV_GLOBAL(g_bunker_password);
KV_GLOBAL(g_paused);
KV_VARIABLE(type);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(use_time);
KV_VARIABLE(cleared);
KV_VARIABLE(max_time);
KV_VARIABLE(breaking);
KV_VARIABLE(btn);
KV_VARIABLE(alarm);
KV_VARIABLE(icon);
KV_FUNCTION(instance_destroy);

KV_DECLARE_SCRIPT(tooltip_clear);
KV_DECLARE_SCRIPT(show_tooltip);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(clam_close);
KV_DECLARE_SCRIPT(can_afford);
KV_DECLARE_SCRIPT(inv_push);
KV_DECLARE_SCRIPT(toggle_bunker);

using ksl::Value;
using items::At;

namespace button_actions {
namespace {

using namespace assets;
constexpr int32_t kOfferContainer = 1;
constexpr int32_t kBagOffset = 2;  // the bag of hero c is container c + 2
constexpr int32_t kItemNone = 74;  // the row of an empty offer
constexpr int32_t kFieldPrice = 8;
constexpr int32_t kStructureBunker = 10;
constexpr int32_t kStructureTimedOffer = 12;
constexpr int32_t kStructureTwoForHalf = 13;
constexpr int32_t kStructureBreakable = 24;
constexpr int32_t kTypeTimedOffer = 135;
constexpr int32_t kTypeBreak = 150;
constexpr int32_t kPasswordWords = 3;
constexpr int32_t kBunkerDelay = 20;
constexpr int32_t kTextHowToTrade = 938;

// The offer's first slot, and whether it holds an item.
Value OfferSlot(ksl::Context& ksl) { return At(ksl.global[v_g_e_inv].Get(), 0); }
bool OfferEmpty(ksl::Context& ksl) { return At(OfferSlot(ksl), 0) == Value(kItemNone); }

// The trade is over: the button goes, the clam closes.
void EndTrade(ksl::Context& ksl) {
  ksl.Call(f_instance_destroy);
  ksl.Call(ksl_Script_clam_close);
  ksl.global[v_g_map_trading] = false;
}

// Each of the password's words is shown by some display, in any order.
bool PasswordShown(ksl::Context& ksl) {
  const Value password = ksl.global[v_g_bunker_password].Get();
  for (int32_t i = 0; i < kPasswordWords; ++i) {
    const Value word = At(password, i);
    bool found = false;
    ksl.With(kObjBunkerDisplay, [&] {
      if (ksl.self[v_icon].Get() == word) found = true;
    });
    if (!found) return false;
  }
  return true;
}

}  // namespace

// 162: Close the unlock popup: every open popup goes (each takes its own button with it).
Flow Type162(ksl::Context& ksl) {
  ksl.With(buttons::kObjNewUnlock, [&] { ksl.Call(f_instance_destroy); });
  ksl.Call(ksl_Script_tooltip_clear);
  ksl.Call(f_instance_destroy);
  return Flow::kGoOn;
}

// 123, 148, 149, 150, 135: Accept the offer of the map structure at the hero's room.
Flow Type123(ksl::Context& ksl) {
  if (!OfferEmpty(ksl)) {
    const Value type = ksl.self[v_type].Get();
    Value delay = type == Value(kTypeBreak) ? 30 : 20;
    if (type == Value(kTypeTimedOffer)) {
      WithCurrentStructure(ksl, kStructureTimedOffer, [&] {
        ksl.self[v_use_time] = 1;
        ksl.self[v_cleared] = true;
        delay = ksl.self[v_max_time].Get();
      });
    }
    ksl.With(buttons::kObjMap, [&] {
      ksl.self[v_btn] = type;
      ksl.self[v_alarm][0] = delay;
    });
    if (type == Value(kTypeBreak)) WithCurrentStructure(ksl, kStructureBreakable, [&] { ksl.self[v_breaking] = true; });
    ksl.Call(ksl_Script_tooltip_clear, 0);
  } else {
    // Nothing was put up: the trade ends, and the bubble says how one is made.
    EndTrade(ksl);
    ksl.Call(ksl_Script_tooltip_clear, 0);
    ksl.Call(ksl_Script_show_tooltip, ksl.Call(ksl_Script_gtxt, kTextHowToTrade));
  }
  return Flow::kGoOn;
}

// 122, 151, 152: Decline the offer: the clam closes and the trade ends.
Flow Type122(ksl::Context& ksl) {
  ksl.Call(ksl_Script_tooltip_clear);
  EndTrade(ksl);
  return Flow::kGoOn;
}

// 136: Buy two of the offered item for half its price; refused without two free bag slots or
// the gold (the prompt stays open, no click sound).
Flow Type136(ksl::Context& ksl) {
  auto& g = ksl.global;
  if (!OfferEmpty(ksl)) {
    const int32_t bag = g[v_g_character_class].Get().Int() + kBagOffset;
    const Value free = At(g[v_g_inv_max_size].Get(), bag) - At(g[v_g_inv_size].Get(), bag);
    if (free < Value(2)) {
      ksl.self[v_mouseover_time] = 0;
      ksl.Call(ksl_Script_sound_play, kSoundRefused);
      return Flow::kStop;
    }
    const Value offer = OfferSlot(ksl);
    const double price = static_cast<double>(static_cast<int64_t>(At(offer, kFieldPrice).Real() / 2));
    if (!ksl.Call(ksl_Script_can_afford, price).Truth()) {
      ksl.self[v_mouseover_time] = 0;
      return Flow::kStop;
    }
    const Value item = At(offer, 0);
    ksl.Call(ksl_Script_inv_push, bag, item);
    ksl.Call(ksl_Script_inv_push, bag, item);
    WithCurrentStructure(ksl, kStructureTwoForHalf, [&] {
      ksl.self[v_cleared] = true;
      ksl.self[v_use_time] = 1;
    });
  } else {
    ksl.Call(f_instance_destroy);
    g[v_g_map_trading] = false;
  }
  ksl.Call(ksl_Script_tooltip_clear);
  return Flow::kGoOn;
}

// 124: Try the bunker word lock; the map opens the bunker, or reports the wrong words, 20 steps on.
Flow Type124(ksl::Context& ksl) {
  const bool correct = PasswordShown(ksl);
  ksl.With(buttons::kObjMap, [&] { ksl.self[v_alarm][correct ? 1 : 2] = kBunkerDelay; });
  ksl.Call(ksl_Script_tooltip_clear);
  ksl.global[v_g_paused] = true;
  return Flow::kGoOn;
}

// 180: Open the bunker word lock, or close the prompt of a cleared bunker.
Flow Type180(ksl::Context& ksl) {
  WithCurrentStructure(ksl, kStructureBunker, [&] {
    if (ksl.self[v_cleared].Get().Truth()) {
      ksl.Call(ksl_Script_tooltip_clear);
    } else {
      ksl.Call(ksl_Script_toggle_bunker);
    }
  });
  return Flow::kGoOn;
}

// 137, 125, 127, 146, 164, 496: Close the prompt and remove the button.
Flow Type125(ksl::Context& ksl) {
  ksl.Call(ksl_Script_tooltip_clear);
  ksl.Call(f_instance_destroy);
  return Flow::kGoOn;
}

}  // namespace button_actions
