// check_tutorial_items([silent]), in the scope of an inventory slot: whether the tutorial forbids
// touching the slot's item now. A refusal is explained by a tooltip, but not in the town or the
// spoils room, nor when asked silently.
#include "game/items/ItemRecord.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/Buttons.h"

KV_GLOBAL(g_tutorial_progression);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_quest_progression);
KV_GLOBAL(g_inv_0);
KV_VARIABLE(player);
KV_VARIABLE(type);
KV_VARIABLE(alignment);
KV_VARIABLE(current_text);

KV_DECLARE_SCRIPT(inv_count);
KV_DECLARE_SCRIPT(show_tooltip);
KV_DECLARE_SCRIPT(gtxt);

using ksl::Value;
using namespace tutorial;

namespace {

constexpr int32_t kItemMap = 12;
constexpr int32_t kItemTip = 83;
constexpr int32_t kTextRefusal = 946;

bool Forbidden(ksl::Context& ksl) {
  auto& g = ksl.global;
  auto& s = ksl.self;
  const int32_t room = buttons::Room();
  const Value stage = g[v_g_tutorial_progression].Get();
  const Value progression = g[v_g_quest_progression].Get();
  const bool bag = s[v_player].Get().Truth();
  const Value slot = s[v_type].Get();
  // A slot without a numeric type yields an undefined item, which matches none of the item rules.
  // The lookup always reads the first inventory, so the item rules also require a player's slot.
  const Value item = slot.IsNumber() ? items::At(items::At(g[v_g_inv_0].Get(), slot.Int()), 0) : Value();
  if (room != kRoomBattle && (g[v_g_current_quest].Get() == Value(1) || progression == Value(0)) && bag &&
      item == Value(kItemMap)) {
    return true;
  }
  if (progression < Value(5) && bag && item == Value(kItemTip)) return true;
  // At progression 5 the block moves from the bag to slots of alignment 1, and lasts while
  // inv_count still finds the tip item.
  if (progression == Value(5) && s[v_alignment].Get() == Value(1) &&
      ksl.Call(ksl_Script_inv_count, kItemTip) != Value(0)) {
    return true;
  }
  if (stage == Value(4)) return true;
  // Stage 4 blocks every slot; stage 8 leaves only those of alignment 1 free.
  if (stage == Value(8) && s[v_alignment].Get() != Value(1)) return true;
  if (stage == Value(5)) {
    if (!buttons::Exists(ksl, kObjDialog)) return true;
    if (buttons::Field(kObjDialog, v_current_text).Get() < Value(7)) return true;
  }
  return false;
}

}  // namespace

KV_SCRIPT(check_tutorial_items) {
  const bool silent = args.Count() > 0 && args[0].Truth();
  if (!Forbidden(ksl)) return false;
  const int32_t room = buttons::Room();
  // The room and the silent flag affect only the tooltip; the refusal is returned either way.
  if (room != kRoomTown && room != kRoomSpoils && !silent) {
    ksl.Call(ksl_Script_show_tooltip, ksl.Call(ksl_Script_gtxt, kTextRefusal));
  }
  return true;
}
