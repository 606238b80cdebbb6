// update_coins(amount, [play_sound = true], [count = amount]): changes the purse by amount, kept
// within 0 to 999 (the excess is lost); the coin counter flashes, the coin sound plays when asked,
// a counted amount joins the run's coins gained (as asked, not as clamped), and a full purse
// earns its achievement.
#include <algorithm>

#include "game/setup/AssetIndices.h"
#include "game/town/Town.h"

KV_GLOBAL(g_gold);
KV_GLOBAL(g_gold_collected);
KV_VARIABLE(gold_buff_time);

KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(award_achievement);

using ksl::Value;
using namespace town;

namespace {
constexpr double kPurseLimit = 999;
using namespace assets;
}  // namespace

KV_SCRIPT(update_coins) {
  const Value amount = args[0];
  const bool playSound = args.Count() > 1 ? args[1].Truth() : true;
  const Value count = args.Count() > 2 ? args[2] : amount;
  const double gold = (ksl.global[v_g_gold].Get() + amount).Real();
  ksl.global[v_g_gold] = std::clamp(gold, 0.0, kPurseLimit);
  ksl.With(kObjControl, [&] { ksl.self[v_gold_buff_time] = 6; });
  if (playSound) ksl.Call(ksl_Script_sound_play, amount > Value(0) ? kSoundTakeAll : kSoundDodge);
  if (count.Truth()) ksl.global[v_g_gold_collected] += amount;
  if (ksl.global[v_g_gold].Get() == Value(kPurseLimit)) ksl.Call(ksl_Script_award_achievement, "GOLD");
  return Value();
}
